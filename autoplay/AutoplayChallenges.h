#pragma once
// What the bot aims for in a play beyond the landing, read from the level's challenges.
//
// A level's first play is the plain one (front flips, the best zone). Each play after it, while
// the retry budget lasts, goes for the first challenge still open that a way is left for (each
// kind has one or two ways, tried in turn):
//   back flips           the trick button turned to the back flip; then with a turn fewer
//   front flips, score   as many turns as the hold can reach (no margin kept)
//   land in an area      the aim comes down in the area instead of the zone
//   jump through         the aim's arc passes through the area
//   bones                a head-first landing; then the spin held through the whole flight
//   head bump            the arc that brings the head through the area, no spin; then the
//                        root's arc through it, the turns flown head first
//   land on target, limited jumps   the plain play again, twice at most
// What a play earned is read back from the level's challenges (the profile keeps them).
#include <optional>
#include <string>
#include <vector>

#include "content/Data.h"
#include "engine/core/Math.h"

struct PilotJump;

struct AutoplayAttempt {
  challengeType aim;          ///< the challenge the play goes for
  int trick = 0;              ///< 0 front flip, 1 back flip (the trick button)
  float turnMargin = -1;      ///< degrees the turns keep in hand (0 bold); < 0 the pilot's own
  bool spinOut = false;       ///< hold the spin until the body touches
  bool headFirst = false;     ///< fly the turns half a turn past upright
  bool noSpin = false;        ///< no spin at all (the body keeps its launch pitch, head first up)
  bool anyLanding = false;    ///< the aim need not come down on safe ground
  bool landIn = false;        ///< the landing's target is `area`
  bool through = false;       ///< the arc passes through `area`
  engine::Vec3 area{0};       ///< where the area is (its sensors' middle)
};

// "land_on_target", "back_flips", ... (the challenge's kind as the records name it).
const char* ChallengeKindName(challengeType _type);

// The next attempt for `_level` once the aims in `_tried` were played (a kind once for each of
// its ways tried); none when no open challenge has a way left.
std::optional<AutoplayAttempt> NextAttempt(const Data::Level& _level, const std::vector<challengeType>& _tried);

// Sets the pilot's jump for the attempt (its target, the point its arc passes, its turns).
void AimFor(const AutoplayAttempt& _attempt, PilotJump& _jump);

// One challenge of a level and whether the profile has it.
struct ChallengeState {
  std::string kind;
  bool earned = false;
};
std::vector<ChallengeState> ReadChallenges(const Data::Level& _level);
