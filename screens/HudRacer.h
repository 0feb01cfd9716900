#pragma once
// What the HUD reads of the local racer and asks of it. Implemented over the play's local racer
// (PlayRacerControl, screens/UIGameRacer) and handed to the HUD once where the scene is built.

// What the HUD reads of the local racer.
struct HudRacer {
  bool present = false;  ///< there is a local racer
  bool jumped = false;
  bool flying = false;  ///< launched and not yet touched down
  bool aiming = false;
  bool crashed = false;
  int jumpsCount = 0;
};

class HudRacerControl {
 public:
  virtual ~HudRacerControl() = default;
  virtual HudRacer State() const = 0;
  virtual void ChangeTrick() = 0;        ///< ChangePlayerTrick, then ReadyPlayerToJump(true)
  virtual void IgnoreNextRelease() = 0;  ///< the touch that pressed a HUD button does not launch
  virtual void DebugJump(bool _spin) = 0;  ///< the debug buttons: the racer jumps by itself
};
