/*
 * Checks the event bus: delivery by name in order of subscription, a throwing subscriber that does
 * not stop the rest, and removal by token. Removal works from inside the subscriber's own call,
 * yet waits for a call running on another thread, so captured state can be freed after it.
 */
#include "sdk/EventDispatcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "engine/core/Log.h"

using sdk::EventDispatcher;
using namespace std::chrono_literals;

TEST(EventDispatcher, PublishReachesTheSubscribersOfThatNameOnly) {
  EventDispatcher bus;
  std::vector<std::string> got;
  bus.AddSubscriber("analytics_event", [&](const EventDispatcher::Args& a) { got.push_back("a:" + a.at(0).dump()); });
  // Sits between the two recorders, so that "b" arriving shows that delivery went on after the
  // exception.
  bus.AddSubscriber("analytics_event", [](const EventDispatcher::Args&) { throw std::runtime_error("bad subscriber"); });
  bus.AddSubscriber("analytics_event", [&](const EventDispatcher::Args& a) { got.push_back("b:" + a.at(0).dump()); });
  bus.AddSubscriber("veyra", [&](const EventDispatcher::Args&) { got.push_back("veyra"); });
  engine::LogCapture logs;
  bus.Publish("analytics_event", {nlohmann::json{{"event_name", "x"}}});
  EXPECT_EQ(got, (std::vector<std::string>{R"(a:{"event_name":"x"})", R"(b:{"event_name":"x"})"}));
  EXPECT_TRUE(logs.Contains("bad subscriber"));
  bus.Publish("nobody", {});
}

TEST(EventDispatcher, RemovedSubscriberIsNeverCalledAgain) {
  EventDispatcher bus;
  int calls = 0;
  EventDispatcher::Token self = 0;
  self = bus.AddSubscriber("e", [&](const EventDispatcher::Args&) {
    ++calls;
    // The token is captured by reference, because it is assigned only after the lambda exists.
    bus.RemoveSubscriber(self);  // from inside its own call: no deadlock
  });
  bus.Publish("e", {});
  bus.Publish("e", {});
  EXPECT_EQ(calls, 1);
}

TEST(EventDispatcher, RemoveWaitsForACallOnAnotherThread) {
  EventDispatcher bus;
  std::atomic<bool> inside{false};
  std::atomic<bool> finished{false};
  auto token = bus.AddSubscriber("e", [&](const EventDispatcher::Args&) {
    inside = true;
    std::this_thread::sleep_for(100ms);
    finished = true;
  });
  std::thread publisher([&] { bus.Publish("e", {}); });
  while (!inside) std::this_thread::sleep_for(1ms);
  // Called once the subscriber is known to be inside its 100 ms sleep; returning early would leave
  // finished false.
  bus.RemoveSubscriber(token);
  EXPECT_TRUE(finished.load());
  publisher.join();
}
