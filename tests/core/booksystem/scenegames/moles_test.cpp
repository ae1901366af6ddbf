#include "core/booksystem/bookmanager.h"
#include "core/booksystem/progressmanager.h"
#include "core/booksystem/scenegames/gameevents.h"
#include "core/booksystem/scenegames/gameitem.h"
#include "core/designarea.h"
#include "core/navigation.h"
#include "core/scenenames.h"
#include "platform/audio/audio.h"
#include "platform/scene/scenemanager.h"
#include "support/bookplayers.h"
#include "support/testgame.h"

namespace {

constexpr const char* kScreen = "direction/gamescene6";
/// As often as a quick child looks again.
constexpr Milliseconds kGlance = 100;

/// A mole stands fully out of its burrow on the last frame of coming out.
std::vector<Seen> molesOut(const Board& board) {
  auto out = board.pictures("moles/coming");
  std::erase_if(out, [](const Seen& mole) { return mole.part.right < 0.99f; });
  return out;
}

bool shows(const Board& board, std::string_view text) {
  return std::ranges::any_of(board.texts(),
                             [&](const Seen& seen) { return seen.name.find(text) == 0; });
}

/// Taps every mole that is out, glance after glance, until `done` or the time is up.
bool catchMolesUntil(GameTest& test, const std::function<bool()>& done, Milliseconds limit) {
  for (Milliseconds spent = 0; spent < limit; spent += kGlance) {
    if (done()) return true;
    for (const Seen& mole : molesOut(test.board)) test.tap(mole.at());
    test.wait(kGlance);
  }
  return done();
}

/// Catches every mole until the last level, then tires, and the moles take the eggs.
void catchMolesUntilTired(GameTest& test) {
  const bool reached = catchMolesUntil(
      test, [&] { return shows(test.board, "Level 3"); }, 120'000);
  EXPECT_TRUE(reached) << "the last level never came";
  if (!reached) return;
  test.waitUntil([&] { return test.reported(game_events::kCompleted) > 0; }, 90'000);
}

class MolesTest : public GameTest {
 protected:
  void beginPlay(int seed = 1) {
    options.seed = seed;
    launch();
    sounds.clear();
    begin(kScreen, 1);
    pPlayButton = board.picture("playbutton_big").at();
    tap(pPlayButton);
  }

  /// The one text that is a number.
  std::string score() const {
    for (const Seen& text : board.texts()) {
      if (!text.name.empty() && std::ranges::all_of(text.name, ::isdigit)) return text.name;
    }
    return "";
  }

  Vec2 pPlayButton;
};

TEST_F(MolesTest, IsWonByTappingEveryMoleUntilLevelThreeInEachScreenShape) {
  const DeviceInfo shapes[] = {
      {.pixelWidth = 1024, .pixelHeight = 768}, {}, {.pixelWidth = 1560, .pixelHeight = 720}};
  for (int run = 0; run < 3; ++run) {
    SCOPED_TRACE(run);
    options.device = shapes[run];
    beginPlay(run + 1);
    EXPECT_EQ(played("/speech/en/moles"), 1);
    EXPECT_TRUE(gAudio->playing(2));
    ASSERT_TRUE(catchMolesUntil(
        *this, [&] { return shows(board, "Level 3"); }, 120'000));
    // Every mole was caught in time: no egg went, and each level was reported as it came.
    EXPECT_EQ(reported(game_events::kWrong), 0);
    EXPECT_EQ(reported(game_events::kRight), 2);
    // Then the child stops, the moles take the eggs, and the game is won.
    ASSERT_TRUE(waitUntil([&] { return reported(game_events::kCompleted) == 1; }, 90'000));
    EXPECT_EQ(reported(game_events::kWrong), 5);
    EXPECT_EQ(gScenes->overlayName(), scenes::kGameCompleted);
    const auto won =
        gProgressManager->isGameCompleted(User{}.id, gBookManager->pId, gBookManager->pSceneId);
    EXPECT_TRUE(won.completed);
    EXPECT_GE(won.level, 3);
  }
}

TEST_F(MolesTest, EveryBurrowLiesOnTheScreenInEachScreenShape) {
  const DeviceInfo shapes[] = {
      {.pixelWidth = 1024, .pixelHeight = 768}, {}, {.pixelWidth = 1560, .pixelHeight = 720}};
  for (const DeviceInfo& shape : shapes) {
    SCOPED_TRACE(fmt::format("{}x{}", shape.pixelWidth, shape.pixelHeight));
    options.device = shape;
    launch();
    int holes = 0;
    // A mole on every hole, from the first level on.
    beginChanged(kScreen, 1, [&](XmlNode& item) {
      holes = static_cast<int>(item.listed("positions", "position").size());
      for (XmlNode* level : item.listed("levels", "level")) level->addProperty("maxmoles", holes);
    });
    tap(board.picture("playbutton_big").at());
    // Play begins a second after the tap, and each mole has landed two seconds later.
    wait(3500);
    auto moles = board.pictures("moles/");
    std::erase_if(moles,
                  [](const Seen& seen) { return seen.name == "scoreboard" || seen.name == "egg"; });
    ASSERT_EQ(std::ssize(moles), holes);
    const Rect visible = visibleArea();
    for (const Seen& mole : moles) {
      EXPECT_TRUE(visible.contains(mole.box.topLeft()) &&
                  visible.contains({mole.box.right, mole.box.bottom}))
          << "a burrow at " << mole.box.left << ", " << mole.box.top << " to " << mole.box.right
          << ", " << mole.box.bottom << " leaves the screen";
    }
  }
}

TEST_F(MolesTest, DoingNothingLosesTheEggsAndBeginsAgain) {
  beginPlay();
  ASSERT_TRUE(waitUntil([&] { return reported(game_events::kWrong) == 5; }, 120'000));
  EXPECT_EQ(played("takeegg"), 5);
  EXPECT_TRUE(waitUntil([&] { return shows(board, "Game Over\nScore: 0"); }, 2500));
  EXPECT_FALSE(gAudio->playing(2));
  EXPECT_TRUE(waitUntil([&] { return played("gamebetter") == 1; }, 4100));
  ASSERT_TRUE(waitUntil([&] { return !board.pictures("playbutton_big").empty(); }, 3100));
  EXPECT_TRUE(gAudio->playing(2));
  EXPECT_EQ(reported(game_events::kCompleted), 0);
  EXPECT_EQ(reported(game_events::kStart), 1);
  // The new game has all its eggs, and no mole yet.
  EXPECT_EQ(board.pictures("moles/egg").size(), 5u);
  EXPECT_TRUE(board.pictures("moles/coming").empty());
}

TEST_F(MolesTest, ScoresOnlyAMoleThatIsOutAndOnlyOnce) {
  beginPlay();
  // A mole that hides or comes out is not yet there to be caught.
  ASSERT_TRUE(waitUntil([&] { return !board.pictures("moles/hiding").empty(); }, 3000));
  tap(board.pictures("moles/hiding")[0].at());
  ASSERT_TRUE(waitUntil(
      [&] {
        const auto coming = board.pictures("moles/coming");
        return !coming.empty() && coming[0].part.right < 0.8f;
      },
      10'000));
  tap(board.pictures("moles/coming")[0].at());
  wait(kGlance);
  EXPECT_EQ(score(), "0");

  ASSERT_TRUE(waitUntil([&] { return !molesOut(board).empty(); }, 10'000));
  wait(kGlance);
  const Seen mole = molesOut(board)[0];
  tap(mole.at());
  tap(mole.at());
  wait(kGlance);
  EXPECT_EQ(score(), "1");
  EXPECT_EQ(played("bonk"), 1);
  // It goes back down where it was, dizzy.
  EXPECT_THAT(board.pictures("moles/hit").at(0).at(), isNear(mole.at(), 12));
}

TEST_F(MolesTest, LeavesNothingBehindWheneverItIsLeft) {
  prepareToLeave();
  for (const Milliseconds played : {0, 2500, 9000}) {
    SCOPED_TRACE(played);
    begin(kScreen, 1);
    tap(board.picture("playbutton_big").at());
    catchMolesUntil(
        *this, [] { return false; }, played);
    if (const auto moles = board.pictures("moles/"); !moles.empty()) press(moles[0].at());
    leaveAndExpectNothingBehind();
  }
}

TEST_F(MolesTest, SurvivesBadItemData) {
  beginPlay();
  wait(4000);
  Moves taps;
  for (const Seen& mole : board.pictures("moles/")) taps.push_back({mole.at()});
  taps.push_back({pPlayButton});
  survivesBadItemData(taps, 1);
}

}  // namespace

GamePlayer molesPlayer() {
  return {.screen = kScreen, .startsWith = "playbutton_big", .play = catchMolesUntilTired};
}
