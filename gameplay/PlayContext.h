#pragma once
// What one play owns: the racers' tuning and the running results. The game (GameState) owns one
// PlayContext and hands it by reference to the racers, the HUD and the screens that read a play;
// nothing below the game reaches the game for these values.
#include <array>

// The racers' tuning for this play. The speeds are copied from the player profile when a play
// starts (the debug screen writes both).
struct RacerTuning {
  float gravity = -5.3f;       ///< m/s², the world's gravity while racing
  float airSpinSpeed = 6.0f;   ///< spin speed while the touch is held
  float aimingSpeed = 0.7f;    ///< aim swing speed
  float inertiaSpeed = 1.0f;   ///< spin kept after letting go
  int spinMode = 1;
};

// The results of the play in progress.
struct PlayResults {
  int lives = 3;
  int bonesBroken = 0;
  int coinsPicked = 0;
  float jumpScore = 0;
  float previousJumpScore = 0;
  float jumpAngle = 0;  ///< degrees turned in the current jump
};

struct PlayContext {
  RacerTuning tuning;
  PlayResults results;
};
