/*
 * Runs queued jobs on a few threads, while letting a thread that needs a result do the job itself.
 * run() queues a job and serve() takes it, but wait() may get there first. Whichever thread moves
 * the state from Waiting to Busy under the job's lock does the work, so it is done at most once.
 */
#include "platform/system/workers.h"

#include <algorithm>

Workers* gWorkers = nullptr;

bool Workers::Job::done() const {
  const std::scoped_lock held(pLock);
  return pState == State::Done;
}

bool Workers::Job::busy() const {
  const std::scoped_lock held(pLock);
  return pState == State::Busy;
}

void Workers::Job::doIfWaiting() {
  {
    const std::scoped_lock held(pLock);
    if (pState != State::Waiting) return;
    pState = State::Busy;
  }
  // Runs without the lock, so that done(), busy() and drop() can answer meanwhile.
  pWork();
  {
    const std::scoped_lock held(pLock);
    pState = State::Done;
  }
  pEnded.notify_all();
}

void Workers::Job::wait() {
  doIfWaiting();
  std::unique_lock held(pLock);
  // Cancelled passes too, so a return does not prove that the work was done.
  pEnded.wait(held, [this] { return pState != State::Busy; });
}

void Workers::Job::cancel() {
  std::unique_lock held(pLock);
  if (pState == State::Waiting) pState = State::Cancelled;
  pEnded.wait(held, [this] { return pState != State::Busy; });
}

bool Workers::Job::drop() {
  const std::scoped_lock held(pLock);
  if (pState != State::Waiting) return false;
  pState = State::Cancelled;
  return true;
}

Workers::Workers(int threads) : pThreadCount(std::max(threads, 1)) {}

Workers::~Workers() {
  {
    const std::scoped_lock held(pLock);
    // Set under the lock, so that a worker about to sleep cannot miss it.
    pStopping = true;
  }
  pQueued.notify_all();
  for (std::thread& thread : pThreads) thread.join();
}

std::shared_ptr<Workers::Job> Workers::run(std::function<void()> work) {
  auto job = std::make_shared<Job>(std::move(work));
  {
    const std::scoped_lock held(pLock);
    pQueue.push_back(job);
    if (std::ssize(pThreads) < pThreadCount) pThreads.emplace_back([this] { serve(); });
  }
  pQueued.notify_one();
  return job;
}

int Workers::defaultThreads() {
  constexpr int kMost = 8;
  return std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 2, kMost);
}

void Workers::serve() {
  for (;;) {
    std::shared_ptr<Job> job;
    {
      std::unique_lock held(pLock);
      pQueued.wait(held, [this] { return pStopping || !pQueue.empty(); });
      // Checked before the queue is read, so jobs still in it are left Waiting.
      if (pStopping) return;
      job = std::move(pQueue.front());
      pQueue.pop_front();
    }
    // Does nothing if the job was cancelled, or taken by a waiter, while it was queued.
    job->doIfWaiting();
  }
}
