#pragma once
// The seam between the HUD and the local racer it reads and drives. (The rest of what the HUD
// asks for, the screens, the replay recorder and the game, it reaches through GameUI's seams.)
#include <functional>

// What the HUD reads of the local racer.
struct HudRacer {
  bool present = false;  ///< there is a local racer
  bool jumped = false;
  bool aiming = false;
  bool crashed = false;
  int jumpsCount = 0;
};

struct UIGameLinks {
  // ---- the local racer
  std::function<HudRacer()> racer;
  std::function<void()> changeTrick;        ///< ChangePlayerTrick, then ReadyPlayerToJump(true)
  std::function<void()> ignoreNextRelease;  ///< sets the racer's ignoreNextMouseButtonUp
  std::function<void(bool spin)> debugJump;  ///< the debug buttons: the racer jumps by itself
};
