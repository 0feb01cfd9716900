#pragma once
// The application event bus: named events with an argument list, delivered to every subscriber
// of that name on the publishing thread. Subscribers are called outside the bus lock; once
// RemoveSubscriber returns, the callback is not running and never runs again.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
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
    std::recursive_mutex calling;  // held while the callback runs
    bool active = true;
  };
  std::mutex mutex_;
  Token nextToken_ = 1;
  std::map<Token, std::shared_ptr<Subscription>> subscriptions_;
};

}  // namespace sdk
