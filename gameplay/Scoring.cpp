/*
 * Turns plain numbers about a jump into outcomes: rotation into flips, a landing zone into points,
 * a finished play into records and coins, and a target's position into a launch. Results depend on
 * the arguments, and what must last between calls lives with the caller, as in FlipState or the
 * Data::Level that takes the records. CountFlips measures rotation with WrappedDelta, and
 * ScoreAfterLanding gets its factor from ZoneMultiplier. ChallengeMet, ApplyRecords and
 * CoinsForScore round the score down themselves, so callers may pass a fraction.
 */
#include "gameplay/Scoring.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "gameplay/GamePlayerCurve.h"
#include "gameplay/LaunchArc.h"

namespace scoring {

float SignedTilt(const engine::Vec3& up, const engine::Vec3& right) {
  const engine::Vec3 worldUp = engine::kUp;
  const double lengths = double(glm::length(up)) * double(glm::length(worldUp));
  if (lengths < 1e-15) return 0.0f;
  const float angle = engine::Angle(up, worldUp);
  // The cross product is the axis that turns `up` back to world up, and its side of `right` gives
  // the sign. With y up, an `up` of (0, 0, 1) and a `right` of (1, 0, 0) give the cross product
  // (-1, 0, 0), so the tilt is -90.
  const float sign = glm::dot(glm::cross(up, worldUp), right) >= 0.0f ? 1.0f : -1.0f;
  return angle * sign;
}

float WrappedDelta(float from, float to) {
  // fmod keeps the sign of the difference, so a negative one is first lifted into 0..360. From 170
  // to -170 is -340, then 20: crossing the +-180 seam counts as a small turn, not nearly a full
  // one.
  float d = std::fmod(to - from, 360.0f);
  if (d < 0) d += 360.0f;
  if (d > 180.0f) d -= 360.0f;
  return std::fabs(d);
}

float UprightTilt(float m, float dt) {
  if (std::fabs(m) <= 1.0f) return m;
  // The step is capped at the tilt itself: at dt 0.1 a tilt of 30 becomes 20, while 5 becomes 0. A
  // negative dt moves nothing.
  const float step = std::min(100.0f * std::max(dt, 0.0f), std::fabs(m));
  return m > 0 ? m - step : m + step;
}

bool CountFlips(FlipState& s, float previousTilt, float tilt, int activeTrick, float angleLimit) {
  const float delta = WrappedDelta(previousTilt, tilt);
  // The limit is tested before the frame is added, so the last frame may pass it: with limit 280,
  // a jumpAngle of 275 and a turn of 10 end at 285, and both angles then stand still.
  if (angleLimit < 0 || s.jumpAngle < angleLimit) {
    s.jumpAngle += delta;
    s.tempAngle += delta;
  }
  if (s.tempAngle < kDegreesPerFlip) return false;
  if (activeTrick == 0) ++s.frontFlipCount;
  else ++s.backFlipCount;
  // The surplus carries over: 265 plus 10 counts a flip and leaves 5. As a frame adds at most 180,
  // what is left stays below 270, so one flip per call is enough.
  s.tempAngle -= kDegreesPerFlip;
  return true;
}

int FlipSoundIndex(int totalFlips) { return totalFlips >= 1 && totalFlips <= 5 ? totalFlips : 0; }

float ZoneMultiplier(int zone) {
  switch (zone) {
    case 0: return 2.0f;
    case 1: return 1.5f;
    case 2: return 1.2f;
    default: return 0.0f;
  }
}

float ScoreAfterLanding(float score, int zone, levelType type) {
  const float m = ZoneMultiplier(zone);
  // This return skips the rounding too, so the kept score may have a fraction. Elsewhere 101 in
  // zone 2 gives 121.2 and becomes 121.
  if (type == levelType::ContinuousJump && m == 0.0f) return score;
  return std::floor(m * score);
}

std::vector<std::string> LandingTerms(bool targetHit, int finalZone, levelType type, float targetDistance) {
  if (targetHit && finalZone == 0) return {"landing_great01", "landing_great02", "landing_great03"};
  if (targetHit) return {"landing_good01", "landing_good02", "landing_good03"};
  // A miss has a message in single-jump levels alone; for other types the list is empty, which the
  // caller must check before drawing a term.
  if (type != levelType::SingleJump) return {};
  if (targetDistance < 1.0f) return {"landing_almost01", "landing_almost02", "landing_almost03"};
  return {"landing_fail01", "landing_fail02"};
}

const std::vector<std::string>& CrashTerms() {
  static const std::vector<std::string> terms = {"landing_crash01", "landing_crash02", "landing_crash03",
                                                 "landing_crash04"};
  return terms;
}

bool ChallengeMet(const Data::Challenge& c, const PlayFacts& f, bool areaSatisfied) {
  // Rounded down before judging, so 99.9 points do not meet a target of 100.
  const int score = static_cast<int>(std::floor(f.jumpScore));
  switch (c.type) {
    case challengeType::Score: return !f.crashed && c.targetValue <= static_cast<float>(score);
    case challengeType::Bones: return f.crashed && c.targetValue <= static_cast<float>(f.bonesBroken);
    case challengeType::JumpThroughArea: return areaSatisfied;
    case challengeType::LandInArea: return !f.crashed && areaSatisfied;
    case challengeType::FrontFlips: return !f.crashed && c.targetValue <= static_cast<float>(f.frontFlipCount);
    case challengeType::BackFlips: return !f.crashed && c.targetValue <= static_cast<float>(f.backFlipCount);
    case challengeType::BumpHeadArea: return f.crashed && areaSatisfied;
    case challengeType::LandOnTarget: return !f.crashed && score > 0;
    // The comparison is reversed here, as the target is an upper bound: a target of 3 is met by
    // three jumps or fewer.
    case challengeType::LimitedJumps: return !f.crashed && c.targetValue >= static_cast<float>(f.jumpsCount);
  }
  return false;
}

EndOfJump DecideEndOfJump(levelType type, bool crashed, bool targetHit, bool isLocal) {
  switch (type) {
    case levelType::SingleJump:
      return crashed ? EndOfJump::ZeroScoreGameIsOver : EndOfJump::GameIsOver;
    case levelType::ContinuousJump:
      // In each level type the crash is tested before the target, so a crash on the target still
      // ends as a crash.
      if (crashed) return EndOfJump::ZeroScoreGameIsOver;
      return targetHit ? EndOfJump::GameIsOver : EndOfJump::NextJumpHere;
    case levelType::Multiplayer:
      if (crashed) return EndOfJump::BackToStart;
      if (targetHit) return isLocal ? EndOfJump::GameIsOver : EndOfJump::Nothing;
      return EndOfJump::NextJumpHere;
    case levelType::PirateWorld:
      if (crashed) return EndOfJump::PirateRetry;
      return targetHit ? EndOfJump::PirateAdvance : EndOfJump::PirateLoseLife;
  }
  return EndOfJump::GameIsOver;
}

void ApplyRecords(Data::Level& level, float jumpScore, int bonesBroken, int frontFlips, int backFlips) {
  // Taking the larger value means a best cannot drop, and applying the same play twice changes
  // nothing more.
  level.highscore = std::max(level.highscore, static_cast<int>(std::floor(jumpScore)));
  level.highbones = std::max(level.highbones, bonesBroken);
  level.highfrontflips = std::max(level.highfrontflips, frontFlips);
  level.highbackflips = std::max(level.highbackflips, backFlips);
}

// 250 points pay 2 coins and 99 pay none; a negative score is held at 0.
int CoinsForScore(float jumpScore) { return std::max(0, static_cast<int>(std::floor(jumpScore / 100.0f))); }

std::vector<nlohmann::json> Achievements(const Data::Level& level, bool localCrashed) {
  std::vector<nlohmann::json> out;
  for (const auto& cp : level.challenges) {
    const Data::Challenge& c = *cp;
    // Challenges completed in earlier plays stay out, so they are not reported again.
    if (!c.justCompleted) continue;
    const int value = static_cast<int>(c.targetValue);
    switch (c.type) {
      case challengeType::LandOnTarget: out.push_back({{"land_on_target", 1}}); break;
      case challengeType::Score: out.push_back({{"get_points", value}}); break;
      case challengeType::Bones: out.push_back({{"break_bones", value}}); break;
      case challengeType::JumpThroughArea: out.push_back({{"jump_through", c.targetString}}); break;
      case challengeType::BumpHeadArea: out.push_back({{"bump_head_on", c.targetString}}); break;
      case challengeType::LandInArea: out.push_back({{"land_in", c.targetString}}); break;
      case challengeType::FrontFlips: out.push_back({{"do_frontflips", value}}); break;
      case challengeType::BackFlips:
        if (!localCrashed) out.push_back({{"do_backflips", value}});
        break;
      case challengeType::LimitedJumps: out.push_back({{"limited_jumps", value}}); break;
    }
  }
  return out;
}

InterstitialChoice DecideInterstitial(const InterstitialFacts& f, std::vector<std::string>* log) {
  auto say = [&](std::string s) {
    // A null log drops the lines without changing the decision.
    if (log) log->push_back(std::move(s));
  };
  if (f.group == "A") {
    if (!f.pirateLevel && f.backflipTutorialFinished && f.purchases < 1) {
      say("AdsTest: game wants to show interstitital");
      return InterstitialChoice::ShowAdBreak;
    }
    if (f.purchases > 0) say("AdsTest: will NOT show interstitital because player bought in-app purchase");
    if (f.backflipTutorialFinished)
      say("AdsTest: too early to show interstitital, 60 seconds haven't passed yet, only " +
          std::to_string(static_cast<long long>(f.secondsSinceLastInterstitial)));
    else
      say("AdsTest: will NOT show interstitital because player haven't finished backflip tutorial (level 5)");
    return InterstitialChoice::GameOverScreen;
  }
  if (f.group == "B") {
    // This group needs both waiting times to have passed, does not look at pirateLevel and logs
    // nothing.
    if (f.backflipTutorialFinished && f.secondsSinceAppStart >= 120 && f.secondsSinceLastInterstitial >= 60 &&
        f.purchases < 1)
      return InterstitialChoice::ShowAdBreak;
    return InterstitialChoice::GameOverScreen;
  }
  return InterstitialChoice::GameOverScreen;
}

BoneCount CountBones(float impact, int bonesBroken, float secondsSinceLastCount) {
  BoneCount out;
  // Written as a negated comparison so that a NaN impact is rejected too.
  if (!(impact > 0.1f)) return out;
  if (!(bonesBroken == 0 || (impact > 0.3f && secondsSinceLastCount > 0.3f))) return out;
  out.counted = true;
  out.firstBone = bonesBroken == 0;
  // Half the impact, rounded up and at least 1, times ten: 0.2 adds 10 and 3 adds 20. The total
  // may pass 100, since the test looks at the count before the addition; after that an impact is
  // still counted but adds 0.
  if (bonesBroken < 100) out.added = 10 * std::max(1, static_cast<int>(std::ceil(impact * 0.5f)));
  return out;
}

float TrampolineForce(float verticalSpeed) { return std::fabs(verticalSpeed) * kTrampolinePerSpeed + kTrampolinePush; }

float AimRailBlend(float a) {
  // The blend rises over 0..60, holds 1 up to 100 and falls to 0 at 150, so 30 and 125 both give
  // 0.5.
  if (!(a > 0.0f && a < 150.0f)) return 0.0f;
  if (a < 60.0f) return std::clamp(a / 60.0f, 0.0f, 1.0f);
  if (a > 100.0f) return 1.0f - std::clamp((a - 100.0f) / 50.0f, 0.0f, 1.0f);
  return 1.0f;
}

float BallsiticArc(float diffX, float diffY, float velocity, float g) {
  const double v2 = double(velocity) * velocity;
  const double root = v2 * v2 - double(g) * (2.0 * diffY * v2 + double(g) * diffX * diffX);
  // The plus before the root picks the steeper of the two arcs. For diffX 5, diffY 0, velocity 10
  // and g 10, the root is 7500 and the angle 75 degrees. A target out of reach makes the root
  // negative and the result NaN, which becomes 0.
  const double r = std::atan((v2 + std::sqrt(root)) / (double(g) * diffX)) * engine::kRad2Deg;
  return std::isnan(r) ? 0.0f : static_cast<float>(r);
}

float TimeOfFlight(float speed, float angleDegrees, float yOffset, float gravity) {
  return launch::TimeToPlane(yOffset, std::sin(angleDegrees * engine::kDeg2Rad) * speed, gravity);
}

float InverseCurve(const AimCurve& curve, float value, float step) {
  if (!(step > 0.0f)) step = kInverseCurveStep;
  const float end = curve.LastKeyTime();
  // Counted steps: no float drift, and a bounded loop whatever the curve.
  const long n = static_cast<long>(std::ceil(end / step));
  // The end is left out: with a last key at 1 and a step of 0.25, the samples are 0, 0.25, 0.5 and
  // 0.75.
  for (long i = 0; i < n && i < 1000000; ++i) {
    const float t = static_cast<float>(i) * step;
    if (std::fabs(curve.Evaluate(t) - value) < 0.05f) return t;
  }
  return 0.0f;
}

float CpuAimAngle(float a, float minAngle, float maxAngle, float r01) {
  const float lo = std::min(std::fabs(minAngle), std::fabs(maxAngle));
  const float hi = std::max(std::fabs(minAngle), std::fabs(maxAngle));
  const float sign = (minAngle < 0 || maxAngle < 0) ? -1.0f : 1.0f;
  float chosen;
  if (a >= 90.0f) {
    // The random part lowers the angle from `hi` but stays 5 degrees above `lo` when the range is
    // wider than that. For -60..-20, `a` 95 and r01 0.5, r is 17.5 and the result -42.5.
    const float r = std::clamp(r01, 0.0f, 1.0f) * std::max(0.0f, hi - lo - 5.0f);
    chosen = a < lo ? lo : std::min(a, hi - r);
  } else {
    chosen = a < lo ? lo : std::min(a, hi);
  }
  return sign * chosen;
}

float CpuSpinTime(float g) {
  // A target above the start lengthens the spin, a drop shortens it: -1 gives 0.86 s, 5 gives
  // 0.635 s and 10 gives 0.46 s. From a drop of 20 on it stays at 0.26 s.
  if (g < 0) return 0.76f - g / 10.0f;
  if (g <= 5.5f) return 0.76f - std::pow(g / 10.0f, 3.0f);
  return 0.76f - (std::clamp(g / 20.0f, 0.0f, 1.0f) * 0.4f + 0.1f);
}

}  // namespace scoring
