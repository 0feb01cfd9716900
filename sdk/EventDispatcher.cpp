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
  std::shared_ptr<Subscription> sub;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = subscriptions_.find(token);
    if (it == subscriptions_.end()) return;
    sub = it->second;
    subscriptions_.erase(it);
  }
  std::lock_guard<std::recursive_mutex> wait(sub->calling);  // lets a running call finish
  sub->active = false;
}

void EventDispatcher::Publish(const std::string& eventName, const Args& args) {
  std::vector<std::shared_ptr<Subscription>> targets;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& [token, sub] : subscriptions_)
      if (sub->eventName == eventName) targets.push_back(sub);
  }
  for (const auto& sub : targets) {
    std::lock_guard<std::recursive_mutex> calling(sub->calling);
    if (!sub->active) continue;
    try {
      sub->callback(args);
    } catch (const std::exception& e) {
      engine::log::Error("EventDispatcher: subscriber of {} threw: {}", eventName, e.what());
    } catch (...) {
      engine::log::Error("EventDispatcher: subscriber of {} threw", eventName);
    }
  }
}

}  // namespace sdk
