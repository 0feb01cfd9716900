/*
 * Passes static calls on to whichever runtime the atomic pointer names; Initialize or Use must set
 * it first, or actions are dropped.
 */
#include "sdk/MainThreadDispatcher.h"

#include <atomic>

#include "engine/core/Log.h"

namespace sdk {

namespace {
std::atomic<MainThreadDispatcherRuntime*> inUse{nullptr};
}

MainThreadDispatcherRuntime& MainThreadDispatcher::Initialize() {
  // Lives for the whole run and is never destroyed, so late callers at exit find it still there.
  static MainThreadDispatcherRuntime* processRuntime = new MainThreadDispatcherRuntime;
  // A repeated call from another thread keeps the main thread already recorded.
  if (!processRuntime->IsMainThreadKnown()) processRuntime->InitializeOnLoad();
  inUse.store(processRuntime);
  return *processRuntime;
}

void MainThreadDispatcher::Use(MainThreadDispatcherRuntime* runtime) { inUse.store(runtime); }

MainThreadDispatcherRuntime* MainThreadDispatcher::Runtime() { return inUse.load(); }

void MainThreadDispatcher::Invoke(Action action, bool runImmediately) {
  // The pointer is read once, so a concurrent Use(nullptr) cannot clear it between the test and
  // the call.
  if (auto* runtime = inUse.load()) return runtime->Invoke(std::move(action), runImmediately);
  engine::log::Error("MainThreadDispatcher: no dispatcher in use, action dropped");
}

bool MainThreadDispatcher::InvokeAndWait(Action action) {
  if (auto* runtime = inUse.load()) return runtime->InvokeAndWait(std::move(action));
  engine::log::Error("MainThreadDispatcher: no dispatcher in use, action dropped");
  return false;
}

}  // namespace sdk
