#pragma once

#include <memory>
#include <vector>

#include "platform/time/clock.h"
#include "platform/time/job.h"
#include "platform/time/signal.h"
#include "platform/time/tween.h"

/// The way to start anything that calls back later. When a scope goes, all that was started
/// through it is cancelled, so a callback can safely capture the scope's owner.
///
/// A callback may start or cancel anything, itself included.
class Scope {
 public:
  Scope() = default;
  /// A scope for part of its parent's life, such as one round of a game. It can be cancelled by
  /// itself, and whatever happens to the parent happens to it too.
  explicit Scope(Scope& parent);
  ~Scope();
  Scope& operator=(const Scope&) = delete;

  Ticket after(Milliseconds delay, Callback callback);
  Ticket every(Milliseconds period, Callback callback, int times = kForever);
  Ticket everyFrame(Callback callback);
  /// The tween also ends when its target is removed.
  Ticket tween(DisplayObject& target, Tween tween);

  template <class Signature>
  Ticket listen(Signal<Signature>& signal, typename Signal<Signature>::Listener listener) {
    return adopt(signal.connect(std::move(listener)));
  }

  /// Ties a job that something else runs, such as a sound's completion, to this scope.
  Ticket adopt(const std::shared_ptr<Job>& job);

  /// Cancels all that is running. The scope can be used again.
  void cancelAll();
  /// From now on nothing in this scope calls back, though its tweens play out.
  void silence();
  bool silent() const { return pState == State::Silent; }
  /// Cancels all that is running, and from now on whatever is started.
  void close();

 private:
  enum class State { Open, Silent, Closed };

  State pState = State::Open;
  std::vector<std::weak_ptr<Job>> pJobs;
  Scope* pParent = nullptr;
  std::vector<Scope*> pChildren;
};
