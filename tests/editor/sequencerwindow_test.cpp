#include "editor/sequencerwindow.h"

#include "core/booksystem/config.h"
#include "core/designarea.h"
#include "core/scenenames.h"
#include "editor/editorscene.h"
#include "editor/lib/dropdown.h"
#include "platform/scene/scenemanager.h"
#include "platform/widgets/textinput.h"
#include "support/testeditor.h"
#include "util/xmlparser.h"

namespace {

using testing::ElementsAre;

/// The sequencer window, driven by touch and typing alone.
class Sequencer : public EditorTest {
 protected:
  void openSequencer(const std::string& sequences = "") {
    openScene({.items = dot("ball"), .children = sequences});
    showWindow();
  }

  void showWindow() { toolbar("sequencesbutton"); }

  void restart() {
    restartOn();
    showWindow();
  }

  SequencerWindow& window() const { return *find<SequencerWindow>(); }
  /// A point of the window, given from its centre.
  Vec2 at(Vec2 local) const { return window().pDisplayGroup.localToContent(local); }

  void addSequence() { tap(at({-265, 147})); }
  void deleteSequence() { tap(at({-235, 147})); }
  void addTask() { tap(at({-105, 147})); }
  void deleteTask() { tap(at({-75, 147})); }

  /// The shown texts of the window, but for those of its fields, that say exactly this, top
  /// first.
  std::vector<Text*> saying(std::string_view words) const {
    std::vector<Text*> found;
    for (Text* text : all<Text>(window().pDisplayGroup)) {
      if (dynamic_cast<TextInput*>(text->parent()->component())) continue;
      if (text->shown() && text->text() == words) found.push_back(text);
    }
    std::ranges::sort(found, {}, [](const Text* text) { return text->contentBounds().top; });
    return found;
  }
  void tapText(std::string_view words, std::size_t which = 0) {
    const auto found = saying(words);
    ASSERT_GT(found.size(), which) << "nothing says " << words;
    tap(*found[which]);
  }
  /// The delays that the task rows show, top first.
  std::vector<std::string> delays() const {
    std::vector<Text*> found;
    for (Text* text : all<Text>(window().pDisplayGroup)) {
      if (text->shown() && text->style().size == 14) found.push_back(text);
    }
    std::ranges::sort(found, {}, [](const Text* text) { return text->contentBounds().top; });
    std::vector<std::string> shown;
    for (const Text* text : found) shown.push_back(text->text());
    return shown;
  }
  Vec2 taskAt(std::size_t task) const {
    for (Text* text : all<Text>(window().pDisplayGroup)) {
      if (!text->shown() || text->style().size != 14) continue;
      if (task-- == 0) return text->contentBounds().center();
    }
    ADD_FAILURE() << "no task row there";
    return {};
  }
  /// The small plus or minus button under a task's delay.
  void tapTaskButton(std::size_t task, bool plus) {
    const auto buttons = images(plus ? "plusbutton_tap.png" : "minusbutton_tap.png");
    ASSERT_GT(buttons.size(), task);
    tap(*buttons[task]);
  }
  /// Where the task row can be dragged by its handle, at the right edge.
  Vec2 handleOf(std::size_t task) const {
    const Vec2 time = taskAt(task);
    return {at({269, 0}).x, time.y};
  }

  TextField& nameField() const { return *all<TextField>(window().pDisplayGroup).at(0); }
  TextField& loopsField() const { return *all<TextField>(window().pDisplayGroup).at(1); }

  using Driver::typeInto;
  void typeInto(const TextField& field, const std::string& text) {
    typeInto(field.pDisplayGroup.contentBounds().center(), text);
  }
  static Vec2 screenCenter() { return gStage->contentArea().center(); }

  /// In the actions creator: a callback of the sound channels with the sound it plays, and OK.
  void composeSound(const std::string& callback, const std::string& sound) {
    ASSERT_TRUE(creatorIsOpen()) << "the actions creator was not opened";
    answer("soundmanager");
    answer(callback);
    DropDown* list = find<DropDown>();
    ASSERT_NE(list, nullptr);
    choose(*list, sound);
    tap(screenCenter() + Vec2{0, 165});
    settle();
    EXPECT_FALSE(creatorIsOpen());
  }
  XmlNode& sceneXML() const { return *editor().getSceneXML(); }
  std::vector<XmlNode*> sequenceElements() const {
    return sceneXML().listed("sequences", "sequence");
  }
  std::vector<std::string> taskAttributes(std::string_view name) const {
    std::vector<std::string> found;
    for (XmlNode* task : sequenceElements().at(0)->children("task"))
      found.push_back(task->attribute(name, "-"));
    return found;
  }
  /// How many task markers show, and on which task the first does.
  std::optional<std::size_t> markedTask() const {
    std::optional<std::size_t> marked;
    for (Rectangle* bar : all<Rectangle>(window().pDisplayGroup)) {
      if (!bar->shown() || bar->width != 7) continue;
      EXPECT_FALSE(marked) << "two tasks are marked";
      const auto texts = delays();
      for (std::size_t task = 0; task < texts.size(); ++task) {
        const Rect bounds = bar->contentBounds();
        const float y = taskAt(task).y;
        if (bounds.top <= y && y <= bounds.bottom) marked = task;
      }
    }
    return marked;
  }
};

TEST_F(Sequencer, ASequenceMadeReorderedAndSavedPlaysAfterARestart) {
  openSequencer();
  addSequence();
  EXPECT_EQ(saying("untitledSequence").size(), 1u);
  EXPECT_EQ(nameField().text(), "untitledSequence");
  EXPECT_EQ(loopsField().text(), "1");
  addTask();
  addTask();
  EXPECT_THAT(delays(), ElementsAre("pause", "pause"));

  // The second task gets an action, and a delay.
  tapTaskButton(1, true);
  composeSound("playVoiceOff", "a");
  EXPECT_THAT(delays(), ElementsAre("pause", "0"));
  EXPECT_EQ(saying("playVoiceOff(a)").size(), 1u);
  typeInto(taskAt(1), "300");
  EXPECT_THAT(delays(), ElementsAre("pause", "300"));

  // Dragged above the pause, it runs first.
  drag(handleOf(1), handleOf(0) - Vec2{0, 30});
  EXPECT_THAT(delays(), ElementsAre("300", "pause"));
  EXPECT_EQ(markedTask(), 0u);
  tap(*image("toolbar/savebutton.png"));

  const auto book = savedBook();
  ASSERT_NE(book, nullptr);
  const auto saved = book->listed("scenes", "scene").at(0)->listed("sequences", "sequence");
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0]->attribute("id"), "untitledSequence");
  EXPECT_EQ(saved[0]->attribute("loop"), "1");
  const auto tasks = saved[0]->children("task");
  ASSERT_EQ(tasks.size(), 2u);
  EXPECT_EQ(tasks[0]->attribute("actions"), "sequencer:(playVoiceOff,[soundmanager],[a])");
  EXPECT_EQ(tasks[0]->attribute("time"), "300");
  EXPECT_EQ(tasks[1]->attribute("actions"), "pause");

  restart();
  tapText("untitledSequence");
  EXPECT_THAT(delays(), ElementsAre("300", "pause"));

  // A second action; a first tap on it marks it, the next one opens it.
  tapTaskButton(0, true);
  composeSound("playFX", "c");
  tapText("playFX(c, 0, 0)");
  EXPECT_FALSE(creatorIsOpen());
  tapText("playFX(c, 0, 0)");
  composeSound("playFX", "b");
  EXPECT_THAT(taskAttributes("actions"), ElementsAre("sequencer:(playVoiceOff,[soundmanager],[a]);"
                                                     "sequencer:(playFX,[soundmanager],[b|0|0])",
                                                     "pause"));

  tap(*image("playbutton.png"));
  wait(100);
  EXPECT_EQ(played("a.wav"), 1);
  EXPECT_EQ(played("b.wav"), 1);
  // It halts at the pause, and the marker says so.
  EXPECT_EQ(markedTask(), 1u);
}

TEST_F(Sequencer, SequencesAreMadeRenamedAndDeleted) {
  openSequencer(R"xml(<sequences><sequence id="intro" loop="1"><task actions="pause"/></sequence>
      <sequence id="outro" loop="3"><task actions="pause"/></sequence></sequences>)xml");
  deleteSequence();
  EXPECT_THAT(texts(), Contains("No sequence selected"));
  answer("Ok");
  tapText("outro");
  EXPECT_EQ(loopsField().text(), "3");
  tapText("intro");
  EXPECT_EQ(nameField().text(), "intro");

  const std::pair<std::string, std::string> kNames[] = {
      {" my intro;(x) ", "myintrox"},
      {"", "untitled"},
      {"ééééééééééééééééé", "ééééééééééééééé"},
  };
  for (const auto& [typed, kept] : kNames) {
    typeInto(nameField(), typed);
    EXPECT_EQ(nameField().text(), kept);
    EXPECT_EQ(saying(kept).size(), 1u) << kept;
    EXPECT_EQ(sequenceElements().at(0)->attribute("id"), kept);
  }
  // A name being typed is given to its own sequence before a tap chooses another.
  tap(nameField().pDisplayGroup.contentBounds().center());
  pressKey(Key::End);
  type("x");
  EXPECT_EQ(nameField().text(), "ééééééééééééééé") << "a 31st byte is left out";
  for (int i = 0; i < 40; ++i) pressKey(Key::Backspace);
  type("first");
  tapText("outro");
  EXPECT_EQ(sequenceElements().at(0)->attribute("id"), "first");
  EXPECT_EQ(nameField().text(), "outro");
  tapText("first");
  typeInto(nameField(), "ééééééééééééééé");

  // Another sequence's id is refused, and both stay as they were.
  typeInto(nameField(), "outro");
  answer("Ok");
  EXPECT_EQ(nameField().text(), "ééééééééééééééé");
  EXPECT_EQ(sequenceElements().at(0)->attribute("id"), "ééééééééééééééé");
  EXPECT_EQ(sequenceElements().at(1)->attribute("id"), "outro");

  // Deleting both takes the element away; the next sequence makes a new one.
  for (const std::string id : {"ééééééééééééééé", "outro"}) {
    tapText(id);
    deleteSequence();
    answer("Yes");
    EXPECT_TRUE(saying(id).empty());
  }
  EXPECT_EQ(sceneXML().child("sequences"), nullptr);
  for (int i = 0; i < 3; ++i) addSequence();
  const auto made = sequenceElements();
  ASSERT_EQ(made.size(), 3u);
  EXPECT_EQ(made[0]->attribute("id"), "untitledSequence");
  EXPECT_EQ(made[1]->attribute("id"), "untitledSequence1");
  EXPECT_EQ(made[2]->attribute("id"), "untitledSequence2");
  EXPECT_EQ(made[2]->attribute("loop"), "1");
}

TEST_F(Sequencer, APauseGivenActionsKeepsTheDelayThatTheBookKeeps) {
  openSequencer(R"xml(<sequences><sequence id="s"><task actions="pause" time="500"/>
      <task actions="sequencer:(playFX,[soundmanager],[a])"/></sequence></sequences>)xml");
  tapText("s");
  // A task with actions but no delay in the book plays at once, and says so.
  EXPECT_THAT(delays(), ElementsAre("pause", "0"));

  tapTaskButton(0, true);
  composeSound("playVoiceOff", "b");
  EXPECT_THAT(delays(), ElementsAre("500", "0"));
  EXPECT_THAT(taskAttributes("time"), ElementsAre("500", "-"));

  // Its last action deleted, it is a pause again, and keeps its delay for later.
  tapTaskButton(0, false);
  answer("yes");
  EXPECT_THAT(delays(), ElementsAre("pause", "0"));
  EXPECT_THAT(taskAttributes("actions"),
              ElementsAre("pause", "sequencer:(playFX,[soundmanager],[a])"));
  EXPECT_THAT(taskAttributes("time"), ElementsAre("500", "-"));

  // An action left unfinished is dropped, and the pause stays a pause.
  tapTaskButton(0, true);
  leaveCreator();
  EXPECT_THAT(delays(), ElementsAre("pause", "0"));
  EXPECT_THAT(taskAttributes("actions"),
              ElementsAre("pause", "sequencer:(playFX,[soundmanager],[a])"));

  // A pause has no delay to set.
  typeInto(taskAt(0), "20");
  EXPECT_THAT(delays(), ElementsAre("pause", "0"));
  EXPECT_THAT(taskAttributes("time"), ElementsAre("500", "-"));
}

TEST_F(Sequencer, NumericFieldsTakeNonsenseWithoutHarm) {
  openSequencer(R"xml(<sequences><sequence id="s" loop="4">
      <task actions="sequencer:(playFX,[soundmanager],[a])" time="250"/></sequence></sequences>)xml");
  tapText("s");
  // What the delay field is left with, and what the task then waits.
  const std::pair<std::string, std::string> kDelays[] = {
      {"", "0"},    {"40", "40"}, {"-", "40"},         {"+", "40"},     {".", "40"},
      {"inf", "0"}, {"nan", "0"}, {"123456", "12345"}, {"1e3", "1000"},
  };
  for (const auto& [typed, kept] : kDelays) {
    SCOPED_TRACE(typed);
    typeInto(taskAt(0), typed);
    EXPECT_THAT(delays(), ElementsAre(kept));
    EXPECT_EQ(taskAttributes("time").at(0), kept);
  }
  const std::pair<std::string, std::string> kLoops[] = {
      {"-5", "0"}, {"", "1"}, {"-", "1"}, {"inf", "1"}, {"123", "12"}, {"7", "7"},
  };
  for (const auto& [typed, kept] : kLoops) {
    SCOPED_TRACE(typed);
    typeInto(loopsField(), typed);
    EXPECT_EQ(loopsField().text(), kept);
    EXPECT_EQ(sequenceElements().at(0)->attribute("loop"), kept);
  }
}

TEST_F(Sequencer, TasksAreDeletedAndAPlayingSequenceStopsWhenItIsDeleted) {
  openSequencer(R"xml(<sequences><sequence id="s">
      <task actions="sequencer:(playFX,[soundmanager],[a])"/>
      <task actions="sequencer:(playFX,[soundmanager],[b])" time="1000"/>
      <task actions="sequencer:(playFX,[soundmanager],[c])" time="1000"/></sequence>
      <sequence id="t"><task actions="pause"/></sequence></sequences>)xml");
  tapText("s");
  deleteTask();
  EXPECT_THAT(texts(), Contains("No task selected"));
  answer("Ok");
  tap(handleOf(1));
  deleteTask();
  answer("Yes");
  EXPECT_THAT(delays(), ElementsAre("0", "1000"));
  EXPECT_THAT(taskAttributes("actions"), ElementsAre("sequencer:(playFX,[soundmanager],[a])",
                                                     "sequencer:(playFX,[soundmanager],[c])"));

  // The marker steps with the sequence.
  tap(*images("playbutton.png").front());
  wait(100);
  EXPECT_EQ(played("a.wav"), 1);
  EXPECT_EQ(markedTask(), 0u);
  wait(1000);
  EXPECT_EQ(played("c.wav"), 1);
  EXPECT_EQ(markedTask(), 1u);

  // Played again, and another sequence chosen on the way, it goes no further; nor when it is
  // deleted on the way.
  tap(*images("playbutton.png").front());
  wait(100);
  EXPECT_EQ(played("a.wav"), 2);
  tapText("t");
  wait(2000);
  EXPECT_EQ(played("c.wav"), 1);
  tapText("s");
  tap(*images("playbutton.png").front());
  wait(100);
  EXPECT_EQ(played("a.wav"), 3);
  deleteSequence();
  answer("Yes");
  wait(2000);
  EXPECT_EQ(played("c.wav"), 1);
  EXPECT_EQ(played("b.wav"), 0);
  EXPECT_TRUE(delays().empty());
}

TEST_F(Sequencer, OnHighDensityScreensEveryWindowShowsWhole) {
  for (const auto& [width, height] : {std::pair{2668, 1500}, std::pair{2048, 1536}}) {
    SCOPED_TRACE(width);
    options.device = {.pixelWidth = width, .pixelHeight = height};
    launch();
    gConfig->pEditingMode = true;
    openScene({.items = dot("ball")});
    ASSERT_TRUE(find<SequencerWindow>()->shown());
    const Rect screen = visibleArea();
    for (const EditorWindow* window : all<EditorWindow>()) {
      const Rect box = window->pDisplayGroup.contentBounds();
      EXPECT_EQ(box.intersected(screen), box);
    }
  }
}
}  // namespace
