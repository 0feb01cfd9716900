#pragma once
// The application event bus: named events with an argument list, delivered to every subscriber
// of that name on the publishing thread. Subscribers are called outside any lock; once
// RemoveSubscriber returns, the callback is not running on another thread and never runs again
// (a subscriber may remove itself from inside its callback).
#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>
#include <string>
#include <vector>

namespace sdk {

class EventDispatcher {
 public:
  using Args = std::vector<nlohmann::json>;
  using Callback = std::function<void(const Args&)>;
  using Token = uint64_t;

  static EventDispatcher& GlobalInstance();

  Token AddSubscriber(const std::string& eventName, Callback callback);
  void RemoveSubscriber(Token token);
  // Calls each subscriber of `eventName`; one that throws is logged and the others still run.
  void Publish(const std::string& eventName, const Args& args);

 private:
  struct Subscription {
    std::string eventName;
    Callback callback;
    // Guarded by the bus lock.
    bool active = true;
    std::multiset<std::thread::id> runningOn;  // threads inside the callback now
  };
  std::mutex mutex_;
  std::condition_variable callEnded_;
  Token nextToken_ = 1;
  std::map<Token, std::shared_ptr<Subscription>> subscriptions_;
};

}  // namespace sdk
