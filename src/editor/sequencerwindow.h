#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "core/booksystem/triggersmanager.h"
#include "editor/actionsparent.h"
#include "editor/editorwindow.h"
#include "platform/display/shape.h"
#include "platform/display/text.h"
#include "platform/widgets/scrollview.h"

/// Edits the timed sequences of the scene: makes, renames and deletes them and sets how often
/// each loops; adds, deletes, times and reorders the tasks of the chosen one, each a pause or a
/// delay followed by actions; and plays a sequence in place, with a marker on the task that it
/// has reached. Every change goes into the sequencer's records and the scene's `sequences`
/// element at once.
class SequencerWindow final : public EditorWindow, public ActionsParent {
 public:
  explicit SequencerWindow(EditorScene& editorScene);

  void build() override;
  /// Stops all that runs, and shows the sequence's loops, id and tasks.
  void selectSequence(const std::string& id);

  void beforeSavingActions() override;
  void modifyActionsXML() override;
  void afterSavingActions() override;

 private:
  struct SequenceRow {
    std::string name;
    Handle<Rectangle> pRect;
    Handle<Text> label;
  };
  struct ActionRow {
    std::shared_ptr<TriggerAction> pAction;
    Handle<Rectangle> pRect;
    bool pSelected = false;
  };
  struct TaskRow {
    /// The task's place in its sequence, from 0.
    std::size_t pId = 0;
    Handle<Group> group;
    Handle<Rectangle> pRect;
    Handle<Text> pTimeText;
    Handle<Rectangle> pSeqIndex;
    std::vector<ActionRow> pActionsButtons;
  };

  TriggerSequence* currentSequence() const;
  SequenceTask* currentTask() const;
  /// Cancels every running tween of the app, and stops every sequence of the scene.
  void stopEverything();

  void onAddSequence();
  void onDeleteCurrentSequence();
  void deleteCurrentSequence();
  void onChangeSequenceName(EditPhase phase);
  void renameCurrentSequence(std::string name);
  void onChangeSequenceLoops(EditPhase phase);
  void updateSequencesList();
  void createSequenceRow(const std::string& id, float y);
  void markSequenceRows(const std::string& id);
  void playSequence(const std::string& id);
  void onNextSequence(const TriggerSequence& sequence, std::size_t index);

  void onAddTask();
  void onDeleteCurrentTask();
  void deleteCurrentTask();
  void updateTasksList();
  float createTaskButton(std::size_t index, float y);
  void createActionButton(TaskRow& row, std::size_t index, float y);
  void selectTask(std::size_t index);

  void onAddAction(std::size_t task);
  void onDeleteSelectedAction(std::size_t task);
  void deleteAction(std::size_t task, std::size_t action);
  void onTapActionButton(std::size_t task, std::size_t action);
  /// Writes the task's actions into its element: "pause", or the action string with a delay.
  static void writeActions(SequenceTask& task);

  void editTaskTime(std::size_t task);
  void onChangeTaskTimeTextField(EditPhase phase, std::size_t task);
  void onDragTask(const Touch& touch, std::size_t task);
  void dropTask();

  TriggersManager& pTriggersManager;
  Sequencer& pSequencer;

  ScrollView* pSequencesListSV = nullptr;
  std::vector<SequenceRow> pSequencesButtons;
  std::optional<std::string> pCurrentSequence;
  TextField* pSequenceNameTextField = nullptr;
  TextField* pLoopsTextField = nullptr;

  ScrollView* pTasksListSV = nullptr;
  std::deque<TaskRow> pTasksListButtons;
  std::optional<std::size_t> pCurrentTaskIndex;
  /// The delay field of the task being timed, shown only while it is edited.
  Handle<TextField> pTimeTextField;
  /// Where the finger holds the row being dragged, from the row's top.
  float pDragGrab = 0;
  float pDragStart = 0;
};
