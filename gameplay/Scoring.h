#pragma once
// The rules of a jump, free of scene objects and screens: the signed tilt, flip counting, the
// flight score, the landing multiplier, the landing message, challenge judging, the end-of-jump
// branch by level type, the records and balances of a finished play, broken-bone counting, the
// trampoline bounce, and the CPU racer's ballistics. GamePlayer applies them; tests check them
// by table.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "content/Data.h"
#include "content/Enums.h"
#include "engine/core/Math.h"

class AimCurve;

namespace scoring {

// ---- Tilt ----
// Angle in degrees between `up` and world up, signed by the object's `right` axis: +1 when
// (up x world up) . right >= 0, else -1. Rotating an object about its own right axis by +t gives
// it the tilt -t. 0 when either vector is (nearly) zero.
float SignedTilt(const engine::Vec3& up, const engine::Vec3& right);
// The shortest unsigned way from one angle to another, in 0..180 degrees.
float WrappedDelta(float from, float to);
// One frame of the upright correction after a safe landing: moves the tilt `m` towards 0 by
// 100 degrees a second, never past 0 (a long frame cannot hop over the +-1 degree band).
float UprightTilt(float m, float dt);

// ---- Flips ----
struct FlipState {
  float tempAngle = 0;   ///< degrees gathered towards the next flip
  float jumpAngle = 0;   ///< degrees of rotation of the whole jump
  int frontFlipCount = 0;
  int backFlipCount = 0;
};
inline constexpr float kDegreesPerFlip = 270.0f;
// Adds the frame's rotation (from the previous tilt to the current one) and counts at most one
// flip, in the direction of `activeTrick` (0 front, 1 back). `angleLimit` stops the angles from
// growing once jumpAngle reached it (the first tutorial level uses 280; others pass a negative
// value for no limit). True when a flip was counted.
bool CountFlips(FlipState& state, float previousTilt, float tilt, int activeTrick, float angleLimit = -1);
// Flip sound number for a total of flips (1..5), 0 from the sixth on.
int FlipSoundIndex(int totalFlips);

// ---- Score ----
inline constexpr float kFlightScorePerSecond = 60.0f;
inline constexpr float kSpinScorePerSecond = 120.0f;
inline constexpr float kFlipScore = 100.0f;
inline constexpr float kCrashGravity = -10.0f;  ///< m/s², a crashed racer's bodies fall under it
// Zone multiplier: 0 -> 2, 1 -> 1.5, 2 -> 1.2, any other zone (10: none) -> 0.
float ZoneMultiplier(int zone);
// The score after the landing in `zone`: multiplied and rounded down, except that a
// continuous-jump landing outside every zone keeps the score.
float ScoreAfterLanding(float score, int zone, levelType type);
// Landing message terms to draw one from, for a landing that is not a crash.
std::vector<std::string> LandingTerms(bool targetHit, int finalZone, levelType type, float targetDistance);
// Broken-bones cry terms.
const std::vector<std::string>& CrashTerms();

// ---- Challenges ----
struct PlayFacts {
  bool crashed = false;
  float jumpScore = 0;
  int bonesBroken = 0;
  int frontFlipCount = 0;
  int backFlipCount = 0;
  int jumpsCount = 0;
};
// What the challenge's own area reports: rings all passed (JumpThroughArea), a foot inside
// (LandInArea), the head hit a sensor (BumpHeadArea). Unused for the other kinds.
bool ChallengeMet(const Data::Challenge& challenge, const PlayFacts& facts, bool areaSatisfied);
inline constexpr int kCoinsPerChallenge = 10;

// ---- End of a jump ----
enum class EndOfJump {
  GameIsOver,           ///< end the play as it stands
  ZeroScoreGameIsOver,  ///< score 0, then end the play
  NextJumpHere,         ///< "reset" trigger and ReadyPlayerToJump(false): go on from where it stands
  BackToStart,          ///< ResetPlayer(false, false, isLocal)
  Nothing,              ///< the CPU racer's target hit in a race
  PirateAdvance,        ///< next level of the pirate run (or the end of the run)
  PirateRetry,          ///< same level again with the score of before the jump
  PirateLoseLife,       ///< a missed landing: a life goes, then retry or end
};
EndOfJump DecideEndOfJump(levelType type, bool crashed, bool targetHit, bool isLocal);
// A pirate-world crash with no lives left ends the play with score 0.
inline bool PirateCrashEndsPlay(int lives) { return lives <= 0; }

// ---- End of the play ----
// Raises the level's bests.
void ApplyRecords(Data::Level& level, float jumpScore, int bonesBroken, int frontFlips, int backFlips);
// Coins the play's score pays (and the game-over screen shows as gold).
int CoinsForScore(float jumpScore);
// The analytics entries of the challenges completed in this play, one key each.
std::vector<nlohmann::json> Achievements(const Data::Level& level, bool localCrashed);

enum class InterstitialChoice { ShowAdBreak, GameOverScreen };
struct InterstitialFacts {
  std::string group;  ///< the A/B group of the interstitial rule
  bool pirateLevel = false;
  bool backflipTutorialFinished = false;
  int purchases = 0;
  double secondsSinceAppStart = 0;
  double secondsSinceLastInterstitial = 0;
};
// The decision and the lines to log, in order.
InterstitialChoice DecideInterstitial(const InterstitialFacts& facts, std::vector<std::string>* logLines);

// ---- Bones ----
struct BoneCount {
  bool counted = false;
  bool firstBone = false;  ///< the cry and the crash message go with it
  int added = 0;
};
// Whether the frame's strongest impact counts, and what it adds to `bonesBroken`. The first
// bone of a jump counts from 0.1; later ones need more than 0.3 and more than 0.3 s since the
// last count. Nothing is added once the count reached 100.
BoneCount CountBones(float impact, int bonesBroken, float secondsSinceLastCount);

// ---- Trampoline ----
inline constexpr float kTrampolineCooldown = 1.0f;  ///< s
inline constexpr float kTrampolinePush = 280.0f;     ///< m/s² for one fixed step, whatever the fall
inline constexpr float kTrampolinePerSpeed = 10.0f;  ///< m/s² more per m/s of the fall
// The pad's push on a body coming down at `verticalSpeed`, applied for one fixed step (times the
// body's mass), so the body leaves at this times the step.
float TrampolineForce(float verticalSpeed);

// ---- Aim ----
// Blend of the bar-swing pose from the swing angle (degrees, 0..360).
float AimRailBlend(float aimAngle);

// ---- CPU racer ----
// Launch elevation (degrees) of the higher ballistic solution reaching `diffX` away and `diffY`
// higher at speed `velocity` under gravity `g` (> 0); 0 when there is none.
float BallsiticArc(float diffX, float diffY, float velocity, float g);
float TimeOfFlight(float speed, float angleDegrees, float yOffset, float gravity);
// The first time (stepping by `step` from 0 up to the curve's last key) at which the curve is
// within 0.05 of `value`; 0 when none. A step of 0 or less uses the default step.
inline constexpr float kInverseCurveStep = 1.0f / 120.0f;
float InverseCurve(const AimCurve& curve, float value, float step = kInverseCurveStep);
// The CPU aim angle from `a` (degrees from the vertical towards the target). The range is that
// of the racer (both bounds negative for a back flip); the angle is chosen within its magnitudes
// and carries the range's sign. `r01` in [0, 1] draws the random part for a flat or unreachable
// target.
float CpuAimAngle(float a, float minAngle, float maxAngle, float r01);
// Seconds the CPU racer spins after the launch for a drop (start height minus target height).
float CpuSpinTime(float drop);

}  // namespace scoring
