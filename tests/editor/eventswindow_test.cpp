#include "editor/eventswindow.h"

#include "core/booksystem/config.h"
#include "core/booksystem/scenegames/gameitem.h"
#include "core/scenenames.h"
#include "editor/editorscene.h"
#include "editor/lib/dropdown.h"
#include "platform/display/stage.h"
#include "platform/display/text.h"
#include "platform/scene/scenemanager.h"
#include "support/testeditor.h"
#include "util/xmlparser.h"

namespace {

using testing::IsEmpty;

struct QuietGame final : GameItem {
  void startGame(std::optional<int> /*level*/) override {}
};

/// The editor's events window and the actions creator that it opens, driven by touch alone.
class EventsEditor : public EditorTest {
 protected:
  EventsEditor() { EventsEditor::prepareRun(); }

  /// The game that the tests place.
  void prepareRun() override {
    (*gGameModules)["quiet"] = [] { return std::make_unique<QuietGame>(); };
  }

  /// The topmost text of the actions creator that says that.
  Text* inCreator(const std::string& said) const {
    return gScenes->overlay() ? shownText(said, gScenes->overlay()->pDisplayGroup) : nullptr;
  }
  /// Whether the creator's row that shows that is marked as chosen.
  bool chosenInCreator(const std::string& said) const {
    const Text* text = inCreator(said);
    if (!text) return false;
    bool chosen = false;
    for (Rectangle* box : all<Rectangle>(gScenes->overlay()->pDisplayGroup)) {
      if (box->contentBounds().contains(text->contentBounds().center()) && box->height < 30)
        chosen = box->fill.color == kChosen;
    }
    return chosen;
  }
  void tapInCreator(const std::string& said) {
    Text* text = inCreator(said);
    ASSERT_NE(text, nullptr) << said;
    tap(*text);
  }
  /// Chooses the item that the action affects and its callback in the creator, and confirms.
  void compose(const std::string& affected, const std::string& callback) {
    ASSERT_TRUE(creatorIsOpen());
    tapInCreator(affected);
    tapInCreator(callback);
    confirm();
  }
  void confirm() {
    tap(*image("okbutton.png"));
    settle();
    EXPECT_FALSE(creatorIsOpen());
  }
  EventsWindow& window() const { return *find<EventsWindow>(); }
  std::optional<std::string> actionsOf(const std::string& id) const {
    return editor().getItemById(id)->pItemXML->attribute("actions");
  }
  std::optional<std::string> sceneActions() const {
    return editor().getSceneXML()->attribute("actions");
  }

  /// Picks an item by its row in the items window.
  void pick(const std::string& id) {
    toolbar("itemsbutton");
    Text* row = nullptr;
    for (Text* text : all<Text>()) {
      if (text->text() == id && text->shown()) row = text;
    }
    ASSERT_NE(row, nullptr) << id;
    tap(*row);
    toolbar("itemsbutton");
  }

  /// What the window's rows say, from the top down: in its left column (the events), or in its
  /// list of actions.
  static std::vector<Text*> topDown(std::vector<Text*> texts) {
    std::erase_if(texts, [](const Text* text) { return !text->shown() || text->text().empty(); });
    std::ranges::stable_sort(texts, {},
                             [](const Text* text) { return text->contentBounds().center().y; });
    return texts;
  }
  ScrollView& actionList() const { return *all<ScrollView>(window().pDisplayGroup).at(0); }
  std::vector<Text*> windowTexts(bool events) const {
    if (!events) return topDown(all<Text>(actionList().content()));
    // Beside the list, and level with it.
    const Rect list = actionList().pDisplayGroup.contentBounds();
    std::vector<Text*> column = all<Text>(window().pDisplayGroup);
    std::erase_if(column, [&](const Text* text) {
      const Rect bounds = text->contentBounds();
      return bounds.right > list.left || bounds.top < list.top;
    });
    return topDown(column);
  }
  std::vector<std::string> events() const {
    std::vector<std::string> names;
    for (const Text* text : windowTexts(true)) names.push_back(text->text());
    return names;
  }
  /// Each action row as its two lines show it.
  std::vector<std::string> actions() const {
    std::vector<std::string> rows;
    const auto lines = windowTexts(false);
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
      rows.push_back(lines[i]->text() + " " + lines[i + 1]->text());
    }
    return rows;
  }
  Text& eventRow(const std::string& name) const {
    for (Text* text : windowTexts(true)) {
      if (text->text() == name) return *text;
    }
    throw std::invalid_argument("no event row " + name);
  }
  Text& actionRow(std::size_t index) const { return *windowTexts(false).at(2 * index); }

  /// The colour of the row under that text.
  Color rowColour(const Text& text) const {
    const Vec2 at = text.contentBounds().center();
    Color colour = kTransparent;
    for (Rectangle* box : all<Rectangle>(window().pDisplayGroup)) {
      const Rect bounds = box->contentBounds();
      if (bounds.contains(at) && bounds.height() > 10) colour = box->fill.color;
    }
    return colour;
  }

  void tapButton(const std::string& name) {
    tap(*image(name + ".png"));
    step();
  }

  /// The same book, started anew in the editor.
  void restart() {
    restartOn();
    toolbar("eventsbutton");
  }

  static constexpr Color kChosen{0.8f, 0.9f, 1};
  static constexpr Color kMarked{1, 1, 0.7f};
};

TEST_F(EventsEditor, OffersTheEventsThatEachKindOfSourceRaises) {
  openScene(
      {.attributes = R"x(actions="enterScene:(playFX,[soundmanager],[c])")x",
       .items = dot("ball") + R"(<item type="text" id="story"><pages><page/></pages></item>)" +
                R"(<item type="game" id="game" gamemodule="quiet"/>)" +
                R"(<item type="button" id="push" left="200" top="200" width="60" height="60">)" +
                R"(<btnimage>dot.png</btnimage></item>)"});
  toolbar("eventsbutton");
  // With nothing selected, the scene's own.
  EXPECT_THAT(events(), ElementsAre("enterScene"));
  EXPECT_THAT(rowColour(eventRow("enterScene")), isNear(kChosen));
  EXPECT_THAT(actions(), ElementsAre("soundmanager playFX(c)"));

  const std::pair<std::string, std::vector<std::string>> kSources[] = {
      {"ball", {"tap", "onLoad"}},
      {"story", {"tap", "onLoad"}},
      {"game", {"onLoad", "startgame", "gameOK", "gameKO", "gameIterationOK", "gameCompleted"}},
      {"push", {}},
  };
  for (const auto& [id, expected] : kSources) {
    SCOPED_TRACE(id);
    pick(id);
    EXPECT_EQ(events(), expected);
    EXPECT_THAT(actions(), IsEmpty());
    if (!expected.empty()) {
      EXPECT_THAT(rowColour(eventRow(expected[0])), isNear(kChosen));
      EXPECT_THAT(rowColour(eventRow(expected[1])), isNear(kWhite));
    }
  }
  EXPECT_EQ(traced("Selected Item Type has no events associated."), 1);

  // A source without events has nothing to add to, and nothing to delete.
  tapButton("plusbutton");
  EXPECT_EQ(gScenes->overlayName(), "");
  tapButton("minusbutton");
  EXPECT_THAT(texts(), testing::IsSupersetOf({"Ops!", "No action selected"}));
  answer("Ok");
}

TEST_F(EventsEditor, AnActionAddedToATapIsSavedAndPlaysOnATapInThePlayer) {
  openScene({.items = dot("ball") + dot("box", R"(left="300" top="300")")});
  tap(*images("dot.png").front());
  toolbar("eventsbutton");
  ASSERT_THAT(rowColour(eventRow("tap")), isNear(kChosen));
  tapButton("plusbutton");
  // A new action of the item's, for the author to complete.
  ASSERT_TRUE(creatorIsOpen());
  EXPECT_TRUE(chosenInCreator("ball"));
  EXPECT_FALSE(chosenInCreator("hide"));
  // The effect time and the delay as they come.
  compose("box", "hide");

  EXPECT_THAT(actions(), ElementsAre("box hide(0, 0)"));
  // After the item's other attributes.
  EXPECT_THAT(XmlParser::toString(*editor().getItemById("ball")->pItemXML),
              HasSubstr(R"x(height="100" actions="tap:(hide,[box],[0|0])">)x"));
  toolbar("savebutton");
  const auto saved = savedBook();
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->child("scenes")
                ->child("scene")
                ->child("layers")
                ->child("layer")
                ->children("item")[0]
                ->attribute("actions"),
            "tap:(hide,[box],[0|0])");

  restart();
  tap(*images("dot.png").front());
  EXPECT_THAT(actions(), ElementsAre("box hide(0, 0)"));
  toolbar("playbuttonscene");
  ASSERT_EQ(gScenes->sceneName(), scenes::kBookScene);
  ASSERT_TRUE(group("box").shown());
  tap(group("ball"));
  step();
  EXPECT_FALSE(group("box").shown());
}

TEST_F(EventsEditor, EditingAndDeletingKeepEveryOtherActionOfTheItem) {
  // The first action names no item, and so acts on its own; a parameter in the middle is empty.
  openScene({.items = dot("ball", R"x(actions="tap:(show);onLoad:(hide,[box],[0|0]);)x"
                                  R"x(tap:(playFX,[soundmanager],[a||1])")x") +
                      dot("box", R"(left="300" top="300")")});
  tap(*images("dot.png").front());
  toolbar("eventsbutton");
  EXPECT_THAT(actions(), ElementsAre("ball show()", "soundmanager playFX(a, , 1)"));

  // The first tap marks a row, a tap on another moves the mark, and a second one opens it.
  tap(actionRow(0));
  EXPECT_THAT(rowColour(actionRow(0)), isNear(kMarked));
  tap(actionRow(1));
  EXPECT_THAT(rowColour(actionRow(0)), isNear(kWhite));
  EXPECT_THAT(rowColour(actionRow(1)), isNear(kMarked));
  EXPECT_FALSE(creatorIsOpen());
  tap(actionRow(1));
  ASSERT_TRUE(creatorIsOpen());
  EXPECT_TRUE(chosenInCreator("soundmanager"));
  EXPECT_TRUE(chosenInCreator("playFX"));
  tapInCreator("stopFX");
  confirm();

  const std::string kEdited =
      "tap:(show,[ball]);onLoad:(hide,[box],[0|0]);tap:(stopFX,[soundmanager])";
  EXPECT_EQ(actionsOf("ball"), kEdited);
  // What is written reads back as the records that the page now plays.
  const SceneItem& ball = *editor().getItemById("ball");
  const TriggerActions records = editor().getTriggersManager().getItemActions(ball);
  const TriggerActions read = parseActions(nullptr, kEdited);
  ASSERT_EQ(read.size(), records.size());
  for (std::size_t i = 0; i < read.size(); ++i) {
    const auto fields = [](const auto& a) {
      return std::tie(a->event, a->callback, a->affected, a->params);
    };
    EXPECT_EQ(fields(read[i]), fields(records[i]));
  }

  // Deleting asks first; "No" changes nothing.
  tap(actionRow(0));
  tapButton("minusbutton");
  EXPECT_THAT(texts(), testing::IsSupersetOf(
                           {"Delete!", "Are you sure you want to delete the action?", "Yes"}));
  answer("No");
  EXPECT_EQ(actionsOf("ball"), kEdited);
  tapButton("minusbutton");
  answer("Yes");
  EXPECT_EQ(actionsOf("ball"), "onLoad:(hide,[box],[0|0]);tap:(stopFX,[soundmanager])");
  EXPECT_THAT(actions(), ElementsAre("soundmanager stopFX()"));
  // The list was built anew, with no row marked.
  tapButton("minusbutton");
  EXPECT_THAT(texts(), Contains("No action selected"));
  answer("Ok");

  tap(actionRow(0));
  tapButton("minusbutton");
  answer("Yes");
  tap(eventRow("onLoad"));
  EXPECT_THAT(rowColour(eventRow("tap")), isNear(kWhite));
  EXPECT_THAT(actions(), ElementsAre("box hide(0, 0)"));
  tap(actionRow(0));
  tapButton("minusbutton");
  answer("Yes");
  // The last action gone, so is the attribute; and the page no longer plays any of them.
  EXPECT_EQ(actionsOf("ball"), std::nullopt);
  EXPECT_THAT(editor().getTriggersManager().getItemActions(ball), IsEmpty());
}

TEST_F(EventsEditor, ANewActionLeftInTheCreatorLeavesNothingBehind) {
  openScene({.items = dot("ball", R"x(actions="tap:(show)")x")});
  tap(*images("dot.png").front());
  toolbar("eventsbutton");
  tap(eventRow("onLoad"));
  tapButton("plusbutton");
  tapInCreator("show");
  leaveCreator();
  EXPECT_EQ(actionsOf("ball"), "tap:(show)");
  EXPECT_THAT(actions(), IsEmpty());
  EXPECT_EQ(editor().getTriggersManager().getItemActions(*editor().getItemById("ball")).size(), 1u);

  // Confirmed, the new one comes after the book's, whose own id is now written out.
  tapButton("plusbutton");
  compose("ball", "hide");
  EXPECT_EQ(actionsOf("ball"), "tap:(show,[ball]);onLoad:(hide,[ball],[0|0])");
}

TEST_F(EventsEditor, TheSceneKeepsItsOwnActionsWithNothingSelected) {
  openScene({.attributes = R"x(actions="enterScene:(playFX,[soundmanager],[c])")x",
             .items = dot("ball")});
  toolbar("eventsbutton");
  tapButton("plusbutton");
  tapInCreator("soundmanager");
  tapInCreator("playMusic");
  // The sound from its list, the loops as they come.
  choose(*all<DropDown>(gScenes->overlay()->pDisplayGroup).at(0), std::string("a"));
  confirm();
  EXPECT_THAT(actions(), ElementsAre("soundmanager playFX(c)", "soundmanager playMusic(a, -1)"));
  const std::string kBoth =
      "enterScene:(playFX,[soundmanager],[c]);enterScene:(playMusic,[soundmanager],[a|-1])";
  EXPECT_EQ(sceneActions(), kBoth);
  toolbar("savebutton");

  const auto saved = savedBook();
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->child("scenes")->child("scene")->attribute("actions"), kBoth);
  restart();
  sounds.clear();
  toolbar("playbuttonscene");
  EXPECT_EQ(played("c.wav"), 1);
  EXPECT_EQ(played("a.wav"), 1);
}

}  // namespace
