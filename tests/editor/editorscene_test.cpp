#include "editor/editorscene.h"

#include "core/booksystem/bookmanager.h"
#include "core/booksystem/config.h"
#include "core/booksystem/soundmanager.h"
#include "core/designarea.h"
#include "core/scenenames.h"
#include "editor/editorwindow.h"
#include "editor/itemswindow.h"
#include "editor/lib/editortext.h"
#include "editor/sequencerwindow.h"
#include "editor/transitionswindow.h"
#include "editor/transwindow.h"
#include "platform/display/stage.h"
#include "platform/widgets/textinput.h"
#include "support/testeditor.h"
#include "util/xmlparser.h"

namespace {

using testing::Contains;
using testing::Each;
using testing::HasSubstr;

/// The editor on a page with a ball.
class Editor : public EditorTest {
 protected:
  /// Where a point of the design area shows.
  static Vec2 onScreen(Vec2 design) { return designOrigin() + design; }

  Image& ball() const { return *image("dot.png"); }
  /// Where an item is taken: away from the anchor marker in its middle, which would move the
  /// anchor instead.
  Vec2 grip() const { return ball().contentBounds().center() + Vec2{20, 20}; }
  static constexpr Vec2 kMove{100, 50};

  void select(const DisplayObject& object) {
    tap(object);
    // Until a button that was pressed has sprung back.
    wait(1200);
    ASSERT_NE(image("anchorpoint"), nullptr) << "nothing was selected";
  }

  /// The transformation window's fields, in the order it makes them.
  std::vector<TextField*> transformationFields() const {
    return all<TextField>(editor().transWindow()->pDisplayGroup);
  }
};

TEST_F(Editor, AnItemDraggedAndSavedIsInItsNewPlaceAfterARestart) {
  openScene({.items = dot("ball")});
  const Vec2 start = grip();

  // A touch on an item that is not selected does not move it, however far it goes, but selects
  // it when it ends over it; the next touch drags it.
  drag(start, start + Vec2{80, 0});
  EXPECT_EQ(image("anchorpoint"), nullptr) << "the touch left the item";
  drag(start, start + Vec2{25, 0});
  EXPECT_THAT(grip(), isNear(start));
  EXPECT_NE(image("anchorpoint"), nullptr);

  drag(start, start + kMove);
  EXPECT_THAT(grip(), isNear(start + kMove));
  toolbar("savebutton");

  const auto saved = savedItem("ball");
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->attribute("left"), "766");
  EXPECT_EQ(saved->attribute("top"), "530");

  restartOn("one");
  EXPECT_THAT(grip(), isNear(start + kMove));
}

TEST_F(Editor, EditsOfOneSceneSurviveSavingAnotherAfterARestart) {
  openBook(scene({.items = dot("ball")}) + scene({.id = "two", .items = dot("box")}));
  const Vec2 start = grip();
  select(ball());
  drag(start, start + Vec2{-60, 0});
  toolbar("savebutton");

  restartOn("two");
  select(*image("dot.png"));
  drag(start, start + Vec2{0, 70});
  toolbar("savebutton");

  EXPECT_EQ(savedItem("ball")->attribute("left"), "606");
  EXPECT_EQ(savedItem("box")->attribute("top"), "550");
}

TEST_F(Editor, AFailedSaveSaysSo) {
  openScene({.items = dot("ball")});
  ASSERT_TRUE(gFiles->write(inDocuments("books"), "a file in the folder's way"));
  toolbar("savebutton");
  EXPECT_THAT(texts(), Contains(HasSubstr("could not be saved")));
}

TEST_F(Editor, ASavedBookThatCannotBeReadIsKeptAsideAndTheAuthorToldWhere) {
  openScene({.items = dot("ball")});
  const Vec2 start = grip();
  select(ball());
  drag(start, start + kMove);
  toolbar("savebutton");
  const Path book = inDocuments("books/test/scenes.xml");
  std::string work = gFiles->read(book).value();
  work.erase(work.rfind("</book>"));
  ASSERT_TRUE(gFiles->write(book, work));

  restartOn("one");
  const Path aside = inDocuments("books/test/damaged-scenes-xml-1");
  EXPECT_EQ(gFiles->read(aside), work);
  EXPECT_THAT(texts(), Contains(HasSubstr("could not be read")));
  EXPECT_THAT(texts(), Contains(HasSubstr(gFiles->locate(aside).value())));
  answer("Ok");
  EXPECT_THAT(texts(), Not(Contains(HasSubstr("could not be read"))));
  EXPECT_THAT(grip(), isNear(start)) << "the book opens as shipped";

  // Saving, twice, touches it not.
  toolbar("savebutton");
  toolbar("savebutton");
  restartOn("one");
  EXPECT_THAT(texts(), Not(Contains(HasSubstr("could not be read"))));
  EXPECT_EQ(gFiles->read(aside), work);
}

TEST_F(Editor, LeavingKeepsTheMainThemeForTheRestOfTheRun) {
  openScene({.items = dot("ball")});
  toolbar("playbuttonscene");
  EXPECT_EQ(gScenes->sceneName(), scenes::kBookScene);
  EXPECT_TRUE(gSoundManager->getHandlerById("maintheme"));
}

TEST_F(Editor, ANewAnchorKeepsTheItemInPlace) {
  // A picture turns and scales about its anchor; a push button places its content by its origin
  // and ignores the anchor, so nothing of it may move either.
  const std::string kItems[] = {
      R"(<item type="image" id="ball" left="500" top="400" width="100" height="60" xscale="1.5" rotation="30"><file>dot.png</file></item>)",
      R"(<item type="button" id="ball" left="500" top="400" width="100" height="60" xscale="1.5" rotation="30"><btnimage>dot.png</btnimage></item>)",
  };
  for (const std::string& item : kItems) {
    SCOPED_TRACE(item);
    openScene({.items = item});
    const Rect before = ball().contentBounds();
    select(ball());
    toolbar("transformationbutton");
    // The anchor grid's top left toggle.
    tap(*images("anchorbutton.png").front());
    EXPECT_THAT(ball().contentBounds().center(), isNear(before.center(), 0.05f));
    toolbar("savebutton");
    EXPECT_EQ(savedItem("ball")->attribute("anchorx"), "0");
    restartOn("one");
    EXPECT_THAT(ball().contentBounds().center(), isNear(before.center(), 0.05f));
    gFiles->remove(inDocuments("books/test/scenes.xml"));
  }
}

TEST_F(Editor, NumericFieldsTakeNonsenseWithoutHarm) {
  openScene({.items = dot("ball", R"(rotation="10")")});
  select(ball());
  toolbar("transformationbutton");
  const Vec2 at = ball().contentBounds().center();
  std::vector<TextField*> fields = transformationFields();
  ASSERT_EQ(fields.size(), 6u);
  for (const std::string nonsense : {"", "-", "+", ".", "inf", "nan", "-nan"}) {
    SCOPED_TRACE(nonsense);
    for (TextField* field : fields)
      typeInto(field->pDisplayGroup.contentBounds().center(), nonsense);
    const Group& item = *ball().parent();
    for (const float value :
         {item.x, item.y, item.xScale, item.yScale, item.rotation, item.alpha}) {
      EXPECT_TRUE(std::isfinite(value));
    }
    EXPECT_THAT(ball().contentBounds().center(), isNear(at));
    EXPECT_GT(item.xScale, 0.9f);
  }
}

TEST_F(Editor, TextTypedBeforeATapOnAnotherItemLandsOnTheFirst) {
  openScene({.items = dot("ball") + dot("box", R"(left="300" top="300")")});
  Image& ballPicture = *images("dot.png").front();
  Image& boxPicture = *images("dot.png").back();
  const Vec2 ballAt = ballPicture.contentBounds().center();
  const Vec2 boxAt = boxPicture.contentBounds().center();
  select(ballPicture);
  toolbar("transformationbutton");
  TextField& x = *transformationFields().front();
  tap(x.pDisplayGroup.contentBounds().center());
  pressKey(Key::End);
  for (int i = 0; i < 4; ++i) pressKey(Key::Backspace);
  type("700");
  select(boxPicture);
  EXPECT_THAT(ballPicture.contentBounds().center(), isNear(ballAt + Vec2{34, 0}));
  EXPECT_THAT(boxPicture.contentBounds().center(), isNear(boxAt));
  EXPECT_EQ(x.text(), "300");
}

TEST_F(Editor, EveryShippedBookSavedUntouchedIsTheSameTreeWithABackup) {
  for (const std::string& bookId : gFiles->list("books/")) {
    const Path shipped = "books/" + bookId + "/scenes.xml";
    if (bookId == "test" || !gFiles->exists(shipped)) continue;
    SCOPED_TRACE(bookId);
    const auto book = XmlParser::loadElement(shipped, "book");
    ASSERT_NE(book, nullptr);
    // The last scene, so that a book whose last scene takes the whole scene opens that too.
    const auto scenes = book->listed("scenes", "scene");
    ASSERT_FALSE(scenes.empty());
    open(bookId + "/" + scenes.back()->attribute("id", ""));
    ASSERT_NE(dynamic_cast<EditorScene*>(gScenes->scene()), nullptr);
    toolbar("savebutton");

    const Path folder = inDocuments("books/" + bookId + "/");
    const auto saved = XmlParser::loadElement(folder + "scenes.xml", "book");
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(XmlParser::toString(*saved), XmlParser::toString(*book));
    EXPECT_EQ(gFiles->list(folder).size(), 2u);
  }
}

TEST_F(Editor, TheItemsWindowListsSelectsLocksAndHides) {
  openScene(
      {.items =
           dot("ball") +
           R"(<item type="group" id="pair" left="300" top="300"><item type="image" id="left" left="250" top="300" width="40" height="40"><file>dot.png</file></item><item type="image" id="right" left="350" top="300" width="40" height="40"><file>dot.png</file></item></item>)"});
  toolbar("itemsbutton");
  // One row each: the layer, the ball, the group and its two children.
  const auto locks = images("lockbutton.png");
  ASSERT_EQ(locks.size(), 5u);
  EXPECT_THAT(texts(), testing::IsSupersetOf({"ball", "pair", "left", "right"}));

  Image& ballPicture = *images("dot.png").front();
  select(ballPicture);
  // Locking the selected item clears the selection, and a tap on it then selects nothing.
  tap(*locks[1]);
  EXPECT_EQ(image("anchorpoint"), nullptr);
  tap(ballPicture);
  EXPECT_EQ(image("anchorpoint"), nullptr);
  // A locked item keeps its visibility; an unlocked group hides with its children.
  const auto eyes = images("visiblebutton.png");
  tap(*eyes[1]);
  EXPECT_EQ(images("dot.png").size(), 3u);
  tap(*eyes[2]);
  EXPECT_EQ(images("dot.png").size(), 1u);
  // A locked group refuses to show again, but its children stay selectable.
  tap(*eyes[2]);
  tap(*locks[2]);
  tap(*eyes[2]);
  EXPECT_EQ(images("dot.png").size(), 3u);
  select(*images("dot.png").back());
}

TEST_F(Editor, TheItemsWindowsRowsFollowTheTreeAndSelectWhatTheyStandFor) {
  openScene(
      {.items =
           dot("ball") +
           R"(<item type="group" id="pair" left="300" top="300"><item type="image" id="left" left="250" top="300" width="40" height="40"><file>dot.png</file></item><item type="image" id="right" left="350" top="300" width="40" height="40"><file>dot.png</file></item></item>)" +
           dot("last", R"(left="900" top="300")")});
  toolbar("itemsbutton");
  // The layer, then each item with a group's children right under it, one row apart.
  const auto locks = images("lockbutton.png");
  ASSERT_EQ(locks.size(), 6u);
  const char* kRows[] = {nullptr, "ball", "pair", "left", "right", "last"};
  for (std::size_t row = 0; row < locks.size(); ++row) {
    const float y = locks[row]->contentBounds().center().y;
    EXPECT_NEAR(y - locks[0]->contentBounds().center().y, 24.f * static_cast<float>(row), 0.01f);
    if (kRows[row]) {
      EXPECT_NEAR(shownText(kRows[row])->contentBounds().center().y, y, 2) << row;
    }
  }
  // A tap on a row's empty part selects its item; a layer's row selects nothing.
  const auto rowAt = [&locks](std::size_t row) {
    return locks[row]->contentBounds().center() - Vec2{80, 0};
  };
  const auto selected = [this] {
    const SceneItem* item = editor().getSelectedItem();
    return item ? item->pId : std::string("none");
  };
  tap(rowAt(4));
  EXPECT_EQ(selected(), "right");
  tap(rowAt(0));
  EXPECT_EQ(selected(), "right");

  // A hidden item is still selected from its row, and its toggle shows it again.
  const auto eyes = images("visiblebutton.png");
  tap(*eyes[5]);
  EXPECT_EQ(images("dot.png").size(), 3u);
  tap(rowAt(5));
  EXPECT_EQ(selected(), "last");
  tap(*eyes[5]);
  EXPECT_EQ(images("dot.png").size(), 4u);

  // The window's own background clears the selection.
  const Rect window = editor().itemsWindow()->pDisplayGroup.contentBounds();
  tap({window.center().x, window.bottom - 8});
  EXPECT_EQ(selected(), "none");
}

TEST_F(Editor, EditingSwitchedOffPlaysAndSavesThePageAndSwitchedOnEditsItWithoutItsActions) {
  openScene({.items = dot("ball", R"x(actions="tap:(playFX,[soundmanager],[a])")x")});
  constexpr char kRefused[] = "Error: Not in editing mode but editing events are active.";
  // How often a tap on the ball plays its sound, and whether it leaves the ball selected.
  const auto tapBall = [this] {
    sounds.clear();
    tap(grip());
    wait(1200);
    return std::pair{played("a.wav"), image("anchorpoint") != nullptr};
  };
  const auto dragBall = [this] {
    const Vec2 before = grip();
    drag(before, before + kMove);
    return grip() - before;
  };

  // On, as the scene opens: the page is live, and a tap both runs the action and selects.
  EXPECT_EQ(tapBall(), std::pair(1, true));
  EXPECT_THAT(dragBall(), isNear(kMove));

  // Off: the book is saved and the selection cleared; a tap only runs the action, and a drag
  // moves nothing.
  editor().toggleEditing();
  EXPECT_EQ(image("anchorpoint"), nullptr);
  ASSERT_NE(savedItem("ball"), nullptr);
  EXPECT_EQ(savedItem("ball")->attribute("left"), "766");
  EXPECT_EQ(tapBall(), std::pair(1, false));
  EXPECT_THAT(dragBall(), isNear(Vec2{0, 0}));
  // Selected from its row, the ball refuses the transformation window's change with a trace.
  toolbar("itemsbutton");
  tap(images("lockbutton.png").at(1)->contentBounds().center() - Vec2{80, 0});
  ASSERT_EQ(editor().getSelectedItem(), editor().getItemById("ball"));
  toolbar("transformationbutton");
  const Vec2 at = grip();
  EXPECT_EQ(traced(kRefused), 0);
  typeInto(transformationFields().front()->pDisplayGroup.contentBounds().center(), "100");
  EXPECT_GE(traced(kRefused), 1);
  EXPECT_THAT(grip(), isNear(at));
  EXPECT_EQ(editor().getItemById("ball")->pItemXML->attribute("left"), "766");

  // On again: the actions stay off, and the selected ball moves.
  editor().toggleEditing();
  EXPECT_EQ(tapBall(), std::pair(0, true));
  EXPECT_THAT(dragBall(), isNear(kMove));
  EXPECT_EQ(editor().getItemById("ball")->pItemXML->attribute("left"), "866");
  // Off once more, the actions come back, each once, and the book is saved again.
  editor().toggleEditing();
  EXPECT_EQ(tapBall(), std::pair(1, false));
  EXPECT_EQ(savedItem("ball")->attribute("left"), "866");
}

TEST_F(Editor, AnItemIsLookedUpInTheLayerNamedOrElseInTheFirstLayerThatHasIt) {
  // The first layer has no id, which must not make it the one asked for when none is named.
  openScene({.items = dot("ball") + dot("first"),
             .moreLayers =
                 R"(<layer id="top">)" + dot("ball", R"(left="200")") + dot("box") + "</layer>"});
  const auto& layers = editor().getLayers();
  ASSERT_EQ(layers.size(), 2u);
  struct Case {
    std::string item, layer;
    /// Which layer's item is found; none for none.
    std::optional<std::size_t> from;
  };
  const Case kCases[] = {
      {"ball", "", 0},       {"ball", "top", 1},   {"box", "", 1},
      {"box", "nolayer", 1}, {"first", "top", {}}, {"nothing", "", {}},
  };
  for (const Case& lookup : kCases) {
    SCOPED_TRACE(lookup.item + " in " + lookup.layer);
    SceneItem* const expected =
        lookup.from ? layers[*lookup.from]->getItemById(lookup.item) : nullptr;
    if (lookup.from) {
      ASSERT_NE(expected, nullptr);
    }
    EXPECT_EQ(editor().getItemById(lookup.item, lookup.layer), expected);
  }
}

TEST_F(Editor, AllSixWindowsShownLieOnTheScreenClearOfEachOtherAndOfTheToolbar) {
  // Narrow, squarish and with side bars at full size; with side bars, wide and squarish in the
  // HD layout, which shows every window by itself.
  const std::pair<int, int> kShapes[] = {{1334, 750},  {1024, 768},  {1560, 720},
                                         {2436, 1125}, {2668, 1500}, {2048, 1536}};
  const std::string kButtons[] = {"itemsbutton",       "transformationbutton", "eventsbutton",
                                  "transitionsbutton", "sequencesbutton",      "textbutton"};
  for (const auto& [width, height] : kShapes) {
    SCOPED_TRACE(testing::Message() << width << " x " << height);
    options.device = {.pixelWidth = width, .pixelHeight = height};
    launch();
    gConfig->pEditingMode = true;
    openScene({.items = dot("ball")});
    const auto windows = all<EditorWindow>();
    ASSERT_EQ(windows.size(), 6u);
    if (!windows.front()->shown()) {
      for (const std::string& button : kButtons) toolbar(button);
    }
    const Rect screen = visibleArea();
    const auto toolbarParts = images("toolbar/");
    ASSERT_GE(toolbarParts.size(), 8u);
    for (std::size_t index = 0; index < windows.size(); ++index) {
      ASSERT_TRUE(windows[index]->shown());
      const Rect box = windows[index]->frame();
      EXPECT_EQ(box.intersected(screen), box) << index;
      for (std::size_t other = 0; other < index; ++other)
        EXPECT_FALSE(box.overlaps(windows[other]->frame())) << index << " and " << other;
      for (const Image* part : toolbarParts)
        EXPECT_FALSE(box.overlaps(part->contentBounds())) << index << " and " << part->fileName();
    }
  }
}

TEST_F(Editor, AnOverlayHidesTheWindowsFieldsAndOnlyTheShownWindowsShowThemAgain) {
  openScene({.items = dot("ball")});
  select(ball());
  toolbar("transformationbutton");
  toolbar("transitionsbutton");
  EditorWindow& transformation = *editor().transWindow();
  EditorWindow& transitions = *find<TransitionsWindow>();
  EditorWindow& sequencer = *editor().getSequencerWindow();
  const auto fieldsShown = [this](EditorWindow& window) {
    std::vector<bool> shown;
    for (const TextField* field : all<TextField>(window.pDisplayGroup))
      shown.push_back(field->pDisplayGroup.visible);
    return shown;
  };
  EXPECT_THAT(fieldsShown(transformation), Each(true));
  EXPECT_THAT(fieldsShown(sequencer), Each(false));

  // The transitions window asks for a new transition's name.
  tap(*image("plusbutton.png"));
  settle();
  ASSERT_EQ(gScenes->overlayName(), scenes::kTextFieldInputOverlay);
  for (EditorWindow* window : {&transformation, &transitions, &sequencer})
    EXPECT_THAT(fieldsShown(*window), Each(false));

  tap(gStage->contentArea().center() - Vec2{0, 250});
  settle();
  ASSERT_EQ(gScenes->overlayName(), "");
  EXPECT_THAT(fieldsShown(transformation), Each(true));
  EXPECT_THAT(fieldsShown(transitions), Each(true));
  EXPECT_THAT(fieldsShown(sequencer), Each(false));
}

TEST_F(Editor, AfterPlayAndTheEditButtonThePageShowsItsEditsWithNothingLockedOrSelected) {
  openScene({.items = dot("ball") + dot("box", R"(left="300" top="300")")});
  const Vec2 start = grip();
  select(ball());
  drag(start, start + kMove);
  toolbar("itemsbutton");
  // The box's lock.
  tap(*images("lockbutton.png").at(2));
  ASSERT_EQ(images("lockbutton_sel.png").size(), 1u);

  toolbar("playbuttonscene");
  ASSERT_EQ(gScenes->sceneName(), scenes::kBookScene);
  tap(*image("editbutton.png"));
  settle();
  ASSERT_EQ(gScenes->sceneName(), scenes::kEditor);
  EXPECT_THAT(grip(), isNear(start + kMove));
  EXPECT_EQ(image("anchorpoint"), nullptr);
  toolbar("itemsbutton");
  EXPECT_TRUE(images("lockbutton_sel.png").empty());
  select(*images("dot.png").back());
}

TEST(EditorText, NamesAreFitForActionStrings) {
  const std::pair<std::string, std::string> kCases[] = {
      {" my ball ", "myball"},
      {"a;b:c,d|e(f)g", "abcdefg"},
      {"Ёжик", "Ёжик"},
      // 15 letters of two bytes each fill 30 bytes; the 16th is left out whole.
      {"ééééééééééééééééé", "ééééééééééééééé"},
      {"abcdefghijklmnopqrstuvwxyz12345é", "abcdefghijklmnopqrstuvwxyz1234"},
  };
  for (const auto& [typed, name] : kCases) EXPECT_EQ(safeName(typed), name) << typed;
}

TEST(EditorText, NumericFieldsKeepTheirLengthAndLoseLettersThatSpoilANumber) {
  const std::tuple<std::string, std::size_t, std::string> kCases[] = {
      {"12345", 4, "1234"}, {"1a2", 4, "12"}, {"inf", 3, ""}, {"nan", 3, ""}, {"-", 3, "-"},
  };
  for (const auto& [typed, limit, kept] : kCases) EXPECT_EQ(numericFieldText(typed, limit), kept);
  for (const std::string nonsense : {"", "-", "+", ".", "inf", "nan", "1e40"}) {
    EXPECT_EQ(fieldNumber(nonsense), std::nullopt) << nonsense;
  }
}

}  // namespace
