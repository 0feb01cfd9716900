#pragma once
// The phase of a racer's jump, from standing on the start to the landing or the crash. A racer is
// in exactly one; GamePlayer::EnterPhase is the one place that changes it. The ways on:
//   Ready -> Aiming                    the touch (the CPU racer aims by itself)
//   Aiming -> Flying                   the release launches
//   Flying -> TouchingDown             the feet come down safely
//   TouchingDown -> Landed             0.6 s later the landing is judged
//   Flying, TouchingDown -> Crashed    a wrong contact, out of bounds, a flight of more than 10 s
//   Landed -> Crashed                  a pirate-world miss on the last life
//   any -> Ready                       the next jump, a retry, a new play (and the CPU racer that
//                                      finds no landing zone to aim at)
#include <cstdint>

// In the order of a jump: the racer's flag accessors (jumped, collided, landed) compare against it.
enum class RacerPhase : uint8_t {
  Ready,         ///< on the start (or hanging from the bar), before the touch
  Aiming,        ///< the aim swings while the touch is held (the CPU racer: its own aim and push)
  Flying,        ///< launched; nothing touched yet
  TouchingDown,  ///< came down on its feet; the landing is judged 0.6 s after the contact
  Landed,        ///< the landing was judged: zone, score, the end of the jump
  Crashed,       ///< came down wrong, fell out of bounds, flew too long, or lost the last life
};

namespace racer_phase {
// Whether a racer in `_from` may go on to `_to` (the ways above).
bool CanEnter(RacerPhase _from, RacerPhase _to);
const char* Name(RacerPhase _phase);
}  // namespace racer_phase
