#pragma once
// A list of listeners (a button's click, a slider's change). A copy starts empty: cloning an
// element does not carry the listeners its screen added at run time.
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <typename... Args>
class UIEvent {
 public:
  using Listener = std::function<void(Args...)>;
  UIEvent() = default;
  UIEvent(const UIEvent&) {}
  UIEvent& operator=(const UIEvent&) { return *this; }

  // Returns an id for RemoveListener.
  int AddListener(Listener f) {
    listeners_.push_back({++nextId_, std::move(f)});
    return nextId_;
  }
  void RemoveListener(int id) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
      if (it->first == id) {
        listeners_.erase(it);
        return;
      }
  }
  void RemoveAllListeners() { listeners_.clear(); }
  size_t ListenerCount() const { return listeners_.size(); }
  // Calls every listener; listeners added or removed meanwhile take effect next time.
  void Invoke(Args... args) const {
    auto copy = listeners_;
    for (auto& [id, f] : copy)
      if (f) f(args...);
  }

 private:
  std::vector<std::pair<int, Listener>> listeners_;
  int nextId_ = 0;
};

}  // namespace engine
