/*
 * Checks rules of particular maths games by setting up a round, making exact drags and reading
 * back what the board shows or the game has reported. Many tests first edit the scene's XML
 * through beginChanged, so that the round holds just the numbers or puzzles they need. Right
 * answers are borrowed from mathsPlayers() by index: 0 is gamescene1, 3 is gamescene4 and 6 is
 * additionanditemscount.
 */
#include <cctype>
#include <set>

#include "core/booksystem/bookmanager.h"
#include "core/booksystem/scenegames/gameitem.h"
#include "support/mathsplayers.h"

namespace {

/// The rules of single games that winning them does not show.
class MathsRules : public GameTest {
 protected:
  /// Plays a scene of the book at level 3, its game item changed first.
  void beginChanged(const std::string& sceneId, const std::function<void(XmlNode&)>& change) {
    // The scene has to be open before its GameItem can be found. It is then entered again, so that
    // the game starts from the changed XML, and the change must therefore come before gotoScene
    // and join.
    open("maths/" + sceneId);
    change(*find<GameItem>()->pItemXML);
    gBookManager->gotoScene(sceneId);
    settle();
    join(3);
  }

  static void setPuzzles(XmlNode& item, const char* attribute, double value) {
    for (XmlNode* puzzle : item.listed("puzzles", "puzzle")) puzzle->addProperty(attribute, value);
  }

  // Joins the labels in board order without a separator, so rows asking 4 and 3 read "43". Labels
  // of several digits could run together ambiguously.
  std::string labels() const {
    std::string row;
    for (const Seen& label : board.texts()) row += label.name;
    return row;
  }
};

TEST_F(MathsRules, AnAdditionIsAskedAgainOnlyWhenAllHaveBeen) {
  beginChanged("gamescene4", [](XmlNode& item) {
    setPuzzles(item, "max", 3);
    for (XmlNode* puzzle : item.listed("puzzles", "puzzle")) puzzle->removeProperty("maxsolutions");
  });
  std::set<std::string> asked;
  for (int round = 1; round <= 5; ++round) {
    const auto operands = board.pictures("numbers/", board.picture("addition.png").box);
    // The operands are kept in order, so 1 + 2 and 2 + 1 count as two additions.
    asked.insert(operands.at(0).name + operands.at(1).name);
    // The set must grow to 1, 2 and 3 and then stay at 3. A repeat within the first three rounds
    // fails here, and so does a fourth addition later.
    EXPECT_EQ(std::ssize(asked), std::min(round, 3));
    make(mathsPlayers()[3].right(board));
    wait(2000);
  }
  EXPECT_EQ(reported("gameCompleted"), 1);
}

TEST_F(MathsRules, TheNumberCardsPictureWhatTheRoundCounts) {
  // What a picture shows, without its count or its being eaten.
  const auto kind = [](std::string name) {
    // The suffix goes first because digits are dropped only from the end: "cake2_eaten" becomes
    // "cake2" and then "cake".
    if (name.ends_with("_eaten")) name.resize(name.size() - 6);
    while (!name.empty() && std::isdigit(static_cast<unsigned char>(name.back()))) name.pop_back();
    return name;
  };
  for (const char* scene : {"gamescene4", "gamescene5"}) {
    launch();
    open(std::string("maths/") + scene);
    // This first visit only counts the puzzles of the unchanged scene.
    const auto puzzles = find<GameItem>()->pItemXML->listed("puzzles", "puzzle").size();
    for (std::size_t kept = 0; kept < puzzles; ++kept) {
      SCOPED_TRACE(fmt::format("{}, puzzle {}", scene, kept + 1));
      // `kept` is an index into the full list, so every pass launches afresh instead of starting
      // from an item already cut down to one puzzle.
      launch();
      beginChanged(scene, [&](XmlNode& item) { keepOnlyPuzzle(item, kept); });
      std::set<std::string> cards;
      for (const Seen& card : board.pictures("numbers/")) cards.insert(kind(card.name));
      std::set<std::string> counted;
      for (const Seen& thing : board.pictures("things/")) counted.insert(kind(thing.name));
      EXPECT_EQ(cards.size(), 1u);
      // A round may show no things to count; then only the cards are checked, for agreeing with
      // each other.
      if (!counted.empty()) {
        EXPECT_EQ(cards, counted);
      }
    }
  }
}

TEST_F(MathsRules, ACardIsJudgedOnlyWithinAHundredUnitsOfTheAnswerPlace) {
  begin("maths/additionanditemscount", 1);
  const auto [from, to] = mathsPlayers()[6].right(board).at(0);
  // The right card is used both times, so distance alone decides: 101 units off is a gameKO, 99 is
  // accepted. The second drag starts from the same point, so the card must have returned there.
  make({{from, *to + Vec2{101, 0}}});
  EXPECT_EQ(reported("gameKO"), 1);
  make({{from, *to + Vec2{99, 0}}});
  EXPECT_EQ(reported("gameIterationOK"), 1);
}

TEST_F(MathsRules, ATakenPlaceRefusesAndAWrongCheckSparesWhatIsRight) {
  begin("maths/gamescene1", 1);
  const Moves right = mathsPlayers()[0].right(board);
  const auto numberAt = [&](Vec2 place) {
    return board.texts(Rect::around(place, {20, 20})).size();
  };
  // The second number is dropped on the first column, which the first number already fills, and
  // must be back at its start.
  make({right[0], {right[1].from, right[0].to}});
  EXPECT_EQ(numberAt(right[1].from), 1u);
  // Now the second number goes to the third column, where it is wrong, and the last move of the
  // right answer is the tap on the check button. Afterwards the first number still stands, the
  // third column is empty and the second number is back at its start.
  make({{right[1].from, right[2].to}, right.back()});
  EXPECT_EQ(std::tuple(numberAt(*right[0].to), numberAt(*right[2].to), numberAt(right[1].from)),
            std::tuple(1, 0, 1));
}

TEST_F(MathsRules, WithoutACheckButtonAnAbacusRowKeepsOnlyItsOwnNumber) {
  beginChanged("gamescene6", [](XmlNode& item) {
    item.removeChild(*item.child("checkbutton"));
    setPuzzles(item, "min", 3);
    setPuzzles(item, "max", 4);
  });
  // Row 1 asks for 4 and row 2 for 3, which the pushes below depend on.
  EXPECT_EQ(labels(), "43");
  const auto balls = [&](int row) { return board.pictures(fmt::format("ball{}", row)); };
  const auto push = [&](int row, int count, float by) {
    // Each row has ten balls, so pushing four takes the one at index 6. The same ball is looked up
    // again after the move, and a result of 0 means that it went back.
    const Vec2 ball = balls(row).at(10 - count).at();
    make({{ball, ball + Vec2{by, 0}}});
    return balls(row).at(10 - count).at().x - ball.x;
  };
  // Five balls are wrong for row 1 and go back. Four are right, but a push of 155 is too short to
  // hold while 165 stays where it was left. In row 2 a push of 400 stops at 180.
  EXPECT_EQ(push(1, 5, 180), 0);
  EXPECT_EQ(push(1, 4, 155), 0);
  EXPECT_EQ(push(1, 4, 165), 165);
  EXPECT_EQ(push(2, 3, 400), 180);
  // The refused pushes do not count as mistakes, and the round ends by itself once both rows are
  // right.
  EXPECT_EQ(reported("gameKO"), 0);
  EXPECT_EQ(reported("gameIterationOK"), 1);
  // The two numbers that are left cannot fill the book's rows.
  expectBadResource(R"(numrows="6", outside 1 to 2)");
}

TEST_F(MathsRules, ThereIsAlwaysOneCopyToTakeAndABoxKeepsOnlyItsOwnKind) {
  beginChanged("gamescene3", [](XmlNode& item) {
    setPuzzles(item, "numcontainers", 2);
    item.child("container")->addProperty("top", 560);
  });
  const auto boxes = board.pictures("boxes/back");
  const std::string kind = board.pictures("things/", board.picture("ticket").box).at(0).name;
  // Only the strip along the bottom is searched, so copies already in a box and the picture on the
  // ticket are left out.
  const auto waiting = [&] { return board.pictures(kind, Rect{0, 640, 1334, 750}); };
  const Vec2 source = waiting().at(0).at();
  // So quickly that the copy is never seen far from where it came from.
  const Vec2 nearSide =
      boxes[0].at() + (source - boxes[0].at()) / distance(source, boxes[0].at()) * 130;
  // Only the first target, 130 units from the middle of the copy's own box, may raise that box's
  // count to 1. The other box and a spot 40 units from the start must leave it there, and after
  // each drag exactly one copy waits again.
  for (const Vec2 target : {nearSide, boxes[1].at(), source + Vec2{40, 0}}) {
    make({{source, target}});
    wait(500);
    EXPECT_EQ(waiting().size(), 1u);
    EXPECT_EQ(board.texts(board.picture("boxes/front").box).at(0).name, "1");
  }
  // Dragging the copy out of its box takes the count back to 0.
  make({{board.pictures(kind, boxes[0].box).at(0).at(), Vec2{100, 100}}});
  EXPECT_EQ(board.texts(board.picture("boxes/front").box).at(0).name, "0");
  EXPECT_EQ(board.pictures(kind).size(), 3u);
}

TEST_F(MathsRules, APlateStandsUnderEveryWaitingCopyAndNowhereElse) {
  launch();
  open("maths/gamescene3");
  const auto puzzles = find<GameItem>()->pItemXML->listed("puzzles", "puzzle").size();
  for (std::size_t kept = 0; kept < puzzles; ++kept) {
    SCOPED_TRACE(fmt::format("puzzle {}", kept + 1));
    launch();
    beginChanged("gamescene3", [&](XmlNode& item) { keepOnlyPuzzle(item, kept); });
    const auto boxes = board.pictures("boxes/back");
    const auto plates = board.pictures("boxes/plate");
    EXPECT_EQ(plates.size(), boxes.size());
    for (const Seen& plate : plates) {
      // The plate's box is widened by 20 units to reach the copy standing on it. Exactly one copy
      // per plate, with as many plates as boxes, rules out both bare and missing plates.
      const auto waiting = board.pictures("things/", plate.box.grown(20));
      EXPECT_EQ(waiting.size(), 1u) << "a plate at " << plate.at().x << " holds no copy";
    }
  }
}

TEST_F(MathsRules, AStripIsInsertedWhereACakeIsSwapped) {
  for (const bool inserts : {true, false}) {
    begin(inserts ? "maths/sortimagebynumbers" : "maths/sortnumbersbyobjectsize", 2);
    auto row = board.texts();
    make({{row[2].at(), row[0].at()}});
    // Taking the third label of A B C D to the first place gives C A B D when it is inserted and C
    // B A D when it is swapped. The cast to void gives both branches the same type, as std::swap
    // returns nothing.
    inserts ? void(std::rotate(&row[0], &row[2], &row[3])) : std::swap(row[0], row[2]);
    std::string expected;
    for (const Seen& label : row) expected += label.name;
    EXPECT_EQ(labels(), expected);
  }
}

}  // namespace
