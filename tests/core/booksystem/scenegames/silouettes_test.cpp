#include "support/testgame.h"

namespace {

constexpr std::string_view kScreen = "direction/silouettes";
constexpr std::string_view kShadow = "_shadow";
/// A shadow that has grown in is as large as the things, which are drawn at 180.
constexpr float kGrown = 170;

std::string kindOf(const Seen& shadow) { return shadow.name.substr(0, shadow.name.find(kShadow)); }

/// The shadow on show, once it has grown in.
std::optional<Seen> shadowShown(const Board& board) {
  for (const Seen& shadow : board.pictures(kShadow)) {
    if (shadow.box.width() >= kGrown || shadow.box.height() >= kGrown) return shadow;
  }
  return std::nullopt;
}

/// The things that the child can still take: not yet laid on a shadow.
std::vector<Seen> things(const Board& board, const Seen& shadow) {
  auto found = board.pictures("silouettes/");
  std::erase_if(found, [&](const Seen& thing) {
    return thing.name.ends_with(kShadow) || distance(thing.at(), shadow.at()) < 100 ||
           thing.box.width() < kGrown;
  });
  return found;
}

Moves matchOne(const Board& board) {
  const auto shadow = shadowShown(board);
  if (!shadow) return {};
  for (const Seen& thing : things(board, *shadow)) {
    if (thing.name == kindOf(*shadow)) return {{thing.at(), shadow->at()}};
  }
  return {};
}

Moves mismatchOne(const Board& board) {
  const Seen shadow = shadowShown(board).value();
  for (const Seen& thing : things(board, shadow)) {
    if (thing.name != kindOf(shadow)) return {{thing.at(), shadow.at()}};
  }
  throw std::runtime_error("there is no other thing to try");
}

// The things fall in and the first shadow grows for two seconds.
const GamePlayer kSilhouettes = {
    std::string(kScreen), matchOne, mismatchOne, {"snap", "gamerepeat"}, true, true, 2300};

INSTANTIATE_TEST_SUITE_P(Silouettes, EveryGame, testing::Values(kSilhouettes), gameName);

class SilouettesRules : public GameTest {
 protected:
  void beginChanged(int level, const std::function<void(XmlNode&)>& change) {
    GameTest::beginChanged(kSilhouettes.screen, level, change, kSilhouettes.ready);
  }

  /// A shadow in sight, grown in or not, other than that one.
  Seen shadowBut(const std::string& name) const {
    auto shadows = board.pictures(kShadow);
    std::erase_if(shadows, [&](const Seen& shadow) { return shadow.name == name; });
    return shadows.at(0);
  }

  Seen thing(const std::string& name) const {
    const auto all = board.pictures("silouettes/");
    return *std::ranges::find(all, name, &Seen::name);
  }
};

TEST_F(SilouettesRules, NoMoreThingsComeThanThereArePlacesToRest) {
  beginChanged(3, [](XmlNode& item) {
    XmlNode& places = *item.child("objectspositions");
    places.removeChild(*places.children("position").back());
  });
  const Seen shadow = shadowShown(board).value();
  EXPECT_EQ(things(board, shadow).size(), 4u);
  for (int match = 0; match < 4; ++match) make(matchOne(board), 2000);
  EXPECT_EQ(reported("gameOK"), 3);
  EXPECT_EQ(reported("gameIterationOK"), 1);
  expectBadResource(R"(numobjects="5", outside 1 to 4)");
}

TEST_F(SilouettesRules, TheRightThingMatchesBeforeItsShadowHasGrown) {
  begin(kSilhouettes, 1);
  const Seen first = shadowShown(board).value();
  make(matchOne(board), 0);
  // The next shadow has only just come, and is still tiny: its thing is brought at once.
  const Seen coming = shadowBut(first.name);
  ASSERT_LT(coming.box.width(), kGrown);
  drag(thing(kindOf(coming)).at(), first.at(), 2);
  EXPECT_EQ(reported("gameIterationOK"), 1);
  EXPECT_EQ(reported("gameKO"), 0);
  // It vanishes with its thing, and does not grow in after all.
  wait(1900);
  EXPECT_FALSE(shadowShown(board).has_value());
}

TEST_F(SilouettesRules, AWrongDropIsAnsweredByWhereItLands) {
  struct Case {
    bool rightThing;
    /// From the shadow; none to let go where it was taken.
    std::optional<Vec2> offset;
    int spoken;
  };
  for (const auto& [rightThing, offset, spoken] :
       {Case{true, Vec2{100, 0}, 0}, Case{true, {}, 0}, Case{false, Vec2{0, 99}, 1}}) {
    begin(kSilhouettes, 2);
    sounds.clear();
    const Seen shadow = shadowShown(board).value();
    const auto all = things(board, shadow);
    const Seen taken = *std::ranges::find_if(
        all, [&](const Seen& one) { return (one.name == kindOf(shadow)) == rightThing; });
    make({{taken.at(), offset ? shadow.at() + *offset : taken.at()}});
    EXPECT_EQ(reported("gameKO"), 1);
    EXPECT_EQ(played("snap"), 1);
    EXPECT_EQ(played("gamerepeat"), spoken);
    EXPECT_EQ(reported("gameOK"), 0);
    // Home again, to be taken once more.
    EXPECT_LT(distance(thing(taken.name).at(), taken.at()), 1);
  }
}

TEST_F(SilouettesRules, TheLastMatchOfARoundIsNotPraisedAndTheLastRoundNotReported) {
  beginChanged(1, [](XmlNode& item) { item.addProperty("iterations", 2); });
  for (int round = 0; round < 2; ++round) {
    make(matchOne(board), 2000);
    make(matchOne(board), 0);
    wait(2000);
    EXPECT_EQ(reported("gameCompleted"), 0);
    wait(200 + kSilhouettes.ready);
  }
  EXPECT_EQ(reported("gameOK"), 2);
  EXPECT_EQ(played("gameok"), 2);
  EXPECT_EQ(played("completed"), 2);
  EXPECT_EQ(reported("gameIterationOK"), 1);
  EXPECT_EQ(reported("gameCompleted"), 1);
}

}  // namespace
