/*
 * Works out, from what the board shows, the drags that win or lose each maths game. The helpers
 * read pictures and texts off a Board and return Moves, and an argument such as `shift`, `tooFew`
 * or `rightly` turns the right answer into a mistaken one. The table in mathsPlayers() ties them
 * to scene names and feeds the EveryGame suite. The MathsRules tests also take rows of that table
 * by index, so its order matters.
 */
#include "support/mathsplayers.h"

namespace {

Moves thenCheck(const Board& board, Moves moves) {
  moves.push_back({board.picture("common/check").at()});
  return moves;
}

// Throws when nothing matches, so callers can use the result straight away without testing for an
// end iterator.
template <class Test>
Seen firstThat(const std::vector<Seen>& seen, Test test) {
  const auto found = std::ranges::find_if(seen, test);
  if (found == seen.end()) throw std::runtime_error("the player cannot see what it looks for");
  return *found;
}

// With `is` false this finds the first one whose number differs, which gives a wrong answer: among
// 3 and 5, asking for 3 that way returns 5.
Seen numbered(const std::vector<Seen>& seen, int number, bool is = true) {
  return firstThat(seen, [=](const Seen& one) { return (one.number() == number) == is; });
}

// The text needs a plus sign. Without one, npos + 1 wraps to 0 and the whole text is read as the
// second operand.
int sumOf(const Seen& text) {
  return text.number() + std::stoi(text.name.substr(text.name.find('+') + 1));
}

// Spans the full width and everything from the bottom edge of the box downwards, as y grows down
// the screen.
Rect below(const Rect& box) { return {-1e4, box.bottom, 1e4, 1e4}; }

/// Puts each number under the column `shift` places after its own.
Moves count(const Board& board, std::size_t shift) {
  const auto columns = board.pictures("column");
  Moves moves;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const auto things = static_cast<int>(board.pictures("things/", columns[i].box).size());
    // The number is chosen by column i, but the drop point belongs to the shifted column. With
    // three columns and a shift of 1, the numbers of columns 0, 1 and 2 go to columns 1, 2 and 0.
    moves.push_back({numbered(board.texts(), things).at(),
                     columns[(i + shift) % columns.size()].box.pointAt({0.5f, 0.86f})});
  }
  return thenCheck(board, moves);
}

/// Puts each lid on the jar `shift` places after its own.
Moves closeJars(const Board& board, std::size_t shift) {
  const auto jars = board.pictures("jars/jar");
  Moves moves;
  for (std::size_t i = 0; i < jars.size(); ++i) {
    // The number alone does not settle which lid belongs to the jar, so the widths must also agree
    // to within one unit.
    const Seen lid = firstThat(board.pictures("jars/lid"), [&](const Seen& one) {
      return one.number() == jars[i].number() &&
             std::abs(one.box.width() - jars[i].box.width()) < 1;
    });
    moves.push_back({lid.at(), jars[(i + shift) % jars.size()].box.pointAt({0.5f, 0})});
  }
  return thenCheck(board, moves);
}

/// Fills each box with what its note says, less `tooFew`.
Moves pack(const Board& board, int tooFew) {
  // Notes, boxes and fronts are paired by index, so the three lists must come in the same order.
  const auto notes = board.pictures("ticket");
  const auto boxes = board.pictures("boxes/back");
  const auto fronts = board.pictures("boxes/front");
  Moves moves;
  for (std::size_t i = 0; i < notes.size(); ++i) {
    const std::string kind = board.pictures("things/", notes[i].box).at(0).name;
    const Seen waiting = board.pictures(kind, below(boxes[i].box)).at(0);
    // A note saying 5 on a box showing 2 leaves 3 missing, and a `tooFew` of 1 makes that two
    // drags. The max below stops a negative count from turning into a huge unsigned one.
    const int missing =
        board.texts(notes[i].box).at(0).number() - board.texts(fronts[i].box).at(0).number();
    // The same drag is repeated, which relies on a new copy waiting at the same spot after each
    // one is taken.
    moves.insert(moves.end(), std::max(missing - tooFew, 0), {waiting.at(), boxes[i].at()});
  }
  return thenCheck(board, moves);
}

/// Answers an addition (`sign` 1) or a subtraction (-1).
Moves calculate(const Board& board, int sign, bool rightly) {
  const Rect panel = board.picture(sign > 0 ? "addition.png" : "subtraction.png").box;
  const auto operands = board.pictures("numbers/", panel);
  const int result = operands.at(0).number() + sign * operands.at(1).number();
  if (sign < 0) {
    // For 7 - 2 the scene must picture seven things, two of them eaten.
    EXPECT_EQ(std::ssize(board.pictures("things/")), operands[0].number());
    EXPECT_EQ(std::ssize(board.pictures("_eaten")), operands[1].number());
  }
  // Looking only below the panel keeps the operands themselves from being picked as the answer.
  return {{numbered(board.pictures("numbers/", below(panel)), result, rightly).at(),
           Vec2{panel.right - 150, operands[0].at().y}}};
}

/// Sets each row to its number, less `tooFew`.
Moves slideBalls(const Board& board, int tooFew) {
  Moves moves;
  for (const Seen& bar : board.pictures("abacus/bar")) {
    const auto balls = board.pictures("abacus/ball", bar.box);
    const int wanted = board.texts(bar.box).at(0).number() - tooFew;
    // A row set to nothing needs no drag, and its index would be one past the last ball, where
    // at() throws.
    if (wanted == 0) continue;
    // One drag serves for the whole row: of ten balls with 4 wanted, it takes the ball at index 6,
    // the first of the last four.
    const Vec2 ball = balls.at(balls.size() - wanted).at();
    moves.push_back({ball, ball + Vec2{200, 0}});
  }
  return thenCheck(board, moves);
}

Moves chooseTray(const Board& board, bool rightly) {
  const int sum = sumOf(board.texts().at(0));
  const Seen tray = firstThat(board.pictures("common/card"), [&](const Seen& card) {
    // Comparing the match with `rightly` turns the test round, so a wrong player gets the first
    // card holding any other count.
    return (std::ssize(board.pictures("things/", card.box)) == sum) == rightly;
  });
  return {{tray.at(), board.picture("answerbox").at()}};
}

Moves matchBiscuits(const Board& board, bool rightly) {
  std::vector<Seen> additions;
  std::vector<Seen> sums;
  for (const Seen& text : board.texts())
    (text.name.find('+') != std::string::npos ? additions : sums).push_back(text);
  Moves moves;
  for (const Seen& addition : additions)
    moves.push_back({addition.at(), numbered(sums, sumOf(addition), rightly).at()});
  // The wrong player makes just the first mistaken pairing.
  if (!rightly) moves.resize(1);
  return moves;
}

/// Brings one number to its place; `order` 1 is rising and -1 falling.
Moves sortOne(const Board& board, int order) {
  const auto row = board.texts();
  auto sorted = row;
  std::ranges::sort(sorted, {}, [order](const Seen& label) { return order * label.number(); });
  // Finds the first place where the row departs from the sorted one. For 3 1 2 rising, the 1 is
  // dragged to where the 3 stands. A row already in order would leave both iterators at the end,
  // so it must start unsorted.
  const auto [place, piece] = std::ranges::mismatch(row, sorted, {}, &Seen::name, &Seen::name);
  return {{piece->at(), place->at()}};
}

// Drops a label 50 units from where it stood, which serves as the losing move of both sorting
// games.
Moves nudge(const Board& board) {
  const Vec2 first = board.texts().at(0).at();
  return {{first, first + Vec2{30, 40}}};
}

// `left` is an offset from the centre of the stage: negative values tap to its left and positive
// ones to its right.
Moves tapBelow(float left) { return {{gStage->center() + Vec2{left, 20}}}; }

}  // namespace

// The table is built on the first call, so it is ready whenever test registration or another test
// file asks for it.
const std::vector<GamePlayer>& mathsPlayers() {
  using B = const Board&;
  // clang-format off
  static const std::vector<GamePlayer> kPlayers = {
      {"maths/gamescene1", [](B b) { return count(b, 0); }, [](B b) { return count(b, 1); },
       {"gamerepeat"}},
      {"maths/gamescene2", [](B b) { return closeJars(b, 0); }, [](B b) { return closeJars(b, 1); },
       {"wrong", "gamerepeat"}},
      {"maths/gamescene3", [](B b) { return pack(b, 0); }, [](B b) { return pack(b, 1); },
       {"wrong", "gamerepeat"}},
      {"maths/gamescene4", [](B b) { return calculate(b, 1, true); },
       [](B b) { return calculate(b, 1, false); }, {"snap", "gamerepeat"}},
      {"maths/gamescene5", [](B b) { return calculate(b, -1, true); },
       [](B b) { return calculate(b, -1, false); }, {"snap", "gamerepeat"}},
      {"maths/gamescene6", [](B b) { return slideBalls(b, 0); },
       [](B b) { return slideBalls(b, 1); }, {"gamerepeat"}},
      {"maths/additionanditemscount", [](B b) { return chooseTray(b, true); },
       [](B b) { return chooseTray(b, false); }, {"snap"}},
      {"maths/additionpuzzle", [](B b) { return matchBiscuits(b, true); },
       [](B b) { return matchBiscuits(b, false); }, {"snap"}},
      {"maths/sortimagebynumbers", [](B b) { return sortOne(b, 1); }, nudge, {"snap"}, false},
      {"maths/sortnumbersbyobjectsize", [](B b) { return sortOne(b, -1); }, nudge, {"snap"}, false},
      {"maths/placeholder", [](B) { return tapBelow(-186); }, [](B) { return tapBelow(314); }, {}},
  };
  // clang-format on
  return kPlayers;
}

// Each row of the table becomes one run of every EveryGame test, named by gameName.
INSTANTIATE_TEST_SUITE_P(Maths, EveryGame, testing::ValuesIn(mathsPlayers()), gameName);
