/*
 * Edits the scene's trigger sequences: one list picks a sequence, the other shows its tasks with
 * their delays and actions. Changes go to the sequencer's records and to the XML elements that
 * these hold, and the rows are then updated or rebuilt. The selection is a sequence id and a task
 * index, looked up afresh by currentSequence and currentTask, which give null once it no longer
 * fits. Actions are edited in a separate creator, and three methods around saving tidy the task,
 * write its element and redraw. A dragged row moves freely until its release, when the new order
 * is read from the rows' heights.
 */
#include "editor/sequencerwindow.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>

#include "core/booksystem/triggersmanager.h"
#include "core/scenenames.h"
#include "editor/editorscene.h"
#include "editor/lib/editortext.h"
#include "platform/input/touchtracker.h"
#include "platform/scene/scenemanager.h"
#include "platform/widgets/alert.h"
#include "platform/widgets/pushbutton.h"
#include "util/globalfunctions.h"
#include "util/xmlnode.h"

namespace {

constexpr Vec2 kBackgroundSize{575, 333};
constexpr Vec2 kDefaultSpot{370, 441};

using EditorStyle::kCaption;
using EditorStyle::kChosen;
using EditorStyle::kInk;
using EditorStyle::kMarked;
constexpr Color kDragged = kMarked;
constexpr float kDraggedAlpha = 0.7f;
constexpr Color kLightLine = EditorStyle::kRowLine;
constexpr Color kDarkLine{0.3f, 0.3f, 0.3f};
constexpr Color kTimeBox{0.88f, 0.89f, 0.91f};
constexpr Color kMarker{0.86f, 0.1f, 0.1f};
constexpr char kBold[] = "Andika Bold";

// The sequence list, in the window's coordinates, and its rows.
constexpr Rect kSequencesArea = Rect::at({-275, -127}, {152, 258});
constexpr float kSequenceRowHeight = 20;
constexpr float kPlaySize = 15;

// The task list, and its rows: 40 high for a pause, 40 for each action otherwise.
constexpr Rect kTasksArea = Rect::at({-115, -100}, {391, 231});
constexpr float kTaskWidth = kTasksArea.width();
constexpr float kActionHeight = 40;
constexpr float kMarkerWidth = 7;
constexpr Rect kTimeArea = Rect::at({10, 2}, {54, 25});
constexpr Vec2 kSmallButton{12, 11};
/// Between the time box with its buttons and the actions.
constexpr float kSeparatorX = kTaskWidth / 2 - 113;
constexpr float kHandleWidth = 14;
/// How far below the list's top a dragged row may go before the list follows it.
constexpr float kDragReach = 170;

constexpr std::size_t kMaxNameBytes = 30;
constexpr std::size_t kMaxLoopChars = 2;
constexpr std::size_t kMaxTimeChars = 5;

constexpr char kPause[] = "pause";
constexpr char kNewSequence[] = "untitledSequence";
constexpr char kUnnamed[] = "untitled";

// A pause shows the word instead of its delay, though pTime may still hold one.
std::string timeText(const SequenceTask& task) {
  return task.pIsPause ? kPause : numberText(task.pTime);
}

/// The two lines of an action row: whom it acts on, and what it does with which values.
std::string affectedText(const TriggerAction& action) {
  return fmt::format("{}", fmt::join(action.affected, ","));
}

// The callback "move" with the values 5 and 10 reads "move(5, 10)"; without values the brackets
// are left out.
std::string callbackText(const TriggerAction& action) {
  if (action.params.empty()) return action.callback;
  return fmt::format("{}({})", action.callback, fmt::join(action.params, ", "));
}

// The height is that of one line: size 12 gives 15, which fits the 16 between the middles of an
// action row's two lines, at 12 and 28.
TextStyle oneLine(float size, float width, Color color = kInk, Align align = Align::Left,
                  const std::string& font = {}) {
  // Lines that do not fit are left out rather than spill over the row below.
  return {.font = font,
          .size = size,
          .color = color,
          .align = align,
          .width = width,
          .height = size * 1.25f};
}

}  // namespace

SequencerWindow::SequencerWindow(EditorScene& editorScene)
    : EditorWindow(editorScene),
      pTriggersManager(editorScene.getTriggersManager()),
      pSequencer(pTriggersManager.pSequencer) {}

void SequencerWindow::build() {
  placeAt(kDefaultSpot);
  addBackground("resource/editor/sequencerwindowbg.png", kBackgroundSize);
  // The signal does no more here than move the red marker; the playing itself is the sequencer's
  // work.
  pScope.listen(pSequencer.nextSequenceTask(),
                [this](const TriggerSequence& sequence, std::size_t index) {
                  onNextSequence(sequence, index);
                });

  const auto caption = [this](const std::string& text, Vec2 at, Align align = Align::Left) {
    addCaption(text, at, EditorStyle::kCaptionSize, align);
  };
  caption("name", {-112, -114});
  caption("loops", {231, -114}, Align::Right);
  caption("sequence", {-220, 147});
  caption("task", {-60, 147});
  caption("delays in ms; drag a task by its grey edge", {kTasksArea.right, 147}, Align::Right);

  pSequenceNameTextField =
      &addField({.size = {155, 16}, .center = {27, -114}, .fontSize = 11, .color = kInk});
  pScope.listen(pSequenceNameTextField->edits(),
                [this](EditPhase phase) { onChangeSequenceName(phase); });
  pLoopsTextField = &addField({.size = {30, 16},
                               .center = {250, -114},
                               .fontSize = 11,
                               .align = Align::Right,
                               .color = kInk});
  pScope.listen(pLoopsTextField->edits(),
                [this](EditPhase phase) { onChangeSequenceLoops(phase); });

  const auto button = [this](bool plus, float x, auto action) {
    const std::string name = plus ? "plusbutton" : "minusbutton";
    auto& made = pDisplayGroup.attach<PushButton>(
        PushButtonOptions{.size = {22, 22},
                          .center = {x, 147},
                          .picture = Path("resource/editor/" + name + ".png"),
                          .pressedPicture = Path("resource/editor/" + name + "_tap.png")});
    pScope.listen(made.clicks(), action);
    made.pDisplayGroup.onTap(pScope, [] {});
  };
  button(true, -265, [this] { onAddSequence(); });
  button(false, -235, [this] { onDeleteCurrentSequence(); });
  button(true, -105, [this] { onAddTask(); });
  button(false, -75, [this] { onDeleteCurrentTask(); });

  pSequencesListSV = &pDisplayGroup.attach<ScrollView>(ScrollViewOptions{.area = kSequencesArea});
  pTasksListSV = &pDisplayGroup.attach<ScrollView>(ScrollViewOptions{.area = kTasksArea});
  // This fills the sequence list alone. The task list gets its rows from selectSequence.
  updateSequencesList();
}

// The id is looked up at each call instead of keeping a pointer, since a sequence may be renamed
// or erased in between. Null when nothing is chosen or the id is gone.
TriggerSequence* SequencerWindow::currentSequence() const {
  if (!pCurrentSequence) return nullptr;
  const auto found = pSequencer.pSequences.find(*pCurrentSequence);
  return found == pSequencer.pSequences.end() ? nullptr : found->second.get();
}

// The result points into the pTasks vector, so adding, erasing or reordering tasks makes it
// invalid; fetch it again after such a change. With three tasks an index of 3 gives null.
SequenceTask* SequencerWindow::currentTask() const {
  TriggerSequence* sequence = currentSequence();
  if (!sequence || !pCurrentTaskIndex || *pCurrentTaskIndex >= sequence->pTasks.size()) {
    return nullptr;
  }
  return &sequence->pTasks[*pCurrentTaskIndex];
}

// Reaches beyond the chosen sequence: the tweens and sequences are stopped as a whole, so
// selecting or renaming one sequence ends the playing of the others too.
void SequencerWindow::stopEverything() {
  gTweens->cancelAll();
  pSequencer.stopAllSequences();
}

// Sequences.

void SequencerWindow::onAddSequence() {
  // An empty sequence is not read back from the book, but its element is there, and two
  // elements must not share an id.
  std::set<std::string> taken;
  for (const auto& [id, sequence] : pSequencer.pSequences) taken.insert(id);
  if (pSequencer.pSequencesXML) {
    for (const XmlNode* element : pSequencer.pSequencesXML->children("sequence"))
      taken.insert(element->attribute("id", ""));
  }
  const std::string id = getValidKey(taken, kNewSequence);

  auto element = XmlNode::newNode("sequence");
  element->addProperty("id", id);
  element->addProperty("loop", 1);
  // The parent element is made when the first sequence needs it. Without a scene element the
  // method ends before the map is touched, so no sequence is listed that has no element.
  if (!pSequencer.pSequencesXML) {
    XmlNode* scene = pEditorScene.getSceneXML();
    if (!scene) return;
    pSequencer.pSequencesXML = scene->addChild(XmlNode::newNode("sequences")).shared_from_this();
  }
  auto sequence = std::make_shared<TriggerSequence>();
  // shared_from_this makes the record a co-owner of the element that now sits in the tree, so
  // later edits can reach it through XML.
  sequence->XML = pSequencer.pSequencesXML->addChild(std::move(element)).shared_from_this();
  pSequencer.pSequences[id] = std::move(sequence);
  updateSequencesList();
  // The row has to exist by now, since selectSequence takes just those ids that it finds among the
  // rows.
  selectSequence(id);
}

void SequencerWindow::onDeleteCurrentSequence() {
  if (!pCurrentSequence) return alert("Ops!", "No sequence selected");
  // The answer comes later, so deleteCurrentSequence looks at the selection again. Buttons count
  // from 0: 0 is "Yes", while "No" or an empty answer leaves the sequence alone.
  showAlert({.title = "Delete?",
             .message = "Are you sure you want to delete sequence " + *pCurrentSequence,
             .buttons = {"Yes", "No"}},
            pScope, [this](std::optional<int> answer) {
              if (answer == 0) deleteCurrentSequence();
            });
}

void SequencerWindow::deleteCurrentSequence() {
  if (!pCurrentSequence) return;
  // Takes the id and clears the selection in one step, so that currentSequence gives null from
  // here on and the rebuilt list marks no row.
  const std::string id = *std::exchange(pCurrentSequence, std::nullopt);
  pCurrentTaskIndex.reset();
  const auto found = pSequencer.pSequences.find(id);
  if (found != pSequencer.pSequences.end()) {
    // Stopping goes by id, so it comes while the sequence is still in the map.
    pSequencer.stopSequence(id);
    XmlNode* sequences = pSequencer.pSequencesXML.get();
    if (sequences && found->second->XML) sequences->removeChild(*found->second->XML);
    pSequencer.pSequences.erase(found);
    // The next sequence made then makes a fresh element. One that still holds a sequence
    // which was never read, having no tasks, stays.
    if (pSequencer.pSequences.empty() && sequences && sequences->numChildren() == 0) {
      if (XmlNode* scene = pEditorScene.getSceneXML()) scene->removeChild(*sequences);
      pSequencer.pSequencesXML.reset();
    }
  }
  updateSequencesList();
  // updateTasksList returns early when no sequence is chosen, so the old task rows have to be
  // cleared here by hand.
  pTasksListButtons.clear();
  pTasksListSV->content().removeChildren();
}

void SequencerWindow::onChangeSequenceName(EditPhase phase) {
  if (!pCurrentSequence) return;
  TextField& field = *pSequenceNameTextField;
  if (phase == EditPhase::Editing) {
    // Blanks, and the characters that separate actions and their parts, would cut the id in two
    // or add actions wherever it is played.
    const std::string kept = safeName(field.text(), kMaxNameBytes);
    // The field is written back just when cleaning changed something, so ordinary typing is left
    // alone.
    if (kept != field.text()) field.setText(kept);
  } else if (phase == EditPhase::Ended || phase == EditPhase::Submitted) {
    renameCurrentSequence(safeName(field.text(), kMaxNameBytes));
  }
}

// Needs a chosen sequence, as the id is read without a check; onChangeSequenceName makes sure of
// that. An unchanged name takes the same path and still stops the playing.
void SequencerWindow::renameCurrentSequence(std::string name) {
  const std::string old = *pCurrentSequence;
  const auto found = pSequencer.pSequences.find(old);
  if (found == pSequencer.pSequences.end()) return;
  // The replacement name is checked like a typed one: if another sequence is already called
  // "untitled", the rename is refused and the old name returns to the field.
  if (name.empty()) name = kUnnamed;
  if (name != old && pSequencer.pSequences.contains(name)) {
    pSequenceNameTextField->setText(old);
    return alert("Ops!", "There is already a sequence named " + name);
  }
  pSequenceNameTextField->setText(name);
  // A map key cannot be changed in place, so the entry is erased and added again. This copy of the
  // shared pointer keeps the sequence alive in between, when the iterator is no longer valid.
  auto sequence = found->second;
  pSequencer.pSequences.erase(found);
  pSequencer.pSequences[name] = sequence;
  pCurrentSequence = name;
  // The element takes the new id along with the map key; otherwise the book would still hold the
  // old name.
  if (sequence->XML) sequence->XML->addProperty("id", name);
  // The row keeps its place and the task rows stay, so that the tap which ended the edit still
  // finds what it was aimed at.
  for (SequenceRow& row : pSequencesButtons) {
    if (row.name != old) continue;
    row.name = name;
    if (row.label) row.label->setText(name);
  }
  stopEverything();
  markSequenceRows(name);
}

void SequencerWindow::onChangeSequenceLoops(EditPhase phase) {
  TriggerSequence* sequence = currentSequence();
  if (!sequence) return;
  TextField& field = *pLoopsTextField;
  if (phase == EditPhase::Editing) {
    std::string kept = numericFieldText(field.text(), kMaxLoopChars);
    // "-5" turns into "0" at once, whereas a lone "-" is no number yet and stays until the edit
    // ends.
    if (const auto number = fieldNumber(kept); number && *number < 0) kept = "0";
    if (kept != field.text()) field.setText(kept);
    return;
  }
  if (phase != EditPhase::Ended && phase != EditPhase::Submitted) return;
  // Text that holds no number counts once, as the book reader counts it; the field and the book
  // then say so.
  const auto number = fieldNumber(field.text());
  // "12" gives 12 and "0" gives 0, while an emptied field or a lone "-" gives 1.
  const int loops = number ? std::max(static_cast<int>(*number), 0) : 1;
  sequence->pLoops = loops;
  if (!number) field.setText(std::to_string(loops));
  if (sequence->XML) sequence->XML->addProperty("loop", field.text());
}

void SequencerWindow::updateSequencesList() {
  // The rows keep their order, and new sequences come last.
  std::vector<std::string> order;
  // The old rows supply the order, which need not be that of the map. With rows b, a and a map
  // that also holds c, the result is b, a, c; an erased sequence drops out.
  for (const SequenceRow& row : pSequencesButtons) {
    if (pSequencer.pSequences.contains(row.name)) order.push_back(row.name);
  }
  for (const auto& [id, sequence] : pSequencer.pSequences) {
    if (std::ranges::find(order, id) == order.end()) order.push_back(id);
  }
  pSequencesListSV->content().removeChildren();
  // The rows refer to shapes that were just taken off the list, so they go together with them.
  pSequencesButtons.clear();
  float y = 0;
  for (const std::string& id : order) {
    createSequenceRow(id, y);
    y += kSequenceRowHeight;
  }
  const float kept = pSequencesListSV->position();
  // Positions fall as the list scrolls down, so endPosition is the lower bound. After a deletion
  // the kept position may lie beyond the end of the shorter list, and the clamp brings it back.
  pSequencesListSV->scrollTo(
      std::clamp(kept, pSequencesListSV->endPosition(), pSequencesListSV->startPosition()));
}

void SequencerWindow::createSequenceRow(const std::string& id, float y) {
  Group& list = pSequencesListSV->content();
  const float width = kSequencesArea.width();
  const std::size_t index = pSequencesButtons.size();
  // The row's id changes with a rename, so the row is looked up at the tap.
  const auto nameOf = [this, index] {
    // An index past the last row gives an empty name instead of reading outside the vector.
    return index < pSequencesButtons.size() ? pSequencesButtons[index].name : std::string();
  };
  auto& box = list.add<Rectangle>(Rect::at({0, y}, {width, kSequenceRowHeight}), kWhite);
  box.onTap(pScope, [this, nameOf] { selectSequence(nameOf()); });
  auto& name = list.add<Text>(id, oneLine(11, width - kPlaySize - 12));
  name.anchor = {0, 0.5f};
  name.setPosition({5, y + kSequenceRowHeight / 2});
  list.add<Rectangle>(Rect{0, y + kSequenceRowHeight - 2, width, y + kSequenceRowHeight},
                      kLightLine);
  auto& play = list.attach<PushButton>(
      PushButtonOptions{.size = {kPlaySize, kPlaySize},
                        .center = {width - kPlaySize / 2 - 3, y + kSequenceRowHeight / 2 - 1},
                        .picture = Path("resource/editor/playbutton.png"),
                        .pressedPicture = Path("resource/editor/playbutton_tap.png")});
  pScope.listen(play.clicks(), [this, nameOf] { playSequence(nameOf()); });
  play.pDisplayGroup.onTap(pScope, [] {});
  pSequencesButtons.push_back({id, &box, &name});
  // Gives the selected row its colour back after a rebuild. An empty selection equals no id.
  if (pCurrentSequence == id) box.fill = kChosen;
}

void SequencerWindow::markSequenceRows(const std::string& id) {
  for (SequenceRow& row : pSequencesButtons) {
    if (row.pRect) row.pRect->fill = row.name == id ? kChosen : kWhite;
  }
}

// Playing stops first, even when the id turns out to be unknown. Choosing a sequence also rebuilds
// the task rows, and with that the selected task is dropped.
void SequencerWindow::selectSequence(const std::string& id) {
  stopEverything();
  if (pSequencesButtons.empty()) return;
  if (std::ranges::find(pSequencesButtons, id, &SequenceRow::name) != pSequencesButtons.end()) {
    pCurrentSequence = id;
    markSequenceRows(id);
  }
  TriggerSequence* sequence = currentSequence();
  // An id without a row leaves the former selection in place; this check then keeps the fields and
  // the task rows from being refilled for the wrong sequence.
  if (!sequence || pCurrentSequence != id) return;
  pLoopsTextField->setText(std::to_string(sequence->pLoops));
  pSequenceNameTextField->setText(id);
  updateTasksList();
}

void SequencerWindow::playSequence(const std::string& id) {
  // Selecting comes first: it stops what is running, and it builds the task rows on which
  // onNextSequence moves the marker. After playSequence it would stop the sequence just started.
  selectSequence(id);
  pSequencer.playSequence(id);
}

// The sequence is recognised by its address, not its id, as a rename keeps the same object. An
// index past the last row is ignored, and the marker stays where it was.
void SequencerWindow::onNextSequence(const TriggerSequence& sequence, std::size_t index) {
  // Another sequence of the scene may be running too; its place means nothing here.
  if (&sequence != currentSequence() || index >= pTasksListButtons.size()) return;
  for (TaskRow& row : pTasksListButtons) {
    if (row.pSeqIndex) row.pSeqIndex->visible = row.pId == index;
  }
}

// Tasks.

void SequencerWindow::onAddTask() {
  TriggerSequence* sequence = currentSequence();
  if (!sequence) return alert("Ops!", "No sequence selected");
  auto element = XmlNode::newNode("task");
  element->addProperty("actions", kPause);
  // A new task has no actions and so starts as a pause; onAddAction turns it into one that acts.
  SequenceTask task{.pIsPause = true};
  if (sequence->XML) task.XML = sequence->XML->addChild(std::move(element)).shared_from_this();
  sequence->pTasks.push_back(std::move(task));
  updateTasksList();
  // The new row is the last one, and the end position has to be asked for after the rows are
  // rebuilt.
  pTasksListSV->scrollTo(pTasksListSV->endPosition());
}

void SequencerWindow::onDeleteCurrentTask() {
  if (!currentTask()) return alert("Ops!", "No task selected");
  showAlert({.title = "Delete?",
             .message = "Are you sure you want to delete this task?",
             .buttons = {"Yes", "No"}},
            pScope, [this](std::optional<int> answer) {
              if (answer == 0) deleteCurrentTask();
            });
}

void SequencerWindow::deleteCurrentTask() {
  TriggerSequence* sequence = currentSequence();
  SequenceTask* task = currentTask();
  if (!sequence || !task) return;
  // The element is removed while the task pointer is still good; the erase below makes it invalid.
  if (sequence->XML && task->XML) sequence->XML->removeChild(*task->XML);
  sequence->pTasks.erase(sequence->pTasks.begin() +
                         static_cast<std::ptrdiff_t>(*pCurrentTaskIndex));
  // The old position could lie past the end of the shortened list, so it returns to the first
  // task, where the rebuilt rows then show the marker.
  sequence->pIndex = 0;
  updateTasksList();
  pTasksListSV->scrollTo(pTasksListSV->startPosition());
}

void SequencerWindow::updateTasksList() {
  TriggerSequence* sequence = currentSequence();
  if (!sequence) return;
  // The rebuild drops the selected task, so a caller that wants to keep it has to note the index
  // and select it again, as beforeSavingActions does.
  pCurrentTaskIndex.reset();
  pTasksListButtons.clear();
  pTasksListSV->content().removeChildren();
  float y = 0;
  for (std::size_t index = 0; index < sequence->pTasks.size(); ++index) {
    // Each call returns the bottom of its row, which is the top of the next. A pause, a task with
    // three actions and another pause start at 0, 40 and 160, and end at 200.
    y = createTaskButton(index, y);
  }
  const float kept = pTasksListSV->position();
  pTasksListSV->scrollTo(
      std::clamp(kept, pTasksListSV->endPosition(), pTasksListSV->startPosition()));
}

// Needs a chosen sequence and a valid index, which updateTasksList provides; neither is checked
// here.
float SequencerWindow::createTaskButton(std::size_t index, float y) {
  const TriggerSequence& sequence = *currentSequence();
  const SequenceTask& task = sequence.pTasks[index];
  const std::size_t actions = task.pIsPause ? 0 : task.pActions.size();
  const float height = kActionHeight * static_cast<float>(std::max<std::size_t>(actions, 1));

  auto& group = pTasksListSV->content().add<Group>();
  group.setPosition({0, y});
  // The rows are cleared and then added in task order, so a row's place in the vector equals its
  // pId. The handlers rely on this when they use one index for both the rows and the tasks.
  TaskRow& row = pTasksListButtons.emplace_back(TaskRow{.pId = index, .group = &group});

  auto& box = group.add<Rectangle>(Rect{0, 0, kTaskWidth, height}, kWhite);
  box.onTap(pScope, [this, index] { selectTask(index); });
  row.pRect = &box;

  auto& timeBox = group.add<Rectangle>(kTimeArea, kTimeBox);
  auto& time = group.add<Text>(timeText(task),
                               oneLine(14, kTimeArea.width() - 6, kInk, Align::Right, kBold));
  time.setPosition(kTimeArea.center());
  row.pTimeText = &time;
  timeBox.onTap(pScope, [this, index] {
    // The selectTask that follows recolours rows without rebuilding them, so the field opened here
    // survives it.
    editTaskTime(index);
    selectTask(index);
  });

  const auto button = [&](bool plus, float x, auto action) {
    // Drawn the other way round from the window's own buttons, so that these small ones show.
    const std::string name = plus ? "plusbutton" : "minusbutton";
    auto& made = group.attach<PushButton>(
        PushButtonOptions{.size = kSmallButton,
                          .center = {x, kTimeArea.bottom + 7},
                          .picture = Path("resource/editor/" + name + "_tap.png"),
                          .pressedPicture = Path("resource/editor/" + name + ".png")});
    pScope.listen(made.clicks(), action);
    made.pDisplayGroup.onTap(pScope, [] {});
  };
  // The time box ends at 27. Centred 7 below it and 11 high, the buttons reach from 28.5 to 39.5
  // and so fit into the shortest row, which is 40 high.
  button(true, kTimeArea.left + 8, [this, index] { onAddAction(index); });
  button(false, kTimeArea.left + 26, [this, index] { onDeleteSelectedAction(index); });

  group.add<Rectangle>(Rect{kSeparatorX - 0.5f, 0, kSeparatorX + 0.5f, height}, kDarkLine);
  if (!task.pIsPause) {
    for (std::size_t action = 0; action < task.pActions.size(); ++action) {
      createActionButton(row, action, kActionHeight * static_cast<float>(action));
    }
  }

  auto& handle =
      group.add<Rectangle>(Rect{kTaskWidth - kHandleWidth, 0, kTaskWidth, height}, kLightLine);
  // Press, move and release share one handler, which tells them apart by the touch itself.
  trackTouches(pScope, handle,
               {.onPress = [this, index](const Touch& touch) { onDragTask(touch, index); },
                .onMove = [this, index](const Touch& touch) { onDragTask(touch, index); },
                .onRelease = [this, index](const Touch& touch) { onDragTask(touch, index); }});
  handle.onTap(pScope, [this, index] { selectTask(index); });

  auto& marker = group.add<Rectangle>(Rect{0, 0, kMarkerWidth, height}, kMarker);
  // Each row has a marker of its own, and the one at the sequence's current position shows;
  // onNextSequence later switches them.
  marker.visible = index == sequence.pIndex;
  row.pSeqIndex = &marker;
  group.add<Rectangle>(Rect{0, height - 1, kTaskWidth, height}, kDarkLine);
  return y + height;
}

void SequencerWindow::createActionButton(TaskRow& row, std::size_t index, float y) {
  Group& group = *row.group;
  const std::size_t task = row.pId;
  const auto& action = currentSequence()->pTasks[task].pActions[index];
  // With a list 391 wide the separator lies at 82.5, so the action boxes begin at 83.5. They are
  // 293.5 wide and end at 377, just where the drag handle begins.
  const float left = kSeparatorX + 1;
  const float width = kTaskWidth - kHandleWidth - left;
  // The first action starts out marked, so the minus button has a target at once. It also means
  // that one tap opens this action, while another one needs a tap to mark it and a second to open
  // it.
  const bool first = index == 0;

  auto& box = group.add<Rectangle>(Rect::at({left, y}, {width, kActionHeight - 1}),
                                   first ? kMarked : kWhite);
  box.onTap(pScope, [this, task, index] {
    onTapActionButton(task, index);
    selectTask(task);
  });
  const TextStyle ids = oneLine(12, width - 12, kInk, Align::Left, kBold);
  auto& affected = group.add<Text>(affectedText(*action), ids);
  affected.anchor = {0, 0.5f};
  affected.setPosition({left + 6, y + 12});
  auto& callback = group.add<Text>(callbackText(*action), oneLine(12, width - 12, kCaption));
  callback.anchor = {0, 0.5f};
  callback.setPosition({left + 6, y + 28});
  if (index > 0) {
    group.add<Rectangle>(Rect{left, y - 1, left + width, y}, kLightLine.withAlpha(0.5f));
  }
  row.pActionsButtons.push_back({.pAction = action, .pRect = &box, .pSelected = first});
}

// Stores just the index, which holds until the rows are next rebuilt. An index without a row
// leaves the selection unchanged.
void SequencerWindow::selectTask(std::size_t index) {
  if (!currentSequence() || index >= pTasksListButtons.size()) return;
  for (TaskRow& row : pTasksListButtons) {
    if (row.pRect) row.pRect->fill = row.pId == index ? kChosen : kWhite;
  }
  pCurrentTaskIndex = index;
}

// Actions.

void SequencerWindow::onAddAction(std::size_t index) {
  // The task is selected first because currentTask goes by the selection, and so do the methods
  // that later tidy and write the actions.
  selectTask(index);
  SequenceTask* task = currentTask();
  if (!task) return;
  auto action = std::make_shared<TriggerAction>();
  action->event = "sequencer";
  // The item selected in the scene is put in as the one acted on; with none selected the list
  // starts empty.
  if (SceneItem* selected = pEditorScene.getSelectedItem()) action->affected = {selected->pId};
  if (task->pIsPause) {
    // The delay stays what the book says: a pause keeps the time that it had before.
    task->pIsPause = false;
    task->pActions.clear();
  }
  task->pActions.push_back(action);
  // The creator gets the same object that was just put into the task. If its callback is still
  // empty when beforeSavingActions runs, the action is taken out again there.
  openActionsCreator(pEditorScene, action);
}

// Marks are kept for each task separately, so marking an action here leaves those of other tasks
// as they are.
void SequencerWindow::onTapActionButton(std::size_t task, std::size_t action) {
  if (task >= pTasksListButtons.size()) return;
  std::vector<ActionRow>& rows = pTasksListButtons[task].pActionsButtons;
  if (action >= rows.size()) return;
  if (rows[action].pSelected) {
    selectTask(task);
    return openActionsCreator(pEditorScene, rows[action].pAction);
  }
  for (std::size_t other = 0; other < rows.size(); ++other) {
    rows[other].pSelected = other == action;
    if (rows[other].pRect) rows[other].pRect->fill = other == action ? kMarked : kWhite;
  }
}

void SequencerWindow::onDeleteSelectedAction(std::size_t index) {
  if (index >= pTasksListButtons.size()) return;
  const std::vector<ActionRow>& rows = pTasksListButtons[index].pActionsButtons;
  const auto marked = std::ranges::find_if(rows, &ActionRow::pSelected);
  if (marked == rows.end()) return;
  // The place is noted instead of the row, since the rows may be rebuilt before the answer comes;
  // deleteAction checks both indexes again.
  const auto action = static_cast<std::size_t>(marked - rows.begin());
  showAlert({.title = "Delete?",
             .message = "Are you sure you want to delete the action?",
             .buttons = {"yes", "No"}},
            pScope, [this, index, action](std::optional<int> answer) {
              if (answer == 0) deleteAction(index, action);
            });
}

void SequencerWindow::deleteAction(std::size_t index, std::size_t action) {
  TriggerSequence* sequence = currentSequence();
  if (!sequence || index >= sequence->pTasks.size()) return;
  SequenceTask& task = sequence->pTasks[index];
  if (action >= task.pActions.size()) return;
  task.pActions.erase(task.pActions.begin() + static_cast<std::ptrdiff_t>(action));
  // The delay stays, in the record as in the element, for when the task gets actions again.
  if (task.pActions.empty()) task.pIsPause = true;
  writeActions(task);
  updateTasksList();
}

// Does nothing for a task without an element. For a pause it replaces the actions and leaves a
// time attribute, if there is one, untouched.
void SequencerWindow::writeActions(SequenceTask& task) {
  if (!task.XML) return;
  if (task.pIsPause || task.pActions.empty()) {
    task.XML->addProperty("actions", kPause);
    return;
  }
  task.XML->addProperty("actions", actionsToString(task.pActions));
  // The time is added just where it is missing, as in a task made by onAddTask, whose element
  // starts with its actions alone. A time that is already there keeps its text.
  if (!task.XML->attribute("time")) task.XML->addProperty("time", task.pTime);
}

void SequencerWindow::beforeSavingActions() {
  SequenceTask* task = currentTask();
  if (!task || task->pIsPause) return;
  // Takes out actions that have no callback, such as one added and then left unfilled. Of two
  // actions with one unfilled, one stays; a single unfilled action turns the task back into a
  // pause.
  const auto removed = std::erase_if(
      task->pActions, [](const auto& action) { return !action || action->callback.empty(); });
  if (task->pActions.empty()) task->pIsPause = true;
  if (removed == 0) return;
  // Left without confirming, the creator rebuilds nothing; the rows must not show what is gone.
  const std::size_t chosen = *pCurrentTaskIndex;
  // This clears the selection, hence the copy above and the selectTask below. Without them
  // modifyActionsXML would find no current task and write nothing.
  updateTasksList();
  selectTask(chosen);
}

// Works on the selected task, so it has to run before afterSavingActions, whose rebuild clears the
// selection.
void SequencerWindow::modifyActionsXML() {
  if (SequenceTask* task = currentTask()) writeActions(*task);
}

void SequencerWindow::afterSavingActions() { updateTasksList(); }

// The delay of a task.

void SequencerWindow::editTaskTime(std::size_t index) {
  if (index >= pTasksListButtons.size()) return;
  // pTimeTextField can hold one field, so an edit that is still open is ended before another
  // begins.
  if (pTimeTextField) pTimeTextField->endEditing();
  TaskRow& row = pTasksListButtons[index];
  if (!row.group || !row.pTimeText) return;
  // The field is attached to the row's group and so moves with the row. It starts with the text on
  // show, which for a pause is the word "pause".
  auto& field = row.group->attach<TextField>(TextInputOptions{.size = kTimeArea.size(),
                                                              .center = kTimeArea.center(),
                                                              .text = row.pTimeText->text(),
                                                              .font = kBold,
                                                              .fontSize = 14,
                                                              .align = Align::Right,
                                                              .color = kInk});
  pTimeTextField = &field;
  pScope.listen(field.edits(),
                [this, index](EditPhase phase) { onChangeTaskTimeTextField(phase, index); });
  field.beginEditing();
}

void SequencerWindow::onChangeTaskTimeTextField(EditPhase phase, std::size_t index) {
  // The pointer is null once an edit has been dealt with, so a phase that arrives after that does
  // nothing.
  if (!pTimeTextField) return;
  TextField& field = *pTimeTextField;
  if (phase == EditPhase::Editing) {
    const std::string kept = numericFieldText(field.text(), kMaxTimeChars);
    if (kept != field.text()) field.setText(kept);
    return;
  }
  if (phase != EditPhase::Ended && phase != EditPhase::Submitted) return;
  // The text is copied out before the field is removed below. An emptied field counts as a delay
  // of 0.
  const std::string text = field.text().empty() ? "0" : field.text();
  pTimeTextField = nullptr;
  field.pDisplayGroup.remove();

  TriggerSequence* sequence = currentSequence();
  // The rows or tasks may have changed while the field was open, so the index is checked against
  // both.
  if (!sequence || index >= sequence->pTasks.size() || index >= pTasksListButtons.size()) return;
  SequenceTask& task = sequence->pTasks[index];
  Text* shown = pTasksListButtons[index].pTimeText.get();
  if (task.pIsPause) {
    // A pause waits for its sequence to be played again; it has no delay to set.
  } else if (text == kPause) {
    alert("Ops!", "This task has actions. To create a pause task delete actions first");
  } else if (const auto delay = fieldNumber(text)) {
    // The record and the element get the same number, and the row below shows it as numberText
    // writes it.
    task.pTime = *delay;
    if (task.XML) task.XML->addProperty("time", *delay);
  }
  // A lone sign or point leaves the delay as it was.
  if (shown) shown->setText(timeText(task));
}

// Reordering.

void SequencerWindow::onDragTask(const Touch& touch, std::size_t index) {
  if (index >= pTasksListButtons.size()) return;
  TaskRow& row = pTasksListButtons[index];
  if (!row.group) return;
  Group& group = *row.group;
  // The finger is measured in the coordinates of the list's content, as group.y is, so the two can
  // be compared even after the list has scrolled.
  const float finger = pTasksListSV->content().contentToLocal(touch.position).y;
  if (touch.began()) {
    // The distance from the row's top to the finger keeps the row from jumping. A row at 80
    // gripped at 95 gives 15, so a finger at 135 puts its top at 120.
    pDragGrab = finger - group.y;
    pDragStart = group.y;
    if (row.pRect) row.pRect->fill = kDragged;
    group.alpha = kDraggedAlpha;
    group.toFront();
    return;
  }
  if (touch.moved()) {
    group.y = finger - pDragGrab;
    // The list follows a row that is taken past its top, or too far below it.
    const float visibleTop = -pTasksListSV->position();
    // At a position of -100 the visible top is 100. A row dragged to 280 lies past 100 + 170, so
    // the top becomes 110 and the row stays 170 below it; a row dragged to 90 makes the top 90.
    std::optional<float> top;
    if (group.y < visibleTop) top = group.y;
    if (group.y > visibleTop + kDragReach) top = group.y - kDragReach;
    if (top) {
      pTasksListSV->scrollTo(
          std::clamp(-*top, pTasksListSV->endPosition(), pTasksListSV->startPosition()));
    }
    return;
  }
  // A row dragged away and back to exactly its old height ends here too, and the order stays as it
  // was.
  if (group.y == pDragStart) {
    // Only held, as a tap does: the tap that follows chooses the task.
    if (row.pRect) row.pRect->fill = pCurrentTaskIndex == index ? kChosen : kWhite;
    group.alpha = 1;
    return;
  }
  dropTask();
}

void SequencerWindow::dropTask() {
  TriggerSequence* sequence = currentSequence();
  if (!sequence) return;
  std::vector<const TaskRow*> order;
  for (const TaskRow& row : pTasksListButtons) {
    if (row.group && row.pId < sequence->pTasks.size()) order.push_back(&row);
  }
  // Tasks without a row would be lost in the reordering below, so when the counts differ nothing
  // is moved and the rows are drawn afresh.
  if (order.size() != sequence->pTasks.size()) return updateTasksList();
  // The top edges decide, and equal ones keep their former order. With tops at 0, 40 and 80,
  // dragging the first row to 50 gives the order 1, 0, 2.
  std::ranges::stable_sort(order, {}, [](const TaskRow* row) { return row->group->y; });

  std::vector<SequenceTask> tasks;
  // Each task is moved out once, as each row has its own pId. The rows stay where they are, since
  // just pointers to them were sorted.
  for (const TaskRow* row : order) tasks.push_back(std::move(sequence->pTasks[row->pId]));
  sequence->pTasks = std::move(tasks);
  if (sequence->XML) {
    // The elements are taken out before the first is put back, so that they follow one another in
    // the new order. The tasks' shared pointers keep them alive in between.
    for (const SequenceTask& task : sequence->pTasks) {
      if (task.XML) sequence->XML->removeChild(*task.XML);
    }
    for (const SequenceTask& task : sequence->pTasks) {
      if (task.XML) sequence->XML->addChild(task.XML);
    }
  }
  // The old position belongs to the former order, so it returns to the first task.
  sequence->pIndex = 0;
  // The rebuild also ends the drag on screen: the dropped row is made anew in its proper place,
  // opaque and white.
  updateTasksList();
}
