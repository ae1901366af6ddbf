/*
 * Launches the app under chosen device and build settings and checks the scene, pixels, links and
 * files it comes up with. The settings go into options before launch() or start() and stay there,
 * so a later start in the same test builds on what an earlier one set. Where just a scene's name
 * matters, an empty scene is defined under that name.
 */
#include <span>

#include "core/booksystem/config.h"
#include "core/designarea.h"
#include "core/scenenames.h"
#include "core/storelinks.h"
#include "platform/display/shape.h"
#include "support/test.h"

namespace {

using Startup = AppTest;

TEST_F(Startup, CoversWhatLiesBesideTheDesignAreaAboveEveryScene) {
  options.device = {.pixelWidth = 1500, .pixelHeight = 750};
  launch();
  open(scenes::kMainMenu);
  EXPECT_EQ(gWideScreenCorrection, 84);
  // The correction of 84 covers columns 0 to 83 and 1416 to 1499 and leaves the 1332 columns from
  // 84 to 1415 to the scene. Both sides of each border are read, so a bar one pixel off shows up.
  for (const float x : {0, 83, 1416, 1499}) EXPECT_THAT(pixel({x, 20}), isNear(kBlack)) << x;
  for (const float x : {84, 1415}) EXPECT_THAT(pixel({x, 20}), Not(isNear(kBlack))) << x;

  options.device = {.pixelWidth = 1024, .pixelHeight = 768};
  launch();
  EXPECT_THAT(all<Rectangle>(), IsEmpty());
}

TEST_F(Startup, ASuspendLeadsToTheTownExceptFromThePlayersAndTheJigsaw) {
  const std::pair<std::string, std::string> cases[] = {
      {scenes::kBookScene, scenes::kMainMenu},
      {scenes::kTitle, scenes::kMainMenu},
      {scenes::kTakeAvatarPicture, scenes::kTakeAvatarPicture},
      {scenes::kPuzzle, scenes::kChoosePuzzle}};
  gScenes->define(scenes::kChoosePuzzle, [] { return std::make_unique<Scene>(); });
  for (const auto& [from, to] : cases) {
    gScenes->define(from, [] { return std::make_unique<Scene>(); });
    gScenes->gotoScene(from);
    suspendAndResume();
    EXPECT_EQ(gScenes->sceneName(), to);
    EXPECT_FALSE(gScenes->inTransition());
  }
  open(scenes::kMainMenu);
  // The handle turns false once its scene is destroyed, which tells a town that was kept from one
  // built anew under the same name.
  const Handle<Scene> town = gScenes->scene();
  suspendAndResume();
  EXPECT_TRUE(town);
}

TEST_F(Startup, OnlyADevelopersDeviceSkipsTheTitleOrSwitchesTheEditorOff) {
  start();
  EXPECT_EQ(gScenes->sceneName(), scenes::kBuildInItems);
  EXPECT_FALSE(gTracer->printing());

  // The build asks for editing mode, yet a player's device switches it off. The setting stays on
  // for the debug device below, where it holds.
  options.device.id = options.settings.playerDevice = std::string(32, 'b');
  options.settings.editingMode = true;
  start();
  EXPECT_FALSE(gConfig->pEditingMode);

  options.device.id = options.settings.debugDevice = std::string(32, 'a');
  start();
  EXPECT_EQ(gScenes->sceneName(), scenes::kMainMenu);
  EXPECT_TRUE(gTracer->printing() && gConfig->pEditingMode);
}

TEST_F(Startup, EachStoreHasItsOwnLinksAndAnOemBuildNone) {
  options.settings.iosAppId = "123";
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"apple", "https://apps.apple.com/app/id123"},
      {"android", "https://play.google.com/store/apps/details?id=org.example.pompom"},
      {"amazonunderground", "amzn://apps/android?p=org.example.pompom_amazon.underground"},
      {"OEM", std::nullopt}};
  for (const auto& [platform, link] : cases) {
    options.settings.platform = platform;
    launch();
    EXPECT_EQ(gAppLink, link);
    EXPECT_EQ(gDeveloperLink.has_value(), link.has_value());
  }
}

}  // namespace

namespace {

TEST_F(Startup, RemovesTheDraftsThatAnInterruptedSaveLeftBehindAndNothingElse) {
  ASSERT_TRUE(gFiles->makeFolder(inDocuments("books/memory")));
  // A leftover has a dot, the word draft or download, a hyphen and six letters or digits. The near
  // misses below have five, seven or none, a hyphen among the six, a letter before the dot or no
  // dot.
  const std::string leftOver[] = {".draft-Ab12Cd", "books/memory/.draft-x9Y8z7",
                                  ".download-QwErT0"};
  // Names that only look like a draft's, which the app never makes.
  const std::string others[] = {"notes.txt",      ".draft-short",  ".draft-Ab12Cd7",
                                "a.draft-Ab12Cd", ".draft-Ab-2Cd", "books/memory/draft-x9Y8z7",
                                ".draft-"};
  for (const auto names :
       {std::span<const std::string>(leftOver), std::span<const std::string>(others)}) {
    for (const std::string& name : names) ASSERT_TRUE(gFiles->write(inDocuments(name), "x"));
  }
  launch();
  for (const std::string& name : leftOver) EXPECT_FALSE(gFiles->exists(inDocuments(name))) << name;
  for (const std::string& name : others) EXPECT_TRUE(gFiles->exists(inDocuments(name))) << name;
  EXPECT_EQ(traced("Removed 3 of 3 drafts"), 1);
}

}  // namespace
