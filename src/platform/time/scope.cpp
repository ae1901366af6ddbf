/*
 * Ties started jobs to a lifetime, holding them weakly because their runners own them. Every job
 * enters through adopt(), which applies the scope's present state to it; cancelling, silencing and
 * closing pass down to the child scopes. Parent and child hold plain pointers to each other, so
 * the destructor unlinks both sides.
 */
#include "platform/time/scope.h"

// Takes over the parent's state, so a child made in a closed scope cancels whatever it is given.
Scope::Scope(Scope& parent) : pState(parent.pState), pParent(&parent) {
  parent.pChildren.push_back(this);
}

Scope::~Scope() {
  close();
  for (Scope* child : pChildren) child->pParent = nullptr;
  if (pParent) std::erase(pParent->pChildren, this);
}

Ticket Scope::after(Milliseconds delay, Callback callback) {
  return every(delay, std::move(callback), 1);
}

Ticket Scope::every(Milliseconds period, Callback callback, int times) {
  return adopt(gClock->addTimer(period, times, std::move(callback)));
}

Ticket Scope::everyFrame(Callback callback) {
  return listen(gClock->frames(), std::move(callback));
}

Ticket Scope::tween(DisplayObject& target, Tween tween) {
  // The run is adopted by the target's scope as well, so whichever scope is cancelled first ends
  // it.
  return adopt(gTweens->start(target, std::move(tween)));
}

Ticket Scope::adopt(const std::shared_ptr<Job>& job) {
  if (pState == State::Silent) job->silence();
  if (pState == State::Closed) job->cancel();
  // Expired entries are swept only when the list is about to grow, which spares a sweep on each
  // call.
  if (pJobs.size() == pJobs.capacity()) {
    std::erase_if(pJobs, [](const auto& old) { return old.expired(); });
  }
  return Ticket(pJobs.emplace_back(job));
}

void Scope::cancelAll() {
  for (const auto& job : pJobs) Ticket(job).cancel();
  pJobs.clear();
  for (Scope* child : pChildren) child->cancelAll();
}

void Scope::silence() {
  // Keeps a closed scope closed, rather than reopening it to silent jobs.
  if (pState != State::Open) return;
  pState = State::Silent;
  for (const auto& started : pJobs) {
    if (const auto job = started.lock()) job->silence();
  }
  for (Scope* child : pChildren) child->silence();
}

void Scope::close() {
  pState = State::Closed;
  cancelAll();
  for (Scope* child : pChildren) child->close();
}
