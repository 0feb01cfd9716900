#pragma once
// SIGTERM, SIGINT and SIGHUP ask the application to quit the way closing its window does: the
// handler only records the signal, and the frame loop sees it and takes the quit path (which
// saves). While a Hold lives the three signals wait, so a second one cannot cut a save short;
// they never end the process once Install has run.
#include <csignal>

namespace engine {

class QuitSignals {
 public:
  // Installs the handler for the three signals (again: no change).
  static void Install();
  // The signal that asked to quit; 0 while none has.
  static int Requested();
  // Forgets a request (tests).
  static void Clear();

  // Blocks the three signals in this thread while it lives; they arrive when it ends.
  class Hold {
   public:
    Hold();
    ~Hold();
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

   private:
    sigset_t previous_;
  };
};

}  // namespace engine
