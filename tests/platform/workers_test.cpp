#include "platform/system/workers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <semaphore>
#include <thread>

namespace {

using namespace std::chrono_literals;

/// Holds each job that passes it until the test lets it go on.
class Gate {
 public:
  void pass() {
    ++pWaiting;
    pOpen.acquire();
    --pWaiting;
  }
  void open(int jobs) { pOpen.release(jobs); }
  /// Until this many jobs are held.
  void awaitHeld(int jobs) const {
    while (pWaiting < jobs) std::this_thread::sleep_for(1ms);
  }
  int held() const { return pWaiting; }

 private:
  std::counting_semaphore<64> pOpen{0};
  std::atomic<int> pWaiting = 0;
};

TEST(Workers, DoAtMostTheirNumberAtOnceAndAllInTheEnd) {
  Workers workers(3);
  Gate gate;
  std::atomic<int> done = 0;
  std::vector<std::shared_ptr<Workers::Job>> jobs;
  for (int i = 0; i < 10; ++i) {
    jobs.push_back(workers.run([&] {
      gate.pass();
      ++done;
    }));
  }
  gate.awaitHeld(3);
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(gate.held(), 3);
  EXPECT_TRUE(jobs[0]->busy());
  EXPECT_FALSE(jobs[9]->busy() || jobs[9]->done());
  gate.open(10);
  for (const auto& job : jobs) job->wait();
  EXPECT_EQ(done, 10);
  for (const auto& job : jobs) EXPECT_TRUE(job->done());
}

// The one who needs it now does not wait behind the others, and what is no longer wanted is
// dropped without a wait unless it has begun.
TEST(Workers, AJobNotBegunIsDoneByItsWaiterOrDroppedByItsCanceller) {
  Workers workers(1);
  Gate gate;
  const auto blocker = workers.run([&] { gate.pass(); });
  gate.awaitHeld(1);
  std::thread::id doer;
  const auto needed = workers.run([&] { doer = std::this_thread::get_id(); });
  bool droppedRan = false;
  const auto dropped = workers.run([&] { droppedRan = true; });
  needed->wait();
  EXPECT_EQ(doer, std::this_thread::get_id());
  dropped->cancel();
  EXPECT_FALSE(dropped->done());

  std::atomic<bool> cancelReturned = false;
  std::thread canceller([&] {
    blocker->cancel();
    cancelReturned = true;
  });
  std::this_thread::sleep_for(20ms);
  EXPECT_FALSE(cancelReturned) << "a job that has begun is waited for";
  gate.open(1);
  canceller.join();
  EXPECT_TRUE(blocker->done());
  workers.run([] {})->wait();
  EXPECT_FALSE(droppedRan);
}

TEST(Workers, WorkLeftWhenTheyGoIsDoneByItsWaiter) {
  std::shared_ptr<Workers::Job> left;
  bool ran = false;
  Gate gate;
  std::thread opener;
  {
    Workers workers(1);
    workers.run([&] { gate.pass(); });
    gate.awaitHeld(1);
    left = workers.run([&] { ran = true; });
    // Only once the workers are told to stop does the one job that has begun end.
    opener = std::thread([&] {
      std::this_thread::sleep_for(20ms);
      gate.open(1);
    });
  }
  opener.join();
  EXPECT_FALSE(left->done());
  left->wait();
  EXPECT_TRUE(ran);
}

}  // namespace
