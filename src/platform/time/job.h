#pragma once

#include <memory>

/// Something that will call back later: a timer, a tween, a listener, a request.
///
/// Whatever runs a job owns it. Cancelling only marks it, so a job may be cancelled from inside
/// its own callback; its runner drops it at the next chance.
class Job {
 public:
  virtual ~Job() = default;

  bool live() const { return pLive; }
  void cancel() { pLive = false; }

  /// Makes sure that the job never calls back again.
  virtual void silence() { cancel(); }

 private:
  bool pLive = true;
};

/// Lets the starter of a job ask after it and cancel it early. Dropping a ticket cancels nothing.
class Ticket {
 public:
  Ticket() = default;
  explicit Ticket(std::weak_ptr<Job> job) : pJob(std::move(job)) {}

  /// Whether the job has neither ended nor been cancelled.
  bool active() const {
    const auto job = pJob.lock();
    return job && job->live();
  }

  void cancel() const {
    if (const auto job = pJob.lock()) job->cancel();
  }

 private:
  std::weak_ptr<Job> pJob;
};

/// A job that is nothing but its callback.
template <class Function>
struct CallbackJob final : Job {
  explicit CallbackJob(Function callback) : callback(std::move(callback)) {}

  Function callback;
};
