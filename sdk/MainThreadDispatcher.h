#pragma once
// Class-wide facade over the dispatcher in use. Initialize() makes the process-wide runtime
// (recording the calling thread as the main thread when none is known yet) and registers it; the
// game's frame loop then calls MainThreadDispatcher::Runtime()->DispatchPass() once per frame.
// Tests register a runtime of their own with Use().
#include "sdk/MainThreadDispatcherRuntime.h"

namespace sdk {

class MainThreadDispatcher {
 public:
  using Action = MainThreadDispatcherRuntime::Action;

  // Creates the process-wide runtime on first use and registers it as the one in use.
  static MainThreadDispatcherRuntime& Initialize();
  // Registers `runtime` as the one in use (nullptr: none). The caller keeps it alive while used.
  static void Use(MainThreadDispatcherRuntime* runtime);
  // The runtime in use, or nullptr.
  static MainThreadDispatcherRuntime* Runtime();

  // Forward to the runtime in use; without one the action is dropped and an error logged
  // (InvokeAndWait then returns false at once).
  static void Invoke(Action action, bool runImmediately);
  static bool InvokeAndWait(Action action);
};

}  // namespace sdk
