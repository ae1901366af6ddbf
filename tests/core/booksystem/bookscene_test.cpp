#include "core/booksystem/bookmanager.h"
#include "core/booksystem/config.h"
#include "core/navigation.h"
#include "platform/audio/audio.h"
#include "support/testbook.h"
#include "util/xmlparser.h"

namespace {

class Book : public BookTest {
 protected:
  struct Menu final : Scene {
    void create(const SceneParams& params) override { bookId = params.as<BookMenuParams>().bookId; }
    std::string bookId;
  };

  Book() {
    gScenes->define(scenes::kActivities, [] { return std::make_unique<Menu>(); });
  }

  /// Swipes at a steady speed, in units a frame.
  void swipe(float speed) { drag({667, 375}, {667 + speed * 12, 375}, 12); }

  static std::string layer(const std::string& attributes, const std::string& items) {
    return "<layer " + attributes + ">" + items + "</layer>";
  }

  // Page p1 plays b on entering and c on leaving, and p2 plays a on entering. The raw strings need
  // the x delimiter because the actions contain a bracket followed by a quote, which would end a
  // plain one.
  const std::string kTwoPages = R"x(<pages>
      <page id="p1" bound1="0" actions="enterPage:(playFX,[x],[b]);leavePage:(playFX,[x],[c])"/>
      <page id="p2" bound1="1332" actions="enterPage:(playFX,[x],[a])"/></pages>)x";
};

TEST_F(Book, StartsWithTheSceneThenThePageThenTheItemsEvenHiddenOnes) {
  // Hides the layer marked istext. Its item still has to run onLoad, which is the c at the end of
  // the sounds.
  gConfig->setTextOn(false);
  openScene(
      {.attributes = R"x(actions="enterScene:(playFX,[x],[a])")x",
       .moreLayers = layer(R"(istext="1")", dot("text", R"x(actions="onLoad:(playFX,[x],[c])")x")),
       .children = kTwoPages});
  EXPECT_THAT(sounds, ElementsAre(HasSubstr("a.wav"), HasSubstr("b.wav"), HasSubstr("c.wav")));
  EXPECT_FALSE(group("text").shown());
}

TEST_F(Book, ASwipeGlidesToTheNextPageWithParallax) {
  openScene({.items = dot("fixed"),
             .moreLayers = layer(R"(deep="0.5")", dot("far")) + layer(R"(deep="1")", dot("near")),
             .children = kTwoPages});
  sounds.clear();
  // Ten units a frame is too slow to turn a page, although 12 is enough below. The fast swipe to
  // the right finds no page before the first.
  for (const float turnsNothing : {-10.f, 30.f}) swipe(turnsNothing);
  EXPECT_THAT(sounds, IsEmpty());

  swipe(-12);
  EXPECT_THAT(sounds, ElementsAre(HasSubstr("c.wav"), HasSubstr("a.wav")));
  wait(1000);
  // After a second the glide stands at about 1032 of 1332, so the swipe back that follows comes
  // while the page is still turning, and it does not stop the turn.
  EXPECT_NEAR(bookScene().scroll(), 1400 - 735.7 / 2, 0.5);
  swipe(30);
  wait(600);
  EXPECT_EQ(bookScene().scroll(), 1332);
  // A layer moves by the scroll times its depth: not at all without one, by 666 at 0.5 and by the
  // full 1332 at 1.
  EXPECT_NEAR(group("fixed").contentPosition().x, 667, 0.01);
  EXPECT_NEAR(group("far").contentPosition().x, 667 - 666, 0.01);
  EXPECT_NEAR(group("near").contentPosition().x, 667 - 1332, 0.01);

  // The last page has none after it, so this swipe turns nothing and the next one leads back to
  // the first page.
  swipe(-30);
  swipe(30);
  wait(2000);
  EXPECT_EQ(bookScene().scroll(), 0);
}

TEST_F(Book, ASceneWithOnePageLetsAFingerSweepOntoItsItems) {
  openScene({.items = dot("target", R"x(actions="touch:(playFX,[x],[a])")x") +
                      dot("ground", R"(left="400")"),
             .children = R"(<pages><page id="only" bound1="0"/></pages>)"});
  // The finger goes down on the ground and slides onto the target, which still hears a touch
  // because the scene has no pages to turn.
  drag(group("ground").contentPosition(), group("target").contentPosition());
  EXPECT_GT(played("a.wav"), 0);
}

TEST_F(Book, TiltShiftsTheLayersWithinThePadding) {
  openScene({.attributes = R"(accelerometer="1" padding="40")",
             .moreLayers = layer(R"(deep="1")", dot("a"))});
  // With a padding of 40, a level device already shifts the layer by half, from 667 to 647. A full
  // dip takes the whole 40, to 627, and a dip of -0.25 leaves 10, at 657. Up and down, a full dip
  // moves it by 10 either way.
  const std::pair<Vec2, Vec2> cases[] = {
      {{0, 0}, {647, 375}}, {{1, 1}, {627, 365}}, {{-0.25f, -1}, {657, 385}}};
  for (const auto& [dip, expected] : cases) {
    tilt(dip.x, dip.y);
    step(2);
    EXPECT_THAT(group("a").contentPosition(), isNear(expected));
  }
}

TEST_F(Book, ATextTurnsPagesThenScenesButNeverPastTheBooksEnds) {
  const std::string text = R"(<item type="text" id="text"><pages><page/></pages></item>)";
  openBook(scene({.attributes = R"x(actions="enterScene:(playMusic,[x],[a])")x",
                  .items = text,
                  .children = kTwoPages}) +
           scene({.id = "two", .items = text}));
  const auto turn = [&](const char* callback) {
    // The text has a single paragraph, so each call goes straight on to a page or a scene. The
    // wait lets the glide or the scene change end before the name and scroll are read.
    run(fmt::format("e:({},[text])", callback));
    wait(2000);
    return fmt::format("{} {}", *gBookManager->getCurrentSceneName(), bookScene().scroll());
  };
  EXPECT_EQ(turn("previousParagraph"), "one 0");
  EXPECT_EQ(turn("nextParagraph"), "one 1332");
  EXPECT_TRUE(gAudio->playing(2));
  EXPECT_EQ(turn("nextParagraph"), "two 0");
  // The music that scene one started on channel 2 ends with that scene, though it went on over the
  // page turn.
  EXPECT_FALSE(gAudio->active(2));
  EXPECT_EQ(turn("nextParagraph"), "two 0");
  // Going back opens scene one at its first page, not at the one it was left from.
  EXPECT_EQ(turn("previousParagraph"), "one 0");
}

TEST_F(Book, ASceneThatATextLeavesDoesNothingMoreOnTheWayOut) {
  const std::string text = R"(<item type="text" id="text"><pages><page/></pages></item>)";
  openBook(scene({.items = text + dot("game", R"x(actions="gameOK:(playFX,[x],[c])")x")}) +
           scene({.id = "two"}));
  Group& game = group("game");
  game.dispatch({"gameOK"});
  EXPECT_THAT(sounds, Contains(HasSubstr("c.wav")));

  run("e:(nextParagraph,[text])");
  sounds.clear();
  // The change of scene has begun but not settled, so the old group still exists and can be sent
  // the event that played c a moment ago.
  game.dispatch({"gameOK"});
  EXPECT_THAT(sounds, IsEmpty());
  settle();
  EXPECT_EQ(gBookManager->getCurrentSceneName(), "two");
}

TEST_F(Book, TheBackButtonLeadsToTheMenuAndLeavesNothingBehind) {
  gScenes->gotoScene(scenes::kActivities);
  // The count is taken in the menu, because the scene ends there again and the two counts have to
  // compare like with like.
  const Census before = census();
  // The scene sets going a tilt listener, a glow, a float, thunder and a sequence, so whatever
  // outlives it would show up in the count or the sounds.
  openScene(
      {.attributes = R"x(accelerometer="1" actions="enterScene:(playSequence,[x],[s])")x",
       .items = dot(
           "a",
           R"x(effect="animatedglow" actions="onLoad:(float,[a],[1|2|3|4]);onLoad:(thunder,[a],[90])")x"),
       .children = kTwoPages + R"x(<sequences><sequence id="s" loop="0">
                 <task time="50" actions="e:(playFX,[x],[c])"/></sequence></sequences>)x"});
  tap(*image("backbutton"));
  sounds.clear();
  settle();
  EXPECT_EQ(find<Menu>()->bookId, "test");
  EXPECT_THAT(sounds, IsEmpty());
  EXPECT_EQ(census(), before);
}

TEST_F(Book, ASceneOfAnUnknownTypeLeadsBackToTheMenu) {
  for (const std::string type : {"hologram", "loading", ""}) {
    openBook(R"(<scene id="one" type=")" + type + R"("/>)");
    EXPECT_EQ(gScenes->sceneName(), scenes::kActivities) << type;
    EXPECT_EQ(gBookManager->getCurrentScene(), nullptr);
  }
}

TEST_F(Book, InEditingModeScenesOpenInTheEditorUnlessThePlayerIsForced) {
  gScenes->define(scenes::kEditor, [] { return std::make_unique<Scene>(); });
  gConfig->pEditingMode = true;
  openScene({});
  EXPECT_EQ(gScenes->sceneName(), scenes::kEditor);
  // The second argument forces the player, and its edit button then leads to the editor.
  gBookManager->gotoScene("one", true);
  settle();
  tap(*image("editbutton"));
  settle();
  EXPECT_EQ(gScenes->sceneName(), scenes::kEditor);
}

TEST_F(Book, ABrokenFileGivesABookWithoutScenes) {
  openScene({});
  // The book that just opened had a scene named one, so not finding it now shows that the broken
  // file left none of the old scenes behind.
  addResource("books/test/scenes.xml", "<book><scenes>");
  gBookManager->loadBook("test");
  gBookManager->gotoScene("one");
  expectBadResource("scenes.xml");
  EXPECT_EQ(traced("[Book Manager] - Error: Scene not found: one"), 1);
  EXPECT_EQ(gBookManager->getCurrentSceneName(), std::nullopt);
  EXPECT_FALSE(gBookManager->saveBookToFile());
}

TEST_F(Book, SavingKeepsEveryEarlierVersionAndReportsAFailure) {
  openScene({});
  const Path folder = inDocuments("books/test/");
  // A plain file named books stops the folder from being made, so the save has to report a
  // failure.
  ASSERT_TRUE(gFiles->write(inDocuments("books"), "a file in the folder's way"));
  EXPECT_FALSE(gBookManager->saveBookToFile());
  gFiles->remove(inDocuments("books"));

  // A save first turns the present file into a backup, so three saves leave three backups without
  // a version, with 1 and with 2, and version 3 in scenes.xml.
  for (const int version : {1, 2, 3}) {
    gBookManager->pBookXML->addProperty("version", version);
    ASSERT_TRUE(gBookManager->saveBookToFile());
  }
  std::vector<std::string> saved;
  for (const std::string& name : gFiles->list(folder)) {
    saved.push_back(name + " " + XmlParser::loadElement(folder + name)->attribute("version", ""));
  }
  using testing::MatchesRegex;
  const std::string backup = "backup_[0-9]{8}_[0-9]{2}h[0-9]{2}m[0-9]{2}s.xml ";
  // The first backup is the book as it shipped.
  EXPECT_THAT(saved, ElementsAre(MatchesRegex(backup), MatchesRegex(backup + "1"),
                                 MatchesRegex(backup + "2"), "scenes.xml 3"));
}

}  // namespace
