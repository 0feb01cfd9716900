/*
 * Records the latest termination signal in a flag for the program to poll, and lets a scope hold
 * such signals back on its own thread.
 */
#include "engine/platform/QuitSignals.h"

#include <pthread.h>

namespace engine {
namespace {

volatile std::sig_atomic_t requested = 0;

void OnQuitSignal(int signal) { requested = signal; }

sigset_t QuitSet() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGHUP);
  return set;
}

}  // namespace

void QuitSignals::Install() {
  struct sigaction action {};
  action.sa_handler = OnQuitSignal;
  action.sa_mask = QuitSet();  // one handler at a time
  action.sa_flags = SA_RESTART;
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

int QuitSignals::Requested() { return requested; }

void QuitSignals::Clear() { requested = 0; }

QuitSignals::Hold::Hold() {
  sigset_t set = QuitSet();
  pthread_sigmask(SIG_BLOCK, &set, &previous_);
}

// Restoring the saved mask instead of unblocking lets holds nest: an inner one ends without
// lifting the outer one's block.
QuitSignals::Hold::~Hold() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

}  // namespace engine
