/*
 * Checks the queue that carries work from other threads to the main thread. InitializeOnLoad
 * records the calling thread as the main one; Invoke then runs an action at once or queues it, and
 * DispatchPass, called on the main thread, empties the queue. InvokeAndWait blocks its caller
 * until a pass has run the action or a shutdown drops it, so a test using it from another thread
 * has to keep passes or a shutdown coming. The static facade forwards to whichever runtime was set
 * with Use.
 */
#include "sdk/MainThreadDispatcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"

using sdk::MainThreadDispatcher;
using sdk::MainThreadDispatcherRuntime;
using namespace std::chrono_literals;

namespace {

struct DispatcherTest : ::testing::Test {
  MainThreadDispatcherRuntime runtime;
  // Records the test's own thread as the main thread, so each test can play that part itself.
  void SetUp() override { runtime.InitializeOnLoad(); }
};

// Runs dispatch passes on this (the main) thread until `flag` is set or 5 s passed.
bool PumpUntil(MainThreadDispatcherRuntime& runtime, const std::atomic<bool>& flag) {
  // The limit turns a waiter that is never released into a failed check instead of an endless
  // loop.
  auto end = std::chrono::steady_clock::now() + 5s;
  while (!flag.load() && std::chrono::steady_clock::now() < end) {
    runtime.DispatchPass();
    std::this_thread::sleep_for(1ms);
  }
  return flag.load();
}

}  // namespace

TEST(MainThreadDispatcherRuntimeBare, MainThreadUnknownUntilRecorded) {
  MainThreadDispatcherRuntime runtime;
  EXPECT_FALSE(runtime.IsMainThreadKnown());
  EXPECT_FALSE(runtime.IsMainThread());
  bool ran = false;
  runtime.Invoke([&] { ran = true; }, true);  // no known main thread: queued
  EXPECT_FALSE(ran);
  runtime.InitializeOnLoad();
  EXPECT_TRUE(runtime.IsMainThreadKnown());
  EXPECT_TRUE(runtime.IsMainThread());
  // Starts as true, so a false afterwards must come from the other thread.
  bool other = true;
  std::thread([&] { other = runtime.IsMainThread(); }).join();
  EXPECT_FALSE(other);
  runtime.DispatchPass();
  EXPECT_TRUE(ran);
}

TEST_F(DispatcherTest, ImmediateOnMainRunsNowDeferredWaitsForThePass) {
  std::vector<std::string> order;
  // Queued first but run last: an immediate action on the main thread overtakes whatever is
  // waiting.
  runtime.Invoke([&] { order.push_back("deferred"); }, false);
  runtime.Invoke([&] { order.push_back("now"); }, true);
  EXPECT_EQ(order, (std::vector<std::string>{"now"}));
  runtime.DispatchPass();
  EXPECT_EQ(order, (std::vector<std::string>{"now", "deferred"}));
}

TEST_F(DispatcherTest, BackgroundActionsRunInQueueOrderOnTheMainThread) {
  std::vector<int> order;
  std::vector<std::thread::id> ranOn;
  std::thread([&] {
    // The immediate flag has no effect off the main thread; both actions are queued and keep their
    // order.
    runtime.Invoke([&] { order.push_back(1); ranOn.push_back(std::this_thread::get_id()); }, true);
    runtime.Invoke([&] { order.push_back(2); ranOn.push_back(std::this_thread::get_id()); }, false);
  }).join();
  EXPECT_TRUE(order.empty());
  runtime.DispatchPass();
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  for (auto id : ranOn) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST_F(DispatcherTest, ActionQueuedByAnActionRunsInTheSamePassAfterIt) {
  std::vector<std::string> order;
  runtime.Invoke([&] {
    order.push_back("outer");
    // Goes to the back of the queue, so it runs after "second", yet still within the pass that is
    // already running.
    runtime.Invoke([&] { order.push_back("inner"); }, false);
    order.push_back("outer end");
  }, false);
  runtime.Invoke([&] { order.push_back("second"); }, false);
  runtime.DispatchPass();
  EXPECT_EQ(order, (std::vector<std::string>{"outer", "outer end", "second", "inner"}));
  EXPECT_EQ(runtime.PendingCount(), 0u);
}

TEST_F(DispatcherTest, ThrowingActionIsLoggedAndThePassGoesOn) {
  engine::LogCapture logs;
  std::vector<int> order;
  runtime.Invoke([&] { order.push_back(1); }, false);
  runtime.Invoke([] { throw std::runtime_error("boom"); }, false);
  // Not a std::exception, so it has no message to log; it still must not end the pass.
  runtime.Invoke([] { throw 42; }, false);
  runtime.Invoke([&] { order.push_back(2); }, false);
  runtime.DispatchPass();
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_TRUE(logs.Contains("boom"));
  // Two entries, one for "boom" and one for the thrown 42.
  EXPECT_EQ(logs.Count("action threw"), 2u);
  runtime.Invoke([] { throw std::runtime_error("immediate"); }, true);  // caught too
  EXPECT_TRUE(logs.Contains("immediate"));
}

TEST_F(DispatcherTest, InvokeAndWaitReturnsAfterTheMainThreadRanIt) {
  struct Case {
    const char* name;
    bool throws;
  };
  for (const Case c : {Case{"succeeds", false}, Case{"throws", true}}) {
    engine::LogCapture logs;
    std::atomic<bool> ran{false};
    std::atomic<bool> returned{false};
    bool result = false;
    std::thread::id ranOn;
    std::thread caller([&] {
      result = runtime.InvokeAndWait([&] {
        ranOn = std::this_thread::get_id();
        ran = true;
        if (c.throws) throw std::runtime_error("failed action");
      });
      returned = true;
    });
    std::this_thread::sleep_for(20ms);
    // No pass has run yet, so the caller must still be blocked, however long the sleep took.
    EXPECT_FALSE(returned.load()) << c.name;
    // Passes go on until the caller has returned, not just until the action ran.
    EXPECT_TRUE(PumpUntil(runtime, returned)) << c.name;
    caller.join();
    EXPECT_TRUE(ran.load()) << c.name;
    // True means that the action was run, not that it succeeded: the throwing case gives true as
    // well.
    EXPECT_TRUE(result) << c.name;
    EXPECT_EQ(ranOn, std::this_thread::get_id()) << c.name;
  }
}

TEST_F(DispatcherTest, InvokeAndWaitOnTheMainThreadRunsDirectly) {
  bool ran = false;
  // Queueing here would block the only thread that could run the action, so it is called directly.
  EXPECT_TRUE(runtime.InvokeAndWait([&] { ran = true; }));
  EXPECT_TRUE(ran);
  EXPECT_EQ(runtime.PendingCount(), 0u);
}

TEST_F(DispatcherTest, ShutdownFromAnotherThreadReleasesWaiters) {
  std::atomic<int> released{0};
  std::atomic<int> ranCount{0};
  std::vector<std::thread> callers;
  // char and not bool, because vector<bool> packs its elements into shared bits and three threads
  // write here at once. Starting at 1 shows that each call really stored false.
  std::vector<char> results(3, 1);
  for (int i = 0; i < 3; ++i)
    callers.emplace_back([&, i] {
      results[static_cast<size_t>(i)] = runtime.InvokeAndWait([&] { ++ranCount; });
      ++released;
    });
  while (runtime.PendingCount() < 3) std::this_thread::sleep_for(1ms);
  // Off the main thread the pending actions must not be run, so they are dropped and their waiters
  // get false.
  std::thread([&] { runtime.Shutdown(); }).join();  // the main thread never pumps
  for (auto& t : callers) t.join();
  EXPECT_EQ(released.load(), 3);
  EXPECT_EQ(ranCount.load(), 0);
  for (char r : results) EXPECT_FALSE(r);
  // Later callers are not left waiting either.
  bool late = true;
  std::thread([&] { late = runtime.InvokeAndWait([] {}); }).join();
  EXPECT_FALSE(late);
}

TEST_F(DispatcherTest, ShutdownOnTheMainThreadRunsWhatIsPending) {
  std::atomic<bool> ran{false};
  bool result = false;
  std::thread caller([&] { result = runtime.InvokeAndWait([&] { ran = true; }); });
  while (runtime.PendingCount() < 1) std::this_thread::sleep_for(1ms);
  // On the main thread the pending action can still be run, so the waiter gets true.
  runtime.Shutdown();
  caller.join();
  EXPECT_TRUE(ran.load());
  EXPECT_TRUE(result);
  bool dropped = true;
  // After the shutdown an action is discarded: neither Invoke nor the following pass runs it.
  runtime.Invoke([&] { dropped = false; }, false);
  runtime.DispatchPass();
  EXPECT_TRUE(dropped);
}

TEST_F(DispatcherTest, ManyProducersKeepTheirOrderAndLoseNothing) {
  constexpr int kThreads = 8;
  constexpr int kEach = 500;
  std::vector<std::vector<int>> seen(kThreads);  // touched on the main thread only
  std::atomic<int> waitsDone{0};
  std::vector<std::thread> producers;
  for (int t = 0; t < kThreads; ++t)
    producers.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) {
        // t and i are copied because the action runs after the loop has moved on.
        auto record = [&seen, t, i] { seen[static_cast<size_t>(t)].push_back(i); };
        // True for i = 99, 199, 299, 399 and 499: five waits per producer, 40 over all eight.
        if (i % 100 == 99) {
          runtime.InvokeAndWait(record);
          ++waitsDone;
        } else {
          runtime.Invoke(record, i % 2 == 0);
        }
      }
    });
  std::atomic<bool> allDone{false};
  // The joins need a thread of their own: producers block in InvokeAndWait until the main thread
  // runs a pass, so joining them here would deadlock.
  std::thread watcher([&] {
    for (auto& p : producers) p.join();
    allDone = true;
  });
  while (!allDone.load()) runtime.DispatchPass();
  watcher.join();
  // Picks up what was queued after the last pass. With kEach a multiple of 100 each producer ends
  // on a wait, so this matters only when the counts change.
  runtime.DispatchPass();
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(seen[static_cast<size_t>(t)].size(), static_cast<size_t>(kEach)) << t;
    for (int i = 0; i < kEach; ++i) EXPECT_EQ(seen[static_cast<size_t>(t)][static_cast<size_t>(i)], i);
  }
  EXPECT_EQ(waitsDone.load(), kThreads * (kEach / 100));
}

TEST(MainThreadDispatcherFacade, ForwardsToTheRuntimeInUse) {
  MainThreadDispatcherRuntime runtime;
  runtime.InitializeOnLoad();
  MainThreadDispatcher::Use(&runtime);
  int count = 0;
  MainThreadDispatcher::Invoke([&] { ++count; }, true);
  MainThreadDispatcher::Invoke([&] { ++count; }, false);
  EXPECT_EQ(count, 1);
  runtime.DispatchPass();
  EXPECT_EQ(count, 2);
  EXPECT_TRUE(MainThreadDispatcher::InvokeAndWait([&] { ++count; }));
  EXPECT_EQ(count, 3);

  // The facade must let go of the local runtime before it is destroyed; this also sets up the
  // checks without one.
  MainThreadDispatcher::Use(nullptr);
  engine::LogCapture logs;
  MainThreadDispatcher::Invoke([&] { ++count; }, true);
  EXPECT_FALSE(MainThreadDispatcher::InvokeAndWait([&] { ++count; }));
  EXPECT_EQ(count, 3);
  // One entry each for Invoke and InvokeAndWait; neither ran its action, so count stayed at 3.
  EXPECT_EQ(logs.Count("no dispatcher in use"), 2u);

  MainThreadDispatcherRuntime& processRuntime = MainThreadDispatcher::Initialize();
  EXPECT_EQ(MainThreadDispatcher::Runtime(), &processRuntime);
  EXPECT_TRUE(processRuntime.IsMainThread());
  // The runtime in use is shared by the whole process, so it is cleared for the tests that follow.
  MainThreadDispatcher::Use(nullptr);
}
