/*
 * Plays the xylophone game by reading the board as a child would see it, then checks its sounds,
 * its reports and where the bars end up. The places are worked out from the frame's picture, and
 * the bars are matched against them to plan the moves, right or reversed, with the check button's
 * tap last. The shared suite and the rule tests use the same planner. A plan holds only for the
 * board it was read from, so tests plan again once bars have moved.
 */
#include "core/booksystem/bookmanager.h"
#include "core/booksystem/progressmanager.h"
#include "core/booksystem/scenegames/gameitem.h"
#include "platform/audio/audio.h"
#include "support/bookplayers.h"

namespace {

/// How the frame lays out its places: a margin, then one place every step.
constexpr float kMargin = 30;
constexpr float kStep = 110;

// The number of places comes from the frame's width: 940 gives (940 - 60) / 110 = 8, with centres
// at 85, 195 and so on from its left edge.
std::vector<Vec2> places(const Board& board) {
  const Rect frame = board.picture("xylophone/frame").box;
  const auto count = std::lround((frame.width() - 2 * kMargin) / kStep);
  std::vector<Vec2> found;
  for (int i = 0; i < count; ++i)
    found.push_back({frame.left + kMargin + kStep / 2 + kStep * i, frame.center().y});
  return found;
}

// Twenty is well under half a step of 55, so a bar can never count as lying on two places.
bool near(Vec2 a, Vec2 b) { return distance(a, b) < 20; }

/// From the lowest bar, by the sound's file name.
std::ptrdiff_t pitch(const std::string& note) {
  // Only the first two characters are compared, so "d5.mp3" gives 1. An unknown note gives 8,
  // above the whole scale.
  static const std::vector<std::string> kScale = {"c5", "d5", "e5", "f5", "g5", "a5", "b5", "c6"};
  return std::ranges::find(kScale, note.substr(0, 2)) - kScale.begin();
}

/// The longest bar that waits goes onto the first free place, and so on; or the other way round.
Moves arrange(const Board& board, bool rightly) {
  const auto bars = board.pictures("xylophone/bar");
  std::vector<Vec2> free;
  for (const Vec2 place : places(board)) {
    if (std::ranges::none_of(bars, [&](const Seen& bar) { return near(bar.at(), place); }))
      free.push_back(place);
  }
  std::vector<Seen> waiting;
  for (const Seen& bar : bars) {
    if (std::ranges::none_of(places(board), [&](Vec2 place) { return near(bar.at(), place); }))
      waiting.push_back(bar);
  }
  // Height stands in for pitch here: the longest bar is the lowest note and belongs furthest left.
  std::ranges::sort(waiting, std::greater{}, [](const Seen& bar) { return bar.box.height(); });
  // With eight bars waiting, the longest now goes to the eighth place. With an odd number the
  // middle one would still land right.
  if (!rightly) std::ranges::reverse(free);
  Moves moves;
  // Needs at least as many free places as waiting bars, since `free` is indexed without a check.
  for (std::size_t i = 0; i < waiting.size(); ++i) moves.push_back({waiting[i].at(), free[i]});
  // A move without a target is a tap. It must stay last, because tests take it from the back of
  // the list.
  if (!board.pictures("checkbutton").empty()) moves.push_back({board.picture("checkbutton").at()});
  return moves;
}

const GamePlayer kXylophone = {.screen = "music/gamescene3",
                               .right = [](Board& b) { return arrange(b, true); },
                               .wrong = [](Board& b) { return arrange(b, false); },
                               .answer = {"wrong", "gamerepeat"},
                               .hasMusic = false};

INSTANTIATE_TEST_SUITE_P(Xylophone, EveryGame, testing::Values(kXylophone), gameName);

class XylophoneRules : public GameTest {
 protected:
  /// The sounds of bars since `from`.
  std::vector<std::string> notesSince(std::size_t from) const {
    std::vector<std::string> notes;
    for (std::size_t i = from; i < sounds.size(); ++i) {
      if (sounds[i].find("xylophone/") != std::string::npos)
        notes.push_back(sounds[i].substr(sounds[i].rfind('/') + 1));
    }
    return notes;
  }
};

TEST_F(XylophoneRules, AFullRowIsPlayedFromLeftToRightAndTheWrongBarsGoHome) {
  begin(kXylophone, 3);
  Moves moves = arrange(board, false);
  const Move check = moves.back();
  moves.pop_back();
  make(moves);
  // Counted after the bars are placed, so that the sounds of placing them stay out of the row's
  // notes.
  const std::size_t before = sounds.size();
  tap(check.from);
  // This makes 2500 ms, with 200 for each of the eight bars. The failure must still be silent
  // then, and be heard within the next 500.
  wait(300 + 8 * 200 + 600);
  EXPECT_EQ(notesSince(before), (std::vector<std::string>{"c6.mp3", "b5.mp3", "a5.mp3", "g5.mp3",
                                                          "f5.mp3", "e5.mp3", "d5.mp3", "c5.mp3"}));
  EXPECT_EQ(played("wrong"), 0);
  wait(500);
  EXPECT_EQ(played("wrong"), 1);
  wait(600);
  EXPECT_EQ(played("gamerepeat"), 1);
  EXPECT_EQ(reported("gameKO"), 1);
  // All eight were reversed, so all went home.
  EXPECT_EQ(std::ssize(arrange(board, true)), 8 + 1);
}

TEST_F(XylophoneRules, AnIncompleteRowIsNotPlayed) {
  begin(kXylophone, 3);
  const Moves moves = arrange(board, true);
  make({moves[0]});
  const std::size_t before = sounds.size();
  tap(moves.back().from);
  wait(300 + 150);
  EXPECT_THAT(notesSince(before), IsEmpty());
  EXPECT_EQ(played("wrong"), 1);
  EXPECT_EQ(reported("gameKO"), 1);
}

/// Swaps the first two bars of a right row, places them all and checks.
class XylophoneSwapped : public XylophoneRules {
 protected:
  void SetUp() override {
    begin(kXylophone, 3);
    moves = arrange(board, true);
    // The longest bar now goes to the second place and the next longest to the first; all others
    // lie right.
    std::swap(moves[0].to, moves[1].to);
    const Vec2 check = moves.back().from;
    moves.pop_back();
    make(moves);
    tap(check);
    wait(300);
  }

  Moves moves;
};

TEST_F(XylophoneSwapped, ASuccessSilencesTheFailureBeforeIt) {
  // Both are struck first, and are home before the failure is told.
  wait(1100);
  // Planned afresh: only bars that are back home count as waiting, so this puts the two right and
  // taps the check button again.
  for (const auto& [from, to] : arrange(board, true)) {
    to ? drag(from, *to) : tap(from);
    wait(100);
  }
  // Without this the test would prove nothing: the second check has to come before the first
  // failure is heard.
  ASSERT_EQ(played("wrong"), 0);
  wait(300 + 4000);
  EXPECT_EQ(played("wrong") + played("gamerepeat"), 0);
  EXPECT_EQ(reported("gameKO"), 1);
  EXPECT_EQ(reported("gameCompleted"), 1);
}

TEST_F(XylophoneSwapped, ABarTakenWhileItSpringsStaysWhereItIsPut) {
  // The second bar lies on the first place; it is struck at once, and springs for half a second.
  wait(100);
  // After the swap, `moves[1].to` is the first place and `moves[0].to` the second, so this drags
  // the second bar to where it belongs.
  make({{*moves[1].to, *moves[0].to}});
  wait(3000);
  const auto bar = board.pictures("xylophone/bard5");
  ASSERT_EQ(bar.size(), 1u);
  EXPECT_TRUE(near(bar[0].at(), *moves[0].to));
}

TEST_F(XylophoneRules, ABarPlacedBeforehandSoundsButCannotBeTakenAway) {
  begin(kXylophone, 1);
  const auto placed = places(board);
  // The leftmost place that already has a bar; the first level must supply at least one.
  const Vec2 first = *std::ranges::find_if(placed, [&](Vec2 place) {
    return std::ranges::any_of(board.pictures("xylophone/bar"),
                               [&](const Seen& bar) { return near(bar.at(), place); });
  });
  const std::size_t before = sounds.size();
  make({{first, first + Vec2{0, 330}}});
  EXPECT_EQ(notesSince(before).size(), 1u);
  EXPECT_EQ(played("snap"), 1);
  EXPECT_EQ(std::ranges::count_if(board.pictures("xylophone/bar"),
                                  [&](const Seen& bar) { return near(bar.at(), first); }),
            1);
}

TEST_F(XylophoneRules, WithoutACheckButtonTheLastBarPlaysTheRowBackwardsAndOffersOnePlay) {
  beginChanged("music/gamescene3", 1,
               [](XmlNode& item) { item.removeChild(*item.child("checkbutton")); });
  const Moves moves = arrange(board, true);
  make({moves[0]});
  EXPECT_EQ(reported("gameOK"), 1);
  const std::size_t before = sounds.size();
  make({moves[1]});
  wait(1500);
  auto notes = notesSince(before);
  ASSERT_GE(notes.size(), 5u);
  // Placing the last bar may sound too, so only the final five notes are judged. The size check
  // above keeps the iterator in range.
  notes.erase(notes.begin(), notes.end() - 5);
  EXPECT_TRUE(std::ranges::is_sorted(notes, std::greater{}, pitch))
      << testing::PrintToString(notes);
  wait(2000);
  EXPECT_EQ(reported("gameCompleted"), 1);
  EXPECT_TRUE(waitUntil([&] { return image("playbutton_big.png") != nullptr; }));
}

}  // namespace

GamePlayer xylophonePlayer() { return kXylophone; }
