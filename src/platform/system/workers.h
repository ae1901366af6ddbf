#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

/// A few threads for work that can wait its turn, such as decoding pictures ahead. A screen asks
/// for dozens of pictures at once: made all together, each would hold its file's whole pixels at
/// the same moment, and go no sooner for it, since there are only so many cores.
class Workers {
 public:
  /// One piece of work, done by a worker or by whoever cannot wait for one.
  class Job {
   public:
    explicit Job(std::function<void()> work) : pWork(std::move(work)) {}

    bool done() const;
    /// True once a worker has begun it, until it is done.
    bool busy() const;
    /// Until it is done; work that no worker has begun is done on this thread instead.
    void wait();
    /// Work that no worker has begun is never done; work that one has is waited for.
    void cancel();
    /// Work that no worker has begun is never done, and true; otherwise false, without a wait.
    bool drop();

   private:
    friend class Workers;
    enum class State { Waiting, Busy, Done, Cancelled };

    /// Does the work if nobody has taken it yet.
    void doIfWaiting();

    std::function<void()> pWork;
    mutable std::mutex pLock;
    std::condition_variable pEnded;
    State pState = State::Waiting;
  };

  /// Threads start when work first comes.
  explicit Workers(int threads = defaultThreads());
  /// Work that no worker has begun stays to be done by whoever waits for it.
  ~Workers();
  Workers(const Workers&) = delete;
  Workers& operator=(const Workers&) = delete;

  /// In the order given, as workers come free.
  std::shared_ptr<Job> run(std::function<void()> work);

  /// As many as the cores, but never so many that their pictures' memory adds up to a screen's.
  static int defaultThreads();

 private:
  void serve();

  const int pThreadCount;
  std::mutex pLock;
  std::condition_variable pQueued;
  std::deque<std::shared_ptr<Job>> pQueue;
  bool pStopping = false;
  std::vector<std::thread> pThreads;
};

/// Null outside a running platform, where work is done at once on the caller's thread.
extern Workers* gWorkers;
