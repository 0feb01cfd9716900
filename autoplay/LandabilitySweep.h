#pragma once
// Sweeps a level's landability: a bot plays the level once for every pair of its grid, through
// the game's own input and the real physics, and records each play's verdict (LandabilityMap).
//
// One play of a pair (aim `a`, spin `s`): press, hold `a` seconds, let go; at the top of the
// flight (the root stops climbing) press again, hold `s` seconds, let go (0: no spin). A game
// that stops and waits for a touch (the first tutorial's prompts) gets one, as a player who
// follows its prompts does: a press when the pointer is up, a let-go when it is held; an aim
// the level does not take yet is held on. A continuous level's every jump is flown with the same
// pair until the target is reached (at most kMaxJumps jumps). The verdict is taken as soon as
// the game gives it (the landing's decision or the crash); then the play starts over on the
// loaded level (the racer's reset, the level's props back in place), without the game-over
// screen or the map. Moving obstacles run on between plays.
#include <optional>
#include <string>

#include "autoplay/LandabilityMap.h"

class MainScene;

class LandabilitySweep {
 public:
  static constexpr int kMaxJumps = 4;         ///< a continuous level's jumps per play
  static constexpr float kMaxPlaySeconds = 25;  ///< a play without a verdict by then has none

  explicit LandabilitySweep(MainScene& game);

  // Whether `_uid` is a level a sweep can play: a world-map level (the autoplay plan's levels;
  // no pirate or race level). On false, `*_why` says what is wrong.
  bool CanSweep(const std::string& _uid, std::string* _why) const;
  // The standard grid for the level's jump (standing or off a bar).
  LandabilityGrid GridFor(const std::string& _uid) const;
  // Gets the game past its start-up, loads the level and plays every cell of the grid.
  // `CanSweep(_uid)` must hold.
  LandabilityMap Sweep(const std::string& _uid, const LandabilityGrid& _grid);

 private:
  void Step();
  void StartUp();
  void LoadLevel(const std::string& _uid);
  LandabilityCell PlayCell(float _aimSeconds, float _spinSeconds);
  void StartOver();
  void Down();
  void Up();

  MainScene& game_;
  bool held_ = false;
  long frames_ = 0;
};

// The landable share of a level (LandabilityMap::Share) on the standard grid, played in a game
// of its own on a memory store with the shipped assets of `_assetsDir`; -1 when `_uid` cannot be
// swept.
float LandableShare(const std::string& _assetsDir, const std::string& _uid);
