/*
 * Turns sequence elements into lists of timed tasks and runs each list as a chain of timers.
 * playSequence runs the first step directly; step performs a task's actions, then advances and
 * schedules itself. While the actions run, pStep records whether one of them stops or restarts
 * their own sequence, and step obeys once they are done.
 */
#include "core/booksystem/sequencer.h"

#include <utility>

#include "core/booksystem/config.h"
#include "platform/system/trace.h"

using Step = TriggerSequence::Step;

void Sequencer::addSequences(XmlNode* sequencesXML) {
  if (!sequencesXML) return;
  pSequencesXML = sequencesXML->shared_from_this();
  for (XmlNode* sequence : sequencesXML->children("sequence")) addSequence(*sequence);
}

void Sequencer::addSequence(XmlNode& sequenceXML) {
  TriggerSequence sequence{.pLoops = sequenceXML.integer("loop", 1),
                           .XML = sequenceXML.shared_from_this()};
  for (XmlNode* task : sequenceXML.children("task")) {
    const std::string actions = task->attribute("actions", "");
    const bool isPause = actions == "pause";
    sequence.pTasks.push_back(
        {task->number("time", 0), isPause,
         isPause || actions.empty() ? TriggerActions{} : parseActions(nullptr, actions),
         task->shared_from_this()});
  }
  // Empty sequences are never stored, so advance may read the first task unchecked.
  if (sequence.pTasks.empty()) return;
  // A later sequence with the same id replaces the earlier one.
  pSequences[sequenceXML.attribute("id", "")] =
      std::make_shared<TriggerSequence>(std::move(sequence));
}

std::vector<std::string> Sequencer::getSequencesId() const {
  std::vector<std::string> ids;
  for (const auto& [id, sequence] : pSequences) ids.push_back(id);
  return ids;
}

std::shared_ptr<TriggerSequence> Sequencer::find(const std::string& id) const {
  if (pSequences.contains(id)) return pSequences.at(id);
  trace("Sequence doesn't exist {}", id);
  return nullptr;
}

void Sequencer::playSequence(const std::string& id) {
  const auto sequence = find(id);
  // An active timer means that the sequence is already under way, so a second play changes
  // nothing.
  if (!sequence || sequence->pTimer.active()) return;
  // Reached when an action has stopped its own sequence and then plays it again.
  if (sequence->pStep == Step::Stopped) sequence->pStep = Step::Restarted;
  if (sequence->pStep == Step::None) step(sequence);
}

void Sequencer::stopSequence(const std::string& id) {
  const auto sequence = find(id);
  if (!sequence) return;
  if (sequence->pStep != Step::None) sequence->pStep = Step::Stopped;
  // A sequence halted at a pause has no timer, so it keeps its place, and the next play goes on
  // behind the pause.
  if (sequence->pTimer.active()) sequence->pIndex = 0;
  sequence->pTimer.cancel();
}

void Sequencer::stopAllSequences() {
  for (const std::string& id : getSequencesId()) stopSequence(id);
}

void Sequencer::step(const std::shared_ptr<TriggerSequence>& sequence) {
  if (!skipPauses(*sequence)) return;
  sequence->pStep = Step::Running;
  // Loops over a copy, so a change to the task's own list cannot upset the iteration.
  for (const auto& action : TriggerActions(sequence->pTasks[sequence->pIndex].pActions))
    pRun(*action);
  const Step asked = std::exchange(sequence->pStep, Step::None);

  // A stop or restart goes back to the first task. A restart then waits that task's time, which a
  // direct play does not.
  if (asked != Step::Running) sequence->pIndex = 0;
  if (asked == Step::Stopped || (asked == Step::Running && !advance(*sequence))) return;
  sequence->pTimer =
      pScope.after(sequence->pTasks[sequence->pIndex].pTime, [this, sequence] { step(sequence); });
}

/// Moves on to the first task that is no pause. False when there is none.
bool Sequencer::skipPauses(TriggerSequence& sequence) {
  const auto hasTask = [&] { return sequence.pIndex < sequence.pTasks.size(); };
  announce(sequence);
  if (!hasTask()) trace("No current task assigned. Maybe pause task in last position?");
  while (hasTask() && sequence.pTasks[sequence.pIndex].pIsPause) {
    ++sequence.pIndex;
    announce(sequence);
    if (!hasTask()) trace("Warning: Last task of a sequence cannot be pause");
  }
  return hasTask();
}

/// Moves past the task that has run. False when the sequence ends or halts there.
bool Sequencer::advance(TriggerSequence& sequence) {
  if (++sequence.pIndex < sequence.pTasks.size()) {
    const bool halts = sequence.pTasks[sequence.pIndex].pIsPause;
    if (halts) announce(sequence);
    return !halts;
  }
  sequence.pIndex = 0;
  // A sequence that opens with a pause halts here without counting a loop.
  if (sequence.pTasks.front().pIsPause) return false;
  // Zero loops for ever. With pLoops 3 and a count of 1, the first two ends go round again, the
  // third stops, and the count returns to 1.
  if (sequence.pLoops == 0 || ++sequence.pCurrentLoop < sequence.pLoops) return true;
  sequence.pCurrentLoop = 1;
  return false;
}

void Sequencer::announce(const TriggerSequence& sequence) {
  if (gConfig->pEditingMode) pAnnouncements.emit(sequence, sequence.pIndex);
}
