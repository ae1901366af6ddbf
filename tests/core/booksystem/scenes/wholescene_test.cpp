/*
 * Checks what the whole-scene games have in common: a broken layout is reported and can still be
 * left, and the music switch works. Each broken case opens a scene of the given type, claims its
 * report, drags over the empty places and leaves by the back button.
 */
#include "core/booksystem/config.h"
#include "core/booksystem/scenes/wholescenes.h"

namespace {

class WholeScene : public WholeSceneTest {
 protected:
  WholeScene() { addPictures({"a", "b"}); }
};

TEST_F(WholeScene, BrokenLayoutsAreReportedAndTheBackButtonStillLeaves) {
  // reported is a part of the expected message. In the cases below, 3 x 3 makes nine cards, which
  // cannot be paired, and three buckets meet a single number.
  const struct {
    const char* type;
    const char* game;
    const char* reported;
  } cases[] = {
      {"memory", "", "memory element"},
      {"memory",
       R"(<memory rows="3" columns="3"><carditems><item>a.png</item></carditems></memory>)",
       "cannot be dealt"},
      {"onebyonepuzzle", "", "no puzzle"},
      {"onebyonepuzzle", R"(<puzzles><puzzle><base>a.png</base></puzzle></puzzles>)", "no pieces"},
      {"simplebuckets", "", "game element"},
      {"simplebuckets",
       R"(<game maxnumber="3"><creator>a.png</creator><item>b.png</item>
          <numbers><number>a.png</number></numbers><buckets numbuckets="3"/></game>)",
       "fewer numbers"},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(fmt::format("{} {}", each.type, each.game));
    openWholeScene(each.type, each.game);
    expectBadResource(each.reported);
    // Touches where cards, pieces or buckets would be, as a game that was not set up must bear
    // them without failing.
    for (const Vec2 at : {Vec2{400, 300}, Vec2{660, 375}, Vec2{900, 500}})
      drag(at, at + Vec2{80, 40});
    wait(2000);
    tap(*image("backbutton"));
    wait(1000);
    EXPECT_EQ(gScenes->sceneName(), scenes::kActivities);
  }
  // The cards, the base and the pictures without a file.
  expectBadResource("Missing picture: books/test/one/assets/");
}

TEST_F(WholeScene, TheMusicSwitchPausesAndResumesTheSceneMusic) {
  addSound("books/test/one/sound/tune.wav", 5000);
  openBook(R"x(<scene id="one" type="memory" actions="enterScene:(playMusic,[soundmanager],[tune])">
      <preloading><sound id="tune">tune.wav</sound></preloading><layer/></scene>)x");
  // The scene has no game element, which is reported, yet its enter action must still start the
  // tune.
  expectBadResource("memory element");
  EXPECT_EQ(played("tune.wav"), 1);
  // The switch changes its picture with the setting, so each state is tapped by the name it shows:
  // musicon while music plays, musicoff after.
  tap(*image("musicon"));
  EXPECT_FALSE(gConfig->getMusicOn());
  EXPECT_NE(image("musicoff"), nullptr);
  tap(*image("musicoff"));
  EXPECT_TRUE(gConfig->getMusicOn());
  EXPECT_NE(image("musicon"), nullptr);
}

}  // namespace
