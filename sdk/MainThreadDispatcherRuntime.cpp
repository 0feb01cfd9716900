/*
 * Queues actions under one lock and runs them outside it, on the thread that calls DispatchPass. A
 * blocking caller shares a Waiter with its queued item; running the item or shutting down marks
 * the Waiter finished and wakes the caller. InitializeOnLoad must have recorded the main thread
 * before a call can count as coming from it.
 */
#include "sdk/MainThreadDispatcherRuntime.h"

#include "engine/core/Log.h"

namespace sdk {

// At destruction the objects the actions refer to may be gone already: nothing more runs.
MainThreadDispatcherRuntime::~MainThreadDispatcherRuntime() { ShutdownImpl(false, false); }

void MainThreadDispatcherRuntime::InitializeOnLoad() {
  // The id is stored before the flag, so a thread that sees the flag set also reads a recorded id.
  mainThread_.store(std::this_thread::get_id());
  mainKnown_.store(true);
}

bool MainThreadDispatcherRuntime::IsMainThread() const {
  return mainKnown_.load() && mainThread_.load() == std::this_thread::get_id();
}

bool MainThreadDispatcherRuntime::IsMainThreadKnown() const { return mainKnown_.load(); }

void MainThreadDispatcherRuntime::Run(Item& item) {
  try {
    if (item.action) item.action();
  } catch (const std::exception& e) {
    engine::log::Error("MainThreadDispatcher: action threw: {}", e.what());
  } catch (...) {
    engine::log::Error("MainThreadDispatcher: action threw a non-standard exception");
  }
  if (item.waiter) Release(*item.waiter, true);  // ran, also when it threw
}

void MainThreadDispatcherRuntime::Release(Waiter& waiter, bool ran) {
  {
    // Set under the waiter's lock, so a caller between testing finished and going to sleep cannot
    // miss the wake-up.
    std::lock_guard<std::mutex> lock(waiter.mutex);
    waiter.finished = true;
    waiter.ran = ran;
  }
  waiter.done.notify_all();
}

void MainThreadDispatcherRuntime::Invoke(Action action, bool runImmediately) {
  if (runImmediately && IsMainThread()) {
    Item item{std::move(action), nullptr};
    Run(item);
    return;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  if (shutDown_) {
    engine::log::Warn("MainThreadDispatcher: shut down, action dropped");
    return;
  }
  queue_.push_back(Item{std::move(action), nullptr});
}

bool MainThreadDispatcherRuntime::InvokeAndWait(Action action) {
  // If it were queued from the main thread, the action would wait for a pass that the blocked
  // thread itself has to make.
  if (IsMainThread()) {
    Item item{std::move(action), nullptr};
    Run(item);
    return true;
  }
  auto waiter = std::make_shared<Waiter>();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Check and push share one lock hold, so a shutdown either finds this item in the queue or is
    // noticed here; no waiter is stranded between the two.
    if (shutDown_) {
      engine::log::Warn("MainThreadDispatcher: shut down, InvokeAndWait returns without running");
      return false;
    }
    queue_.push_back(Item{std::move(action), waiter});
  }
  std::unique_lock<std::mutex> lock(waiter->mutex);
  waiter->done.wait(lock, [&] { return waiter->finished; });
  return waiter->ran;
}

// Call this on the main thread, since actions run on the calling one. An action that queues itself
// again each time keeps the pass from ending.
void MainThreadDispatcherRuntime::DispatchPass() {
  while (true) {
    Item item;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (queue_.empty()) return;
      item = std::move(queue_.front());
      queue_.pop_front();
    }
    Run(item);
  }
}

void MainThreadDispatcherRuntime::Shutdown() { ShutdownImpl(IsMainThread(), true); }

void MainThreadDispatcherRuntime::ShutdownImpl(bool runPending, bool logIt) {
  std::deque<Item> pending;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // A later call, such as the destructor's after Shutdown, ends here.
    if (shutDown_) return;
    shutDown_ = true;
    pending.swap(queue_);
  }
  if (logIt && !pending.empty())
    engine::log::Debug("MainThreadDispatcher: shutting down, {} pending actions {}", pending.size(),
                       runPending ? "run now" : "dropped");
  for (auto& item : pending) {
    if (runPending) Run(item);
    else if (item.waiter) Release(*item.waiter, false);
  }
  // Actions run just now may have queued more; they are refused (shutDown_), so nothing is left.
}

size_t MainThreadDispatcherRuntime::PendingCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return queue_.size();
}

}  // namespace sdk
