#include <deque>

#include "core/navigation.h"
#include "platform/display/emitter.h"
#include "platform/scene/scenemanager.h"
#include "support/testgame.h"

namespace {

/// The right-hand page of the open book lies this far to the right of the left-hand one.
constexpr float kPageOffset = 630;
/// The pages are compared in squares of this side; a thinner change is the blur of an edge.
constexpr float kCell = 8;
/// Squares that differ and lie at most this many apart make one difference.
constexpr int kReach = 2;
/// Fewer squares than this are no difference a child could see.
constexpr int kLeastCells = 4;

bool apart(Color a, Color b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 0.35f;
}

Rect leftPage(const Board& board) {
  const Rect book = board.picture("differences/pages/").box;
  return {book.left, book.top, book.right - kPageOffset, book.bottom};
}

Rect onRightPage(const Rect& box) {
  return {box.left + kPageOffset, box.top, box.right + kPageOffset, box.bottom};
}

/// Which squares of the left-hand page look otherwise on the right-hand one, row by row.
std::vector<std::vector<bool>> differingCells(const Board& board, const Rect& page) {
  const Bitmap left = board.pixels(page);
  const Bitmap right = board.pixels(onRightPage(page));
  const float perUnit = static_cast<float>(left.width) / page.width();
  const int side = std::max(static_cast<int>(kCell * perUnit), 1);
  std::vector<std::vector<bool>> cells(static_cast<std::size_t>(left.height / side),
                                       std::vector<bool>(left.width / side));
  for (std::size_t row = 0; row < cells.size(); ++row) {
    for (std::size_t column = 0; column < cells[row].size(); ++column) {
      int differing = 0;
      for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
          const int px = static_cast<int>(column) * side + x;
          const int py = static_cast<int>(row) * side + y;
          differing += apart(left.at(px, py), right.at(px, py));
        }
      }
      cells[row][column] = 4 * differing >= side * side;
    }
  }
  return cells;
}

/// Where the two pages differ, as boxes on the right-hand page, the way a child finds it by looking
/// from one page to the other. Those already ringed are left out.
std::vector<Rect> differences(const Board& board) {
  const Rect page = leftPage(board);
  auto cells = differingCells(board, page);
  const float cell = page.width() / static_cast<float>(cells.at(0).size());
  const int rows = static_cast<int>(cells.size());
  const int columns = static_cast<int>(cells[0].size());
  const auto rings = board.pictures("differences/ring");
  std::vector<Rect> found;
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      if (!cells[row][column]) continue;
      // Gathers the patch that this square belongs to, and takes it off the grid.
      cells[row][column] = false;
      std::deque<std::pair<int, int>> waiting{{row, column}};
      int count = 0;
      int top = row, bottom = row, left = column, right = column;
      while (!waiting.empty()) {
        const auto [r, c] = waiting.front();
        waiting.pop_front();
        ++count;
        top = std::min(top, r), bottom = std::max(bottom, r);
        left = std::min(left, c), right = std::max(right, c);
        for (int nr = std::max(r - kReach, 0); nr <= std::min(r + kReach, rows - 1); ++nr) {
          for (int nc = std::max(c - kReach, 0); nc <= std::min(c + kReach, columns - 1); ++nc) {
            if (cells[nr][nc]) waiting.emplace_back(nr, nc), cells[nr][nc] = false;
          }
        }
      }
      if (count < kLeastCells) continue;
      const Rect patch =
          onRightPage({page.left + left * cell, page.top + top * cell,
                       page.left + (right + 1) * cell, page.top + (bottom + 1) * cell});
      const bool ringed = std::ranges::any_of(
          rings, [&](const Seen& ring) { return ring.box.contains(patch.center()); });
      if (!ringed) found.push_back(patch);
    }
  }
  return found;
}

/// Taps every difference left, on the right-hand page and the left-hand one by turns.
Moves findAll(const Board& board) {
  Moves moves;
  for (const Rect& patch : differences(board)) {
    const bool onLeft = moves.size() % 2 == 1;
    moves.push_back({patch.center() - Vec2{onLeft ? kPageOffset : 0, 0}});
  }
  return moves;
}

/// A tap on the right-hand page, well away from every difference.
Moves miss(const Board& board) {
  const auto patches = differences(board);
  const Rect page = onRightPage(leftPage(board));
  for (float y = page.top + 40; y < page.bottom; y += 40) {
    for (float x = page.left + 40; x < page.right; x += 40) {
      const bool clear = std::ranges::none_of(patches, [&](const Rect& patch) {
        return patch.grown(80).contains({x, y});
      });
      if (clear) return {{Vec2{x, y}}};
    }
  }
  throw std::runtime_error("the pages differ everywhere");
}

const GamePlayer kPlayer{.screen = "memory/findthedifferences",
                         .right = findAll,
                         .wrong = miss,
                         .answer = {"snap"},
                         .hasLevels = false};

}  // namespace

INSTANTIATE_TEST_SUITE_P(FindTheDifferences, EveryGame, testing::Values(kPlayer), gameName);

namespace {

class FindTheDifferencesRules : public GameTest {
 protected:
  void SetUp() override { begin(kPlayer, 1); }

  int rings() const { return static_cast<int>(board.pictures("differences/ring").size()); }
  Vec2 hintButton() const { return board.picture("hintbutton.png").at(); }
  std::string picture() const { return board.picture("differences/pages/").name; }
};

TEST_F(FindTheDifferencesRules, EitherMarkOfADifferenceRingsItOnBothPagesAndCountsOnce) {
  const Moves found = findAll(board);
  ASSERT_GE(found.size(), 3u);
  const Move onLeft = found[1];
  // The second tap comes while the ring still grows from nothing, near its edge: it must not fall
  // through to the picture.
  make({onLeft, {onLeft.from + Vec2{45, 0}}}, 0);
  wait(100);
  const auto ringed = board.pictures("differences/ring");
  ASSERT_EQ(ringed.size(), 2u);
  EXPECT_THAT(ringed[1].at() - ringed[0].at(), isNear(Vec2{kPageOffset, 0}, 1));
  EXPECT_EQ(all<Emitter>().size(), 2u);
  EXPECT_EQ(played("gameok"), 1);

  make({{onLeft.from + Vec2{kPageOffset, 0}}});
  EXPECT_EQ(rings(), 2);
  EXPECT_EQ(reported("gameOK"), 1);
  EXPECT_EQ(reported("gameKO"), 0);
  EXPECT_EQ(differences(board).size(), found.size() - 1);
}

TEST_F(FindTheDifferencesRules, AMissCountsAlsoDuringTheHintAndAfterTheRoundIsWon) {
  const Moves away = miss(board);
  make(away);
  EXPECT_EQ(reported("gameKO"), 1);
  EXPECT_EQ(played("snap"), 1);

  make({{hintButton()}}, 300);
  make(away);
  EXPECT_EQ(reported("gameKO"), 2);
  wait(1500);

  const std::string first = picture();
  make(findAll(board));
  EXPECT_EQ(reported("gameIterationOK"), 1);
  make(away, 100);
  EXPECT_EQ(reported("gameKO"), 3);
  EXPECT_EQ(played("completed"), 1);
  wait(2500);
  EXPECT_NE(picture(), first);
  EXPECT_EQ(rings(), 0);
}

TEST_F(FindTheDifferencesRules, TheHintFlashesWhatIsLeftOnceAndIsNotCalledAgainMeanwhile) {
  const Moves found = findAll(board);
  const Vec2 hint = hintButton();
  const int differencesLeft = static_cast<int>(found.size()) - 1;
  make({found[0]});
  make({{hint}}, 300);
  EXPECT_EQ(rings(), 2 + 2 * differencesLeft);
  EXPECT_NE(image("hintbuttonover.png"), nullptr);
  EXPECT_EQ(image("hintbutton.png"), nullptr);

  // Neither a difference nor the hint answers while the hint shows.
  make({found[1]}, 100);
  make({{hint}}, 1000);
  EXPECT_EQ(rings(), 2);
  EXPECT_NE(image("hintbutton.png"), nullptr);
  EXPECT_EQ(reported("gameOK"), 1);
  EXPECT_EQ(reported("gameKO"), 0);

  make({found[1]});
  EXPECT_EQ(reported("gameOK"), 2);
  EXPECT_EQ(rings(), 4);
}

TEST_F(FindTheDifferencesRules, LeavingWhileTheHintShowsEndsItSilently) {
  prepareToLeave();
  begin(kPlayer, 1);
  make({{hintButton()}}, 300);
  leaveAndExpectNothingBehind(2000);
}

TEST_F(FindTheDifferencesRules, EachRoundIsReportedAndTheLastEndsTheGameWithOnePlayButton) {
  for (int round = 1; round <= 5; ++round) {
    make(findAll(board));
    ASSERT_EQ(events.back().name, "gameIterationOK");
    const auto* progress = events.back().as<GameProgress>();
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(std::pair(progress->iteration, progress->maxiterations), std::pair(round, 5));
    wait(2400 - 700);
    EXPECT_EQ(reported("gameCompleted"), 0);
    wait(200);
  }
  ASSERT_EQ(reported("gameCompleted"), 1);
  const auto* params = events.back().as<GameCompletedParams>();
  ASSERT_NE(params, nullptr);
  EXPECT_FALSE(params->hasLevels);
}

TEST_F(FindTheDifferencesRules, EveryPictureIsPlayedWhateverTheLevelsSay) {
  const std::vector<std::string> written = {"garden", "beach", "kitchen", "farm",
                                            "night",  "pond",  "sea",     "snow"};
  for (const bool shuffled : {false, true}) {
    SCOPED_TRACE(shuffled);
    beginChanged(kPlayer.screen, 2, [&](XmlNode& item) {
      item.addProperty("iterations", static_cast<double>(written.size()));
      item.addProperty("random", shuffled ? 1 : 0);
      int level = 0;
      for (XmlNode* puzzle : item.listed("puzzles", "puzzle"))
        puzzle->addProperty("level", level++ % 3 + 1);
    });

    std::vector<std::string> played;
    for (int round = 0; round < std::ssize(written); ++round) {
      played.push_back(picture());
      make(findAll(board));
      wait(2600);
    }
    // Every page was solved by eye, with no tap beside a marker.
    EXPECT_EQ(reported("gameCompleted"), 1);
    EXPECT_EQ(reported("gameKO"), 0);
    if (shuffled) {
      EXPECT_NE(played, written);
      std::ranges::sort(played);
      auto sorted = written;
      std::ranges::sort(sorted);
      EXPECT_EQ(played, sorted);
    } else {
      EXPECT_EQ(played, written);
    }
  }
}

}  // namespace
