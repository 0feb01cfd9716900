#pragma once
// A timer on a thread of its own: while running it calls `onFire` every period, the first time
// one period after Start. Pause stops further fires (a fire in progress completes).
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace sdk {

class RepeatingTimer {
 public:
  explicit RepeatingTimer(std::function<void()> onFire);
  ~RepeatingTimer();  // Shutdown()
  RepeatingTimer(const RepeatingTimer&) = delete;
  RepeatingTimer& operator=(const RepeatingTimer&) = delete;

  // Starts firing every `period`; when already running, nothing changes.
  void Start(std::chrono::milliseconds period);
  void Pause();
  bool IsRunning() const;
  // Stops for good and joins the thread (waiting for a fire in progress); never call from onFire.
  void Shutdown();

 private:
  void Loop();

  std::function<void()> onFire_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  bool running_ = false;
  bool quit_ = false;
  std::chrono::milliseconds period_{0};
  std::chrono::steady_clock::time_point next_;
  std::thread thread_;
};

}  // namespace sdk
