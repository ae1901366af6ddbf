#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/booksystem/triggeraction.h"

struct SequenceTask {
  /// The wait after the task before.
  Milliseconds pTime = 0;
  /// A pause has no actions: the sequence halts before it until it is played again.
  bool pIsPause = false;
  TriggerActions pActions;
  std::shared_ptr<XmlNode> XML;
};

struct TriggerSequence {
  std::vector<SequenceTask> pTasks;
  /// 0 repeats until it is stopped. Any other N runs N - 1 passes, and at least one.
  int pLoops = 1;
  int pCurrentLoop = 1;
  /// The index of the task that runs next.
  std::size_t pIndex = 0;
  /// The wait for that task.
  Ticket pTimer;
  std::shared_ptr<XmlNode> XML;

  /// What the task that is running, if any, has asked of its own sequence.
  enum class Step { None, Running, Stopped, Restarted } pStep = Step::None;
};

/// Runs the timed scripts of a book scene.
class Sequencer {
 public:
  using Runner = std::function<void(const TriggerAction&)>;

  Sequencer(Scope& owner, Runner run) : pRun(std::move(run)), pScope(owner) {}

  /// Takes the scene's `<sequences>` element, which may be null.
  void addSequences(XmlNode* sequencesXML);
  /// One without tasks is left out; one with the id of an earlier one replaces it.
  void addSequence(XmlNode& sequenceXML);
  std::vector<std::string> getSequencesId() const;

  /// Runs the next task at once, unless the sequence is running already.
  void playSequence(const std::string& id);
  /// Takes a running sequence back to its first task. One halted at a pause keeps its place.
  void stopSequence(const std::string& id);
  void stopAllSequences();

  /// In editing mode only: emitted with the index of each task that a sequence comes to.
  Signal<void(const TriggerSequence&, std::size_t)>& nextSequenceTask() { return pAnnouncements; }

  std::map<std::string, std::shared_ptr<TriggerSequence>> pSequences;
  std::shared_ptr<XmlNode> pSequencesXML;

 private:
  std::shared_ptr<TriggerSequence> find(const std::string& id) const;
  void step(const std::shared_ptr<TriggerSequence>& sequence);
  bool skipPauses(TriggerSequence& sequence);
  bool advance(TriggerSequence& sequence);
  void announce(const TriggerSequence& sequence);

  Runner pRun;
  Signal<void(const TriggerSequence&, std::size_t)> pAnnouncements;
  Scope pScope;
};
