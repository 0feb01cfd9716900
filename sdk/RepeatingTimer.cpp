/*
 * Runs a callback at a fixed rate on a thread created by the first Start; the thread sleeps on a
 * condition variable while paused and ends at Shutdown.
 */
#include "sdk/RepeatingTimer.h"

#include <algorithm>

namespace sdk {

RepeatingTimer::RepeatingTimer(std::function<void()> onFire) : onFire_(std::move(onFire)) {}

RepeatingTimer::~RepeatingTimer() { Shutdown(); }

void RepeatingTimer::Shutdown() {
  std::thread thread;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    quit_ = true;
    running_ = false;
    thread.swap(thread_);
  }
  wake_.notify_all();
  // Joined after the lock is released, because Loop needs the mutex to see quit_ and leave.
  if (thread.joinable()) thread.join();
}

void RepeatingTimer::Start(std::chrono::milliseconds period) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (running_ || quit_) return;
  running_ = true;
  period_ = std::max(period, std::chrono::milliseconds(1));
  next_ = std::chrono::steady_clock::now() + period_;
  if (!thread_.joinable()) thread_ = std::thread([this] { Loop(); });
  wake_.notify_all();
}

void RepeatingTimer::Pause() {
  std::lock_guard<std::mutex> lock(mutex_);
  running_ = false;
  wake_.notify_all();
}

bool RepeatingTimer::IsRunning() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return running_;
}

void RepeatingTimer::Loop() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!quit_) {
    if (!running_) {
      wake_.wait(lock, [this] { return quit_ || running_; });
      continue;
    }
    auto due = next_;
    // True means a stop, pause or restart came before the due time; after a quick Pause and Start
    // only next_ shows it.
    if (wake_.wait_until(lock, due, [this, due] { return quit_ || !running_ || next_ != due; })) continue;
    // Counted from the due time, so callback time adds no drift: with a 100 ms period, a fire due
    // at 1000 sets 1100 even if it takes 30 ms. Set before the callback, so a restart during it
    // keeps its own time.
    next_ = due + period_;
    lock.unlock();
    if (onFire_) onFire_();
    lock.lock();
  }
}

}  // namespace sdk
