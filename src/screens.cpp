/*
 * Registers the factories of the scenes by name, and offers a list of screens that can each be
 * opened directly. A name passed to openScreen is looked up in kShowcases first and is otherwise
 * split into a book and a scene for the book manager. An entry of that table says what to prepare,
 * which scene to open, and over which screen. The scenes must be defined before a screen is
 * opened. Helpers that need a scene to be there first listen for its entry, and cancel their own
 * ticket once it has come.
 */
#include "screens.h"

#include "core/ads/adcard.h"
#include "core/booksystem/bookmanager.h"
#include "core/booksystem/config.h"
#include "core/booksystem/scenes/bookscene.h"
#include "core/booksystem/scenes/browser.h"
#include "core/booksystem/scenes/loading.h"
#include "core/booksystem/scenes/memory.h"
#include "core/booksystem/scenes/onebyonepuzzle.h"
#include "core/booksystem/scenes/simplebuckets.h"
#include "core/booksystem/usersmanager.h"
#include "core/designarea.h"
#include "core/libs/crossselling/moreappspopup.h"
#include "core/libs/crossselling/singlebannerpopup.h"
#include "core/navigation.h"
#include "core/storelinks.h"
#include "editor/actionscreatoroverlay.h"
#include "editor/editorscene.h"
#include "editor/lib/textfieldinputoverlay.h"
#include "editor/sequencerwindow.h"
#include "platform/display/stage.h"
#include "scenes/activities.h"
#include "scenes/buildinitems.h"
#include "scenes/choosegamelevel.h"
#include "scenes/dressupgame/choosescenario.h"
#include "scenes/dressupgame/dressingroom.h"
#include "scenes/dressupgame/makeuproom.h"
#include "scenes/dressupgame/scenario.h"
#include "scenes/gamecompleted.h"
#include "scenes/gamepopup.h"
#include "scenes/genericpopup.h"
#include "scenes/languagereload.h"
#include "scenes/lib/camerapopup.h"
#include "scenes/lib/chooselanguage.h"
#include "scenes/lib/parentalgate.h"
#include "scenes/licensesplash.h"
#include "scenes/mainmenu.h"
#include "scenes/mbksplash.h"
#include "scenes/memorygame/chooselevelpopup.h"
#include "scenes/memorygame/finishmemorypopup.h"
#include "scenes/memorygame/memory.h"
#include "scenes/paintgame/paint.h"
#include "scenes/parentsarea.h"
#include "scenes/puzzlegame/chooselevelpopup.h"
#include "scenes/puzzlegame/choosepuzzle.h"
#include "scenes/puzzlegame/finishpuzzlepopup.h"
#include "scenes/puzzlegame/puzzle.h"
#include "scenes/puzzlegame/puzzlecreator.h"
#include "scenes/users/avatar.h"
#include "scenes/users/chooseuserlevel.h"
#include "scenes/users/createuser.h"
#include "scenes/users/selectuser.h"
#include "scenes/users/takeavatarpicture.h"
#include "util/localize.h"
#include "util/xmlparser.h"

namespace {

// Gives each scene type a plain function whose address fits SceneType::make. Each call makes a new
// scene, which the caller owns.
template <class T>
std::unique_ptr<Scene> make() {
  return std::make_unique<T>();
}

// A function pointer carries no data, so the kind is a template argument and each kind gets a
// function of its own.
template <MoreAppsKind kind>
std::unique_ptr<Scene> makeMoreApps() {
  return std::make_unique<MoreAppsPopup>(kind);
}

// One row of the tables below. The name is only pointed to, so it has to be a string that lasts,
// such as a literal.
struct SceneType {
  const char* name;
  std::unique_ptr<Scene> (*make)();
};

// Two names may share a type, as the two banner popups do; what differs between them then comes
// with the parameters. The memory game in this table is a class of its own, apart from the
// MemoryScene that books use.
const SceneType kScenes[] = {
    {scenes::kBuildInItems, make<BuildInItems>},
    {scenes::kMakerSplash, make<MbkSplash>},
    {scenes::kTitle, make<LicenseSplash>},
    {scenes::kSelectUser, make<SelectUser>},
    {scenes::kCreateUser, make<CreateUser>},
    {scenes::kChooseUserLevel, make<ChooseUserLevel>},
    {scenes::kTakeAvatarPicture, make<TakeAvatarPicture>},
    {scenes::kMainMenu, make<MainMenu>},
    {scenes::kParentsArea, make<ParentsArea>},
    {scenes::kGenericPopup, make<GenericPopup>},
    {scenes::kCameraPopup, make<CameraPopup>},
    {scenes::kChooseLanguage, make<ChooseLanguage>},
    {scenes::kLanguageReload, make<LanguageReload>},
    {scenes::kActivities, make<Activities>},
    {scenes::kPaint, make<Paint>},
    {scenes::kChooseGameLevel, make<ChooseGameLevel>},
    {scenes::kGameCompleted, make<GameCompleted>},
    {scenes::kLoading, make<Loading>},
    {scenes::kBookScene, make<BookScene>},
    {scenes::kBrowser, make<Browser>},
    {scenes::kGamePopup, make<GamePopup>},
    {scenes::kChoosePuzzle, make<ChoosePuzzle>},
    {scenes::kChooseLevelPopup, make<ChooseLevelPopup>},
    {scenes::kPuzzleCreator, make<PuzzleCreator>},
    {scenes::kPuzzle, make<Puzzle>},
    {scenes::kFinishPuzzlePopup, make<FinishPuzzlePopup>},
    {scenes::kMemoryGame, make<memorygame::Memory>},
    {scenes::kMemoryChooseLevel, make<memorygame::ChooseLevelPopup>},
    {scenes::kFinishMemoryPopup, make<memorygame::FinishMemoryPopup>},
    {scenes::kEditor, make<EditorScene>},
    {scenes::kTextFieldInputOverlay, make<TextFieldInputOverlay>},
    {scenes::kActionsCreatorOverlay, make<ActionsCreatorOverlay>},
    {scenes::kAdCard, make<AdCard>},
    {scenes::kCrossSellingBannerPopup, make<SingleBannerPopup>},
    {scenes::kMarketingBannerPopup, make<SingleBannerPopup>},
    {scenes::kCrossSellingMoreApps, makeMoreApps<MoreAppsKind::Live>},
    {scenes::kMarketingMoreApps, makeMoreApps<MoreAppsKind::Marketing>},
    {scenes::kDressingRoom, make<DressingRoom>},
    {scenes::kMakeUpRoom, make<MakeUpRoom>},
    {scenes::kChooseScenario, make<ChooseScenario>},
    {scenes::kScenario, make<Scenario>},
};

/// The games that take a whole book scene, under their `type`.
const SceneType kWholeScenes[] = {
    {"memory", make<MemoryScene>},
    {"onebyonepuzzle", make<OneByOnePuzzle>},
    {"simplebuckets", make<SimpleBuckets>},
};

/// A way to open a scene by itself, for `--open` and the tools.
struct Showcase {
  /// The scene's name. To show one scene in several ways, add "#" and a word.
  std::string name;
  // Handed to the scene itself or to the overlay, but not to the screen underneath. An entry with
  // `instead` makes no use of it.
  SceneParams params;
  /// For an overlay: the screen that it opens over.
  std::string over;
  /// What to do before the scene or the overlay is opened, and after the scene is.
  Callback before;
  // Called only for an entry without `over`.
  Callback after;
  /// For a scene that only opens another way: that way, in place of going to it.
  Callback instead;
};

/// Only in memory, and only on a device that has no players of its own.
void inventPlayers() {
  // Players who are already there are left alone, and the showcase then shows them instead.
  if (!gUsersManager->pData.empty()) return;
  // These go straight into the map instead of through createNewUser, one for each id below
  // kPhotoAvatar.
  for (int id = 1; id < kPhotoAvatar; ++id)
    gUsersManager->pData[id] = {id, fmt::format("user{}", id), id};
}

/// A banner, an ad and some app icons in the temporary directory, as if they had been fetched,
/// and the maker's list of apps as if it had been read.
const Path kSampleBanner = inTemporary("bannersample.jpg");
// The number of titles is also the number of sample apps. Each app borrows the avatar drawing of
// the same number as its icon, so a new title needs a drawing too.
constexpr const char* kSampleTitles[] = {"Pompom at the Farm", "Pompom's Garden",
                                         "Counting with Pompom", "Pompom Plays Music",
                                         "Pompom's Big Puzzle Box"};

void copyToTemporary(const Path& from, const Path& to) {
  // A source that cannot be read is skipped and a failed write is ignored, so the screen still
  // opens, though without that picture.
  if (const auto bytes = gFiles->read(from)) (void)gFiles->write(to, *bytes);
}

void fetchSampleBanner() {
  copyToTemporary("resource/marketingpopups/samplebanner.jpg", kSampleBanner);
}

/// Nothing answers there, at once.
void loseConnection() { gMarketingURL = "http://127.0.0.1:1/"; }

void fetchSampleApps() {
  std::string list = "<moreapps>";
  // Ids count from 1 and titles from 0: app 2 takes kSampleTitles[1], "Pompom's Garden".
  for (int id = 1; id <= std::ssize(kSampleTitles); ++id) {
    copyToTemporary(avatarDrawing(id), inTemporary(fmt::format("moreapp-{}.png", id)));
    // The title goes into the XML as it stands, so the sample titles must do without characters
    // such as & and <.
    list += fmt::format(
        "<app id=\"{0}\"><appbundleid>org.example.app{0}</appbundleid><title>"
        "<translation lang=\"en\">{1}</translation></title>"
        "<icon active=\"1\">http://127.0.0.1:1/{0}.png</icon></app>",
        id, kSampleTitles[id - 1]);
  }
  // Holding the element through shared_from_this keeps it alive after this function has returned.
  gMoreAppsXML =
      XmlParser::ParseXmlText(list + "</moreapps>")->child("moreapps")->shared_from_this();
}

void showGate() {
  // The gate is attached to the display group of the current scene instead of being opened as an
  // overlay, so a scene has to be there already. That is why it runs as an `after` step.
  auto& gate = gScenes->scene()->pDisplayGroup.attach<ParentalGate>();
  gate.pDisplayGroup.setPosition(designOrigin());
  gate.show({});
}

// Used once the memory game has opened, to show that screen without the overlay on top.
void closeOverlay() { gScenes->hideOverlay(); }

/// The popup over the town with the longest of its notices, which must still fit in any language.
void noticeAtLength() {
  // The listener has to cancel a ticket that exists only after listen has returned. Both sides
  // therefore share an empty one, which is filled by the assignment and reached through the copied
  // pointer. The other helpers that wait do the same.
  const auto waiting = std::make_shared<Ticket>();
  *waiting = gStage->scope().listen(gScenes->entered(), [waiting](const std::string& entered) {
    // Other scenes may be entered first; the listener stays until the main menu comes.
    if (entered != scenes::kMainMenu) return;
    waiting->cancel();
    gScenes->showOverlay(
        scenes::kGenericPopup, kAtOnce,
        GenericPopupParams{.message = _->t("Your jigsaw puzzle has been saved in the photo roll."),
                           .okbuttontext = _->t("Ok")});
  });
  // The listener is in place before this, because the town may be entered before gotoScene
  // returns.
  gScenes->gotoScene(scenes::kMainMenu, kAtOnce);
}

/// Opens a scene of a book in the editor, whatever the build settings say, and with `windows`
/// every tool window.
Callback editScene(std::string bookId, std::string sceneId, bool windows = false) {
  // Nothing is opened yet. The ids are moved into the callback, since it runs long after the table
  // was built and the arguments are gone.
  return [bookId = std::move(bookId), sceneId = std::move(sceneId), windows] {
    if (windows) {
      const auto waiting = std::make_shared<Ticket>();
      *waiting = gStage->scope().listen(gScenes->entered(), [waiting](const std::string& entered) {
        auto* editor = dynamic_cast<EditorScene*>(gScenes->scene());
        // Something else, such as the loading scene, may be entered before the editor. The cast
        // gives null for a scene of another type, and the listener then goes on waiting.
        if (entered != scenes::kEditor || !editor) return;
        waiting->cancel();
        editor->showWindows();
      });
    }
    // Switched on before the book is loaded, and still on after the showcase has opened.
    gConfig->pEditingMode = true;
    gBackTo = {bookId};
    gBookManager->loadBook(bookId);
    gBookManager->gotoScene(sceneId);
  };
}

/// Opens the actions creator over a scene of the memory book in the editor, on an action that the
/// action string gives, as a window of the editor would open it.
Callback composeAction(const std::string& sceneId, std::string actions) {
  // Made without the tool windows, so that the actions creator has only the editor's scene behind
  // it.
  const Callback edit = editScene("memory", sceneId);
  return [edit, actions = std::move(actions)] {
    const auto waiting = std::make_shared<Ticket>();
    *waiting =
        gStage->scope().listen(gScenes->entered(), [waiting, actions](const std::string& entered) {
          auto* editor = dynamic_cast<EditorScene*>(gScenes->scene());
          if (entered != scenes::kEditor || !editor) return;
          waiting->cancel();
          // Parsing needs the editor's scene item, so it has to wait until the editor has been
          // entered. The string must give at least one action, because the first one is taken
          // without a check.
          const TriggerActions parsed = parseActions(&editor->sceneItem(), actions);
          gScenes->showOverlay(
              scenes::kActionsCreatorOverlay, kAtOnce,
              ActionsCreatorParams{
                  .editorScene = editor, .action = parsed.front(), .layers = editor->getLayers()});
        });
    // Comes last, so that the entry of the editor finds the listener already there.
    edit();
  };
}

/// The sequencer window alone, over a scene that has a sequence, with that sequence chosen.
void editSequences() {
  const auto waiting = std::make_shared<Ticket>();
  *waiting = gStage->scope().listen(gScenes->entered(), [waiting](const std::string& entered) {
    auto* editor = dynamic_cast<EditorScene*>(gScenes->scene());
    // An editor without a sequencer window does not end the waiting; the listener tries again at
    // the next entry.
    if (entered != scenes::kEditor || !editor || !editor->getSequencerWindow()) return;
    waiting->cancel();
    editor->getSequencerWindow()->toggleVisibility(true);
    // The name has to be that of a sequence in the scene opened below.
    editor->getSequencerWindow()->selectSequence("flyhome");
  });
  // The `windows` flag is left out here, because it would show the other tool windows as well.
  editScene("memory", "story2")();
}

/// Every tool window, on a page's text item, so that the text window shows what it edits.
void editText() {
  const auto waiting = std::make_shared<Ticket>();
  *waiting = gStage->scope().listen(gScenes->entered(), [waiting](const std::string& entered) {
    auto* editor = dynamic_cast<EditorScene*>(gScenes->scene());
    if (entered != scenes::kEditor || !editor) return;
    waiting->cancel();
    // The windows are shown before the item is selected, so that the selection finds them open.
    editor->showWindows();
    editor->selectItem(editor->getItemById("bubble"));
  });
  editScene("memory", "story2")();
}

/// The dress-up screens that open from the dressing room, as its menu and its model would open
/// them.
DressingRoom* dressingRoom() { return dynamic_cast<DressingRoom*>(gScenes->scene()); }

void openMakeUp() {
  // Does nothing when the current scene is not a dressing room; the two functions below behave the
  // same way.
  if (DressingRoom* room = dressingRoom()) room->openMakeUpRoom();
}

void lendModel() {
  if (DressingRoom* room = dressingRoom()) room->onNextButton();
}

void shareModel() {
  if (DressingRoom* room = dressingRoom()) room->onShareButton();
}

void showScenario(int scenarioId) {
  lendModel();
  // The chooser must be the overlay by the time lendModel returns. If it is not, no scenario is
  // chosen and the screen stays as it is.
  if (auto* chooser = dynamic_cast<ChooseScenario*>(gScenes->overlay())) {
    chooser->chooseScenario(scenarioId);
  }
}

void shareScenario() {
  showScenario(1);
  // Shares only if the choice has already made the scenario the current scene; otherwise the cast
  // gives null and nothing happens.
  if (auto* scenario = dynamic_cast<Scenario*>(gScenes->scene())) scenario->shareScenario();
}

/// The scenes of books are not listed: they are found in the books.
const std::vector<Showcase> kShowcases = {
    {scenes::kActivities},
    {"scenes.activities#maths", BookMenuParams{"maths"}},
    {"scenes.activities#games", BookMenuParams{"games"}},
    {"scenes.activities#music", BookMenuParams{"music"}},
    {"scenes.activities#memory", BookMenuParams{"memory"}},
    {.name = scenes::kChooseGameLevel, .over = "maths/gamescene4"},
    {.name = scenes::kGameCompleted, .over = "maths/gamescene4"},
    {.name = scenes::kGamePopup, .over = "memory/memory"},
    {.name = scenes::kBrowser, .over = "memory/story1"},
    {scenes::kMakerSplash},
    {scenes::kTitle},
    {.name = "scenes.licensesplash#gate", .after = showGate},
    {scenes::kParentsArea},
    {scenes::kSelectUser},
    {.name = "scenes.users.selectuser#players", .before = inventPlayers},
    {scenes::kCreateUser},
    {scenes::kTakeAvatarPicture},
    {.name = scenes::kChooseUserLevel, .over = scenes::kSelectUser},
    {scenes::kGenericPopup, GenericPopupParams{.cancelbuttontext = "No"}, scenes::kMainMenu},
    {.name = std::string(scenes::kGenericPopup) + "#long", .instead = noticeAtLength},
    {.name = scenes::kCameraPopup, .over = scenes::kMainMenu},
    {scenes::kMainMenu},
    {scenes::kPaint},
    {.name = scenes::kCrossSellingBannerPopup,
     .params = SingleBannerParams{.id = "banner1", .image = kSampleBanner},
     .over = scenes::kMainMenu,
     .before = fetchSampleBanner},
    {.name = scenes::kMarketingBannerPopup,
     .params = SingleBannerParams{.image = kSampleBanner},
     .over = scenes::kMainMenu,
     .before = fetchSampleBanner},
    {.name = scenes::kCrossSellingMoreApps, .over = scenes::kMainMenu, .before = fetchSampleApps},
    {.name = scenes::kMarketingMoreApps, .over = scenes::kMainMenu, .before = loseConnection},
    {.name = scenes::kAdCard,
     .params = AdCardParams{.card = kSampleBanner},
     .over = scenes::kMainMenu,
     .before = fetchSampleBanner},
    {scenes::kChooseLanguage, LanguageParams{scenes::kTitle}, scenes::kTitle},
    {scenes::kChoosePuzzle},
    {scenes::kChooseLevelPopup, PuzzleChoiceParams{{kPuzzleCollection, 1}}, scenes::kChoosePuzzle},
    {scenes::kFinishPuzzlePopup, PuzzleFinishParams{{kPuzzleCollection, 2}, 3},
     scenes::kChoosePuzzle},
    // The board, cut from a picture at each piece count.
    {"scenes.puzzlegame.puzzlecreator#4", PuzzleCutParams{{kPuzzleCollection, 1}, 2, 2}},
    {"scenes.puzzlegame.puzzlecreator#9", PuzzleCutParams{{kPuzzleCollection, 2}, 3, 3}},
    {"scenes.puzzlegame.puzzlecreator#16", PuzzleCutParams{{kPuzzleCollection, 3}, 4, 4}},
    {"scenes.puzzlegame.puzzlecreator#24", PuzzleCutParams{{kPuzzleCollection, 1}, 4, 6}},
    {"scenes.puzzlegame.puzzlecreator#35", PuzzleCutParams{{kPuzzleCollection, 2}, 5, 7}},
    {scenes::kMemoryGame},
    {.name = "scenes.memorygame.memory#cards", .after = closeOverlay},
    {.name = scenes::kFinishMemoryPopup, .over = scenes::kMemoryGame},
    {.name = std::string(scenes::kEditor) + "#story", .instead = editScene("memory", "story1")},
    {.name = std::string(scenes::kEditor) + "#memory", .instead = editScene("memory", "memory")},
    {scenes::kTextFieldInputOverlay, TextFieldInputParams{.title = "Transition name"},
     std::string(scenes::kEditor) + "#story"},
    {.name = std::string(scenes::kEditor) + "#windows",
     .instead = editScene("memory", "story1", true)},
    {.name = scenes::kActionsCreatorOverlay,
     .instead = composeAction("story1", "onLoad:(ticker,[cloud1],[-120|1490|3|5|right])")},
    {.name = std::string(scenes::kActionsCreatorOverlay) + "#float",
     .instead = composeAction("story1", "onLoad:(float,[butterfly],[25|45|5|9])")},
    {.name = std::string(scenes::kActionsCreatorOverlay) + "#new",
     .instead = composeAction("story1", "tap:(,[walker])")},
    {.name = std::string(scenes::kEditor) + "#sequences", .instead = editSequences},
    {.name = std::string(scenes::kEditor) + "#text", .instead = editText},
    {scenes::kDressingRoom},
    {.name = "scenes.dressupgame.dressingroom#makeup", .after = openMakeUp},
    {.name = "scenes.dressupgame.dressingroom#scenarios", .after = lendModel},
    {.name = "scenes.dressupgame.dressingroom#share", .after = shareModel},
    {.name = "scenes.dressupgame.dressingroom#scenarioshare", .after = shareScenario},
    {.name = "scenes.dressupgame.dressingroom#scenario1", .after = [] { showScenario(1); }},
    {.name = "scenes.dressupgame.dressingroom#scenario2", .after = [] { showScenario(2); }},
    {.name = "scenes.dressupgame.dressingroom#scenario3", .after = [] { showScenario(3); }},
};

// Opens an entry in one of three ways: by its `instead` callback, by going to its scene, or by
// opening the screen named in `over` and putting the overlay on it once that has been entered. The
// camera popup takes the third way, with the main menu underneath.
void openShowcase(const Showcase& showcase) {
  // The name "scenes.activities#maths" gives "scenes.activities". Without a "#", find returns npos
  // and substr keeps the whole name.
  const std::string scene = showcase.name.substr(0, showcase.name.find('#'));
  // This replaces everything else: the entry's `before`, `after`, `over` and `params` are not
  // looked at.
  if (showcase.instead) return showcase.instead();
  // Runs ahead of both ways below, so that sample files and invented players are there when the
  // scene is created.
  if (showcase.before) showcase.before();
  if (showcase.over.empty()) {
    gScenes->gotoScene(scene, kAtOnce, showcase.params);
    // Follows as soon as gotoScene returns, so the callbacks rely on a visit with kAtOnce having
    // already made the scene the current one.
    if (showcase.after) showcase.after();
    return;
  }
  // The listener runs later, so it captures copies of the entry and of the scene's name as well as
  // the shared ticket.
  const auto waiting = std::make_shared<Ticket>();
  *waiting = gStage->scope().listen(gScenes->entered(), [=](const std::string& entered) {
    // A screen from a book can be preceded by the loading scene, which must not get the overlay.
    // For "maths/gamescene4", loading is passed over and the next scene entered gets it, whatever
    // its name is.
    if (entered == scenes::kLoading) return;
    waiting->cancel();
    gScenes->showOverlay(scene, kAtOnce, showcase.params);
  });
  // The screen underneath may be a showcase itself, as it is for the text field overlay over the
  // editor's "#story", so this can come back into openShowcase. For a name that leads nowhere the
  // listener is dropped, or the overlay would appear over some later, unrelated scene.
  if (!openScreen(showcase.over)) waiting->cancel();
}

}  // namespace

void defineScenes() {
  for (const SceneType& type : kScenes) gScenes->define(type.name, type.make);
  // The type "memory" is registered with the prefix for book scenes in front, which keeps it apart
  // from the names in the first table.
  for (const SceneType& type : kWholeScenes)
    gScenes->define(std::string(scenes::kBookScenePrefix) + type.name, type.make);
}

// Lists the showcases in the order of their table and then the scenes of each book, read from the
// book files without loading the books into the book manager.
std::vector<std::string> screenNames() {
  std::vector<std::string> names;
  for (const Showcase& showcase : kShowcases) names.push_back(showcase.name);
  for (const std::string& bookId : gFiles->list("books/")) {
    const Path file = "books/" + bookId + "/" + BookManager::kFileName;
    const auto book = gFiles->exists(file) ? XmlParser::loadElement(file, "book") : nullptr;
    // A folder without a book file, or with one that has no book element to load, adds no names.
    if (!book) continue;
    for (const XmlNode* scene : book->listed("scenes", "scene")) {
      // Joined as "memory/story1", the form that openScreen takes apart again.
      names.push_back(bookId + "/" + scene->attribute("id", ""));
    }
  }
  return names;
}

bool openScreen(const std::string& name) {
  // The whole name must match, including "#" and the word after it. For a showcase, true means
  // that the entry was found, not that its screen has already appeared.
  if (const auto found = std::ranges::find(kShowcases, name, &Showcase::name);
      found != kShowcases.end()) {
    openShowcase(*found);
    return true;
  }
  const std::size_t slash = name.find('/');
  // A name that is neither a showcase nor has a slash opens nothing.
  if (slash == std::string::npos) return false;
  // Split at the first slash: "maths/gamescene4" gives the book "maths" and the scene
  // "gamescene4". A scene's id could contain a slash, but a book's id could not.
  const std::string sceneId = name.substr(slash + 1);
  // The book is noted as the one to go back to before it is loaded, as editScene does too.
  gBackTo = {name.substr(0, slash)};
  gBookManager->loadBook(gBackTo.bookId);
  gBookManager->gotoScene(sceneId);
  // The visit has been requested by now; the result only tells whether the book has such a scene.
  // openShowcase needs it to know if waiting for an entry makes sense.
  return gBookManager->getSceneById(sceneId) != nullptr;
}
