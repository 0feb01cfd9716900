#pragma once
// What the screens read of the running game that the game itself sets: the game state the
// screen machine is in (and the one it came from), and the interface scale of the screen. One
// game runs at a time, so these are class-wide values, as the game state's own were.
#include "content/Enums.h"

namespace screenstate {

inline gameState current = gameState::None;
inline gameState previous = gameState::None;

// The shorter side of the screen in pixels, and that side over the 640 pixels the interface
// was laid out for (set when the game wakes).
inline float minScreenLength = 0;
inline float screenScale = 1;

}  // namespace screenstate
