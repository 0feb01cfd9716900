/*
 * Holds the rules for moving between racer phases, and the phases' names as text.
 */
#include "gameplay/RacerPhase.h"

namespace racer_phase {

// Judged by the target phase: a normal jump goes Ready, Aiming, Flying, TouchingDown, Landed, with
// no step skipped. Only Ready can be entered from itself.
bool CanEnter(RacerPhase _from, RacerPhase _to) {
  switch (_to) {
    case RacerPhase::Ready: return true;  // readied for the next jump whatever happened
    case RacerPhase::Aiming: return _from == RacerPhase::Ready;
    case RacerPhase::Flying: return _from == RacerPhase::Aiming;
    case RacerPhase::TouchingDown: return _from == RacerPhase::Flying;
    case RacerPhase::Landed: return _from == RacerPhase::TouchingDown;
    case RacerPhase::Crashed:
      // A crash can still follow a landing, but not come before the launch.
      return _from == RacerPhase::Flying || _from == RacerPhase::TouchingDown || _from == RacerPhase::Landed;
  }
  return false;
}

const char* Name(RacerPhase _phase) {
  switch (_phase) {
    case RacerPhase::Ready: return "Ready";
    case RacerPhase::Aiming: return "Aiming";
    case RacerPhase::Flying: return "Flying";
    case RacerPhase::TouchingDown: return "TouchingDown";
    case RacerPhase::Landed: return "Landed";
    case RacerPhase::Crashed: return "Crashed";
  }
  return "?";
}

}  // namespace racer_phase
