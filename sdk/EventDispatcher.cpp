/*
 * Delivers named events in two stages: Publish copies the matching subscriptions under the lock,
 * then calls them one by one without it. Each subscription records the threads now inside its
 * callback, and RemoveSubscriber uses that record to wait until other threads have left.
 */
#include "sdk/EventDispatcher.h"

#include "engine/core/Log.h"

namespace sdk {

EventDispatcher& EventDispatcher::GlobalInstance() {
  static EventDispatcher bus;
  return bus;
}

EventDispatcher::Token EventDispatcher::AddSubscriber(const std::string& eventName, Callback callback) {
  auto sub = std::make_shared<Subscription>();
  sub->eventName = eventName;
  sub->callback = std::move(callback);
  std::lock_guard<std::mutex> lock(mutex_);
  Token token = nextToken_++;
  subscriptions_[token] = std::move(sub);
  return token;
}

void EventDispatcher::RemoveSubscriber(Token token) {
  std::unique_lock<std::mutex> lock(mutex_);
  auto it = subscriptions_.find(token);
  if (it == subscriptions_.end()) return;
  // Keeps the subscription alive after the erase, because the wait below still reads it.
  std::shared_ptr<Subscription> sub = it->second;
  subscriptions_.erase(it);
  sub->active = false;
  // Wait for calls on other threads to end; a call on this thread is the caller itself.
  const auto self = std::this_thread::get_id();
  // With this thread inside the callback twice and another once, size 3 differs from count 2, so
  // it waits; once the other leaves, 2 equals 2.
  callEnded_.wait(lock, [&] { return sub->runningOn.size() == sub->runningOn.count(self); });
}

void EventDispatcher::Publish(const std::string& eventName, const Args& args) {
  std::vector<std::shared_ptr<Subscription>> targets;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& [token, sub] : subscriptions_)
      if (sub->eventName == eventName) targets.push_back(sub);
  }
  const auto self = std::this_thread::get_id();
  for (const auto& sub : targets) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // Skips a subscriber removed since the copy was taken; testing and registering under one
      // lock leaves RemoveSubscriber no gap.
      if (!sub->active) continue;
      sub->runningOn.insert(self);
    }
    try {
      sub->callback(args);
    } catch (const std::exception& e) {
      engine::log::Error("EventDispatcher: subscriber of {} threw: {}", eventName, e.what());
    } catch (...) {
      engine::log::Error("EventDispatcher: subscriber of {} threw", eventName);
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // Erases one entry by iterator; erasing by value would also drop the entry of an outer call
      // when publishes nest on this thread.
      sub->runningOn.erase(sub->runningOn.find(self));
    }
    callEnded_.notify_all();
  }
}

}  // namespace sdk
