#pragma once
// Runs actions handed over from any thread on the main thread: at once when the caller is the
// main thread and asks for it, otherwise at the next dispatch pass (the game calls DispatchPass
// once per frame). The action queue is the only shared state and has its own lock; actions never
// run while it is held, so an action may queue more actions (they run in the same pass).
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace sdk {

class MainThreadDispatcherRuntime {
 public:
  using Action = std::function<void()>;

  MainThreadDispatcherRuntime() = default;
  ~MainThreadDispatcherRuntime();  // drops what is pending (releasing waiters) without running it
  MainThreadDispatcherRuntime(const MainThreadDispatcherRuntime&) = delete;
  MainThreadDispatcherRuntime& operator=(const MainThreadDispatcherRuntime&) = delete;

  // Records the calling thread as the main thread.
  void InitializeOnLoad();
  bool IsMainThread() const;
  bool IsMainThreadKnown() const;

  // Runs `action` now when `runImmediately` and the caller is the main thread, else queues it.
  // After Shutdown a queued action is dropped (logged).
  void Invoke(Action action, bool runImmediately);

  // Runs `action` on the main thread and returns once it has run (or failed). From the main
  // thread it runs directly. Returns false when the action did not run because the dispatcher
  // was shut down first.
  bool InvokeAndWait(Action action);

  // Runs queued actions in order, one at a time, outside the lock, until the queue is empty;
  // actions queued meanwhile run in the same pass. A throwing action is logged and the pass
  // goes on.
  void DispatchPass();

  // Stops taking actions. On the main thread the pending actions run first; from another thread
  // they are dropped. Either way every InvokeAndWait caller is released. Idempotent.
  void Shutdown();

  size_t PendingCount() const;

 private:
  struct Waiter {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    bool ran = false;
  };
  struct Item {
    Action action;
    std::shared_ptr<Waiter> waiter;  // set by InvokeAndWait
  };
  void ShutdownImpl(bool runPending, bool logIt);
  static void Run(Item& item);
  static void Release(Waiter& waiter, bool ran);

  std::atomic<bool> mainKnown_{false};
  std::atomic<std::thread::id> mainThread_{};
  mutable std::mutex mutex_;
  std::deque<Item> queue_;
  bool shutDown_ = false;
};

}  // namespace sdk
