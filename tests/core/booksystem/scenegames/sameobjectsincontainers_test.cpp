/*
 * Plays the sweet-bowl game and tests its rules through what the board shows. A Counter sorts the
 * visible sweets into those in the shop's bowl, those in the child's and those on the plates. From
 * it, fill works out the drags and the closing tap on the check, and kPlayer passes fill to the
 * shared suite as a right and a wrong player. The fixture's tests use the same Counter to find
 * places and to count. A Counter is a snapshot, so it has to be built again after a move to see
 * the result.
 */
#include <map>

#include "core/navigation.h"
#include "support/testgame.h"

namespace {

constexpr char kScreen[] = "maths/sameobjectsincontainers";

/// The sweet counter as a child sees it: the shop's bowl, the child's, and the plates.
struct Counter {
  // Bowls are told apart by order: the first front is the shop's, the second the child's. The
  // three tests on a sweet are independent, so one that lies in no bowl and not below the shop's
  // front is left out of the tally.
  explicit Counter(const Board& board) {
    const auto fronts = board.pictures("bowlfront");
    shop = inside(fronts.at(0).box);
    mine = inside(fronts.at(1).box);
    // The top edge of the front lies within the child's rectangle, which reaches 90 further down,
    // so a drop here is inside the bowl.
    dropAt = {mine.center().x, fronts[1].box.top};
    for (const Seen& sweet : board.pictures("sweets/")) {
      if (shop.contains(sweet.at())) ++wanted[sweet.name];
      if (mine.contains(sweet.at())) given[sweet.name].push_back(sweet);
      // Since y grows downwards, this picks what lies lower than the shop's front. If a kind shows
      // up twice down there, emplace keeps the first.
      if (sweet.box.top > fronts[0].box.bottom) plates.emplace(sweet.name, sweet);
    }
  }

  /// What lies in a bowl stands above its front.
  static Rect inside(const Rect& front) {
    // A front whose top is at 400 gives a rectangle from 250 to 490, whatever the height of the
    // front itself.
    return {front.left, front.top - 150, front.right, front.top + 90};
  }

  // A kind of which nothing has been given has no entry in the map, and counts as 0.
  int count(const std::string& kind) const {
    return given.contains(kind) ? static_cast<int>(given.at(kind).size()) : 0;
  }

  Rect shop;
  Rect mine;
  Vec2 dropAt;
  std::map<std::string, int> wanted;
  std::map<std::string, std::vector<Seen>> given;
  /// Where each kind is taken from.
  std::map<std::string, Seen> plates;
};

/// Takes out what is too many, brings what is missing but `tooFew`, and asks for the judgement.
Moves fill(const Board& board, int tooFew) {
  // One snapshot serves the whole list of moves, so the places are those from before the first
  // drag.
  const Counter counter(board);
  Moves moves;
  for (const auto& [kind, plate] : counter.plates) {
    const int wanted = counter.wanted.contains(kind) ? counter.wanted.at(kind) : 0;
    // At most one of the two loops runs for a kind. With 2 wanted and 4 given, the copies at index
    // 2 and 3 go back to the plate; with 4 wanted and 2 given, two new ones are brought.
    for (int i = wanted; i < counter.count(kind); ++i)
      moves.push_back({counter.given.at(kind)[i].at(), plate.at()});
    for (int i = counter.count(kind); i < wanted; ++i)
      moves.push_back({plate.at(), counter.dropAt});
  }
  // This comes before the check is added, so the drag is what gets dropped and the judgement is
  // still asked for.
  if (tooFew > 0 && !moves.empty()) moves.pop_back();
  moves.push_back({board.picture("common/check").at()});
  return moves;
}

const GamePlayer kPlayer{kScreen,
                         [](const Board& board) { return fill(board, 0); },
                         [](const Board& board) { return fill(board, 1); },
                         {"gamerepeat"}};

INSTANTIATE_TEST_SUITE_P(SameObjects, EveryGame, testing::Values(kPlayer), gameName);

class SameObjectsRules : public GameTest {
 protected:
  /// Every puzzle asks for exactly this many of each kind, in order.
  static void ask(XmlNode& item, const std::vector<int>& counts) {
    // An equal min and max leave no choice in the number: {2, 0, 0, 0} asks for two of the first
    // kind and none of the others. The list needs an entry for every kind in the puzzle, as the
    // index is not checked.
    for (XmlNode* puzzle : item.listed("puzzles", "puzzle")) {
      const auto kinds = puzzle->children("object");
      for (std::size_t i = 0; i < kinds.size(); ++i) {
        kinds[i]->addProperty("min", counts[i]);
        kinds[i]->addProperty("max", counts[i]);
      }
    }
  }

  // Builds a new Counter at each call, so the answer fits the board of that moment. A kind without
  // a plate throws here, whereas inMine gives 0 for a kind that is not in the bowl.
  Seen plate(const std::string& kind) const { return Counter(board).plates.at(kind); }
  int inMine(const std::string& kind) const { return Counter(board).count(kind); }
};

TEST_F(SameObjectsRules, ACopyTakesTheFirstFreeSlotWhereverItLandsAndAFullBowlSendsItBack) {
  std::vector<std::vector<Vec2>> landings;
  for (const float across : {0.1f, 0.9f}) {
    beginChanged(kScreen, 1, [](XmlNode& item) {
      ask(item, {8, 0, 0, 0});
      for (XmlNode* kind : item.listed("puzzles", "puzzle")[0]->children("object"))
        kind->addProperty("rotation", 20);
    });
    const Seen lollipops = plate("lollipop");
    EXPECT_GT(lollipops.box.width(), 110) << "the plate's sweet is tilted";
    const Counter counter(board);
    for (const Seen& shown : board.pictures("sweets/", counter.shop))
      EXPECT_LT(shown.box.width(), 100) << "what the shop's bowl shows stands upright";
    std::vector<Vec2> landed;
    for (int i = 0; i < 8; ++i) {
      // The vector is copied out before the temporary Counter is gone. On the first pass the kind
      // is missing, and the subscript supplies an empty vector.
      const auto before = Counter(board).given["lollipop"];
      make({{lollipops.at(),
             counter.mine.pointAt({across, 0.25f + 0.08f * static_cast<float>(i)})}});
      const auto after = Counter(board).given["lollipop"];
      ASSERT_EQ(after.size(), before.size() + 1);
      for (const Seen& copy : after) {
        EXPECT_LT(copy.box.width(), 100) << "a copy stands upright";
        // The new copy is the one at a place where none lay before, which relies on the earlier
        // copies keeping exactly their places.
        if (std::ranges::none_of(before, [&](const Seen& one) { return one.at() == copy.at(); }))
          landed.push_back(copy.at());
      }
    }
    make({{lollipops.at(), counter.dropAt}});
    EXPECT_EQ(inMine("lollipop"), 8);
    // Eight in the shop's bowl, eight in the child's and one on the plate make 17, so a ninth copy
    // left anywhere on the board would show.
    EXPECT_EQ(board.pictures("sweets/lollipop").size(), 17u);
    landings.push_back(landed);
  }
  EXPECT_EQ(landings[0], landings[1]);
}

// Whatever a child would call "in the bowl", from its rim down to its foot, goes in; the shop's
// bowl takes nothing.
TEST_F(SameObjectsRules, ASweetDroppedAnywhereOnTheChildsBowlGoesIn) {
  const auto given = [&] {
    int all = 0;
    for (const auto& [kind, sweets] : Counter(board).given) all += static_cast<int>(sweets.size());
    return all;
  };
  for (const std::string& screen : scenesUsing("sameobjectsincontainers")) {
    SCOPED_TRACE(screen);
    begin(screen, 1);
    const Vec2 plate = Counter(board).plates.begin()->second.at();
    const auto fronts = board.pictures("bowlfront");
    for (const Vec2 share :
         {Vec2{0.5f, 0.15f}, Vec2{0.2f, 0.35f}, Vec2{0.8f, 0.35f}, Vec2{0.5f, 0.5f},
          Vec2{0.3f, 0.65f}, Vec2{0.7f, 0.65f}, Vec2{0.5f, 0.85f}}) {
      const int before = given();
      make({{plate, fronts.at(1).box.pointAt(share)}});
      EXPECT_EQ(given(), before + 1) << "dropped at " << share.x << ", " << share.y;
    }
    const int before = given();
    make({{plate, fronts.at(0).box.center()}});
    EXPECT_EQ(given(), before);
  }
}

// Two lollipops are asked for. The first press, with one in the bowl, is wrong and leaves that
// copy there, so a single further one makes the second press right.
TEST_F(SameObjectsRules, TheCheckJudgesOnlyWhenPressedAndNothingCountsInThePause) {
  beginChanged(kScreen, 1, [](XmlNode& item) { ask(item, {2, 0, 0, 0}); });
  const Vec2 check = board.picture("common/check").at();
  make({{plate("lollipop").at(), Counter(board).dropAt}});
  EXPECT_EQ(reported("gameKO"), 0);
  make({{check}});
  EXPECT_EQ(reported("gameKO"), 1);
  EXPECT_EQ(played("gamerepeat"), 1);
  EXPECT_EQ(inMine("lollipop"), 1);
  make({{plate("lollipop").at(), Counter(board).dropAt}, {check}});
  // These come straight after the right answer. A second judgement would raise one of the counts
  // below, and an accepted drag would make three lollipops.
  tap(check);
  drag(plate("lollipop").at(), Counter(board).dropAt);
  wait(300);
  EXPECT_EQ(inMine("lollipop"), 2) << "nothing is taken in the pause";
  EXPECT_EQ(reported("gameKO"), 1);
  EXPECT_EQ(reported("gameIterationOK"), 1);
  EXPECT_EQ(played("completed"), 1);
}

// A copy on its way back to its plate can be caught, and then counts wherever it is laid, like any
// other: the bowl never counts a copy that is about to vanish.
TEST_F(SameObjectsRules, ACopyCaughtOnItsWayBackCountsWhereItIsLaid) {
  beginChanged(kScreen, 1, [](XmlNode& item) { ask(item, {1, 0, 0, 0}); });
  const Seen lollipops = plate("lollipop");
  const Vec2 check = board.picture("common/check").at();
  const Vec2 aside = lollipops.at() + Vec2{0, -200};
  make({{lollipops.at(), Counter(board).dropAt}, {lollipops.at(), Counter(board).dropAt}});
  ASSERT_EQ(inMine("lollipop"), 2);
  press(Counter(board).given["lollipop"][1].at());
  moveTo(aside, 0, 3);
  release();
  step();
  // A narrow strip from the point of release down to the top edge of the plate's sweet, so that
  // the search finds the copy in flight and not the sweet on the plate.
  const Rect way{aside.x - 10, aside.y - 10, aside.x + 10, lollipops.box.top};
  press(board.pictures("sweets/lollipop", way).at(0).at());
  moveTo(Counter(board).dropAt, 0, 3);
  release();
  wait(500);
  // The wait gives the interrupted return time to end, and the caught copy must still be there
  // afterwards.
  EXPECT_EQ(inMine("lollipop"), 2);
  make({{check}});
  EXPECT_EQ(reported("gameKO"), 1);
  make({{Counter(board).given["lollipop"][1].at(), aside}, {check}});
  EXPECT_EQ(inMine("lollipop"), 1);
  EXPECT_EQ(reported("gameKO"), 1);
  EXPECT_EQ(reported("gameIterationOK"), 1);
}

// The level chooser is hidden without a choice, which leaves the check within reach while no round
// has been started.
TEST_F(SameObjectsRules, BeforeALevelIsChosenTheCheckSolvesNothing) {
  open(kScreen);
  ASSERT_EQ(gScenes->overlayName(), scenes::kChooseGameLevel);
  gScenes->hideOverlay();
  settle();
  join(1, 0);
  tap(board.picture("common/check").at());
  wait(3000);
  EXPECT_THAT(events, IsEmpty());
  EXPECT_EQ(played("completed"), 0);
}

// The candy is asked for 0 times, so the right lollipop beside it does not end the round. Taking
// the candy out does, with no press and no wrong answer reported.
TEST_F(SameObjectsRules, WithoutACheckButtonTakingOutWhatIsWrongEndsTheRound) {
  beginChanged(kScreen, 1, [](XmlNode& item) {
    item.removeChild(*item.child("checkbutton"));
    ask(item, {1, 0, 0, 0});
  });
  const Vec2 dropAt = Counter(board).dropAt;
  make({{plate("candy").at(), dropAt}, {plate("lollipop").at(), dropAt}});
  EXPECT_EQ(reported("gameIterationOK"), 0);
  make({{Counter(board).given["candy"].at(0).at(), plate("candy").at()}});
  EXPECT_EQ(reported("gameIterationOK"), 1);
  EXPECT_EQ(reported("gameKO"), 0);
}

}  // namespace
