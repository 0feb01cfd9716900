#pragma once
// What one play owns: the racers' tuning, the running results, the racers and the coin pool of
// the play, and the seams toward the screens and the game. The game (GameState) owns one
// PlayContext and hands it by reference to the racers, the HUD and the screens that read a play;
// nothing below the game reaches the game for these values. The speeds of the racers are the
// player profile's (the debug screen tunes them there).
#include <array>
#include <vector>

#include "gameplay/PickupPool.h"
#include "gameplay/RacerSeams.h"

class GamePlayer;

// The racers' tuning for this play.
struct RacerTuning {
  float gravity = -5.3f;  ///< m/s², the world's gravity while racing (a crashed racer's bodies fall harder)
  int spinMode = 1;       ///< 1: aimed standing, 2: swung on a bar (set for each jump)
};

// The results of the play in progress: the local racer's (another racer of a race keeps its own).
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
  RacerSeams seams;
  // The racers of the play: the local one (made with the scene) and the CPU ones of a race.
  GamePlayer* localRacer = nullptr;
  std::vector<GamePlayer*> cpuRacers;
  PickupPool pickups;
  // A pirate run: the level indexes of its levels, and the position of the one being played
  // (PirateRunLength() once the run is finished).
  std::array<int, 5> currentPirateLevelIndexes{};
  int currentPirateLevelIndex = -1;

  // Starts a run over `_levelIndexes` at its first level: a shorter story leaves the other slots
  // empty (-1), a longer one is cut.
  void StartPirateRun(const std::vector<int>& _levelIndexes) {
    for (size_t i = 0; i < currentPirateLevelIndexes.size(); ++i)
      currentPirateLevelIndexes[i] = i < _levelIndexes.size() ? _levelIndexes[i] : -1;
    currentPirateLevelIndex = 0;
  }
  int PirateRunLength() const { return static_cast<int>(currentPirateLevelIndexes.size()); }
};
