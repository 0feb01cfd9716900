#pragma once
// The application's pause as the platform reports it: the window losing focus, minimised, or the
// whole application sent to the background (phones). Each is a cause; the application is paused
// while any cause holds, and the listener hears each change of that once, however many events
// the platform sends for it.
#include <cstdint>

namespace engine {

class ApplicationPauseListener {
 public:
  virtual ~ApplicationPauseListener() = default;
  virtual void OnApplicationPause(bool _paused) = 0;
};

class ApplicationPauseState {
 public:
  enum class Cause : uint8_t { FocusLost, Minimised, Background };

  // Who hears the changes (none: nobody).
  void Use(ApplicationPauseListener* _listener) { listener_ = _listener; }
  // A cause starts (`on`) or ends; tells the listener when that pauses or resumes.
  void Set(Cause _cause, bool _on);
  bool paused() const { return causes_ != 0; }

 private:
  ApplicationPauseListener* listener_ = nullptr;
  uint8_t causes_ = 0;  ///< one bit per Cause
};

}  // namespace engine
