// The rules of a jump: tilt, flips, score, landing, challenges, end-of-jump branches, bones,
// trampoline and the CPU racer's ballistics.
#include <gtest/gtest.h>

#include <cmath>

#include "gameplay/GamePlayerCurve.h"
#include "gameplay/Scoring.h"

using namespace scoring;
using engine::Vec3;

namespace {

// The up and right axes of an object pitched about its own right axis by `deg`.
float TiltAfterPitch(float deg, float yaw = 0) {
  // The right-hand rotation acts first, so the pitch happens about the object's right axis and the
  // yaw then turns the result about world up.
  engine::Quat q = engine::AngleAxis(yaw, engine::kUp) * engine::AngleAxis(deg, engine::kRight);
  return SignedTilt(q * engine::kUp, q * engine::kRight);
}

}  // namespace

// The yaw column shows that heading has no influence, and the rows past 90 degrees show that the
// sign survives being upside down: a pitch of -120 at yaw 180 gives 120.
TEST(SignedTilt, PitchAboutOwnRightGivesMinusTheAngle) {
  struct Case {
    float pitch, yaw, tilt;
  } cases[] = {{0, 0, 0}, {30, 0, -30}, {-30, 0, 30}, {90, 45, -90}, {-120, 180, 120}, {179, 0, -179}};
  for (const auto& c : cases) EXPECT_NEAR(TiltAfterPitch(c.pitch, c.yaw), c.tilt, 1e-3f) << c.pitch << " " << c.yaw;
  // A zero up vector has no direction and must give exactly 0, not NaN.
  EXPECT_EQ(SignedTilt(Vec3(0), engine::kRight), 0.0f);
}

// The result is a size without a sign. From 170 to -170 the plain difference is 340, and the short
// way round is 360 - 340 = 20.
TEST(SignedTilt, WrappedDeltaTakesTheShortWay) {
  EXPECT_NEAR(WrappedDelta(170, -170), 20, 1e-4);
  EXPECT_NEAR(WrappedDelta(-170, 170), 20, 1e-4);
  EXPECT_NEAR(WrappedDelta(10, 40), 30, 1e-4);
  EXPECT_NEAR(WrappedDelta(0, 180), 180, 1e-4);
}

TEST(UprightTilt, StepsAtHundredDegreesASecondAndNeverOvershoots) {
  // The step is 100 times the frame time, taken towards zero from either side: 0.1 s moves 30 to
  // 20 and -30 to -20.
  EXPECT_NEAR(UprightTilt(30, 0.1f), 20, 1e-4);
  EXPECT_NEAR(UprightTilt(-30, 0.1f), -20, 1e-4);
  // A long frame would step 20 degrees over a tilt of 5: it stops at 0 instead of -15.
  EXPECT_EQ(UprightTilt(5, 0.2f), 0);
  EXPECT_EQ(UprightTilt(-5, 0.2f), 0);
  // Within the band nothing moves.
  EXPECT_EQ(UprightTilt(0.8f, 1.0f), 0.8f);
}

TEST(Flips, EveryTwoHundredSeventyDegreesCountsOneFlipAtMostOnePerFrame) {
  // Rotation fed in steps of 10 degrees.
  struct Case {
    float degrees;
    int flips;
    float left;
  } cases[] = {{260, 0, 260}, {270, 1, 0}, {360, 1, 90}, {720, 2, 180}, {810, 3, 0}};
  for (const auto& c : cases) {
    FlipState s;
    float tilt = 0;
    for (float done = 0; done < c.degrees - 1e-3f; done += 10) {
      float next = tilt - 10;
      // Keeps the tilt in the range above -180 up to 180. The step from -170 therefore lands on
      // 180, and CountFlips has to see 10 degrees there, not 350.
      if (next <= -180) next += 360;
      CountFlips(s, tilt, next, 0);
      tilt = next;
    }
    // Each flip takes 270 off tempAngle while jumpAngle keeps the whole rotation. After 720
    // degrees there are 2 flips, 720 - 540 = 180 is left over, and jumpAngle is still 720.
    EXPECT_EQ(s.frontFlipCount, c.flips) << c.degrees;
    EXPECT_NEAR(s.tempAngle, c.left, 1e-2) << c.degrees;
    EXPECT_NEAR(s.jumpAngle, c.degrees, 1e-2) << c.degrees;
  }
}

TEST(Flips, DirectionFollowsTheTrickNotTheRotation) {
  FlipState s;
  // 265 plus the 10 degrees of the call below makes 275, just enough for one flip. The last
  // argument, 1 here and 0 in the front-flip tests, picks the counter.
  s.tempAngle = 265;
  // Rotating "forwards" (tilt going down) in a back-flip play still counts a back flip.
  EXPECT_TRUE(CountFlips(s, 0, -10, 1));
  EXPECT_EQ(s.backFlipCount, 1);
  EXPECT_EQ(s.frontFlipCount, 0);
}

TEST(Flips, OneFlipPerFrameEvenWithTwoFlipsOfAngleBanked) {
  FlipState s;
  // 600 would pay for two flips, but one call takes off 270 only once and leaves 330 banked.
  s.tempAngle = 600;
  EXPECT_TRUE(CountFlips(s, 0, 0, 0));
  EXPECT_EQ(s.frontFlipCount, 1);
  EXPECT_NEAR(s.tempAngle, 330, 1e-4);
}

TEST(Flips, TutorialLimitStopsTheAngles) {
  FlipState s;
  // The limit is compared with jumpAngle before the new rotation is added. 279 is under 280, so
  // the first call adds its full 10 and ends at 289; the second call then adds none of its 30
  // degrees to either angle.
  s.jumpAngle = 279;
  s.tempAngle = 100;
  CountFlips(s, 0, 10, 0, 280);  // below the limit: grows past it
  EXPECT_NEAR(s.jumpAngle, 289, 1e-4);
  CountFlips(s, 10, 40, 0, 280);  // at or over: neither grows
  EXPECT_NEAR(s.jumpAngle, 289, 1e-4);
  EXPECT_NEAR(s.tempAngle, 110, 1e-4);
}

TEST(Flips, SoundForTheFirstFiveOnly) {
  // The index equals the flip's number up to 5, and 0 stands for no sound.
  EXPECT_EQ(FlipSoundIndex(1), 1);
  EXPECT_EQ(FlipSoundIndex(5), 5);
  EXPECT_EQ(FlipSoundIndex(6), 0);
}

TEST(Landing, ZoneMultipliersAndTheContinuousMiss) {
  struct Case {
    levelType type;
    int zone;
    float before, after;
  } cases[] = {
      {levelType::SingleJump, 0, 333, 666},      {levelType::SingleJump, 1, 333, 499},
      {levelType::SingleJump, 2, 333, 399},      {levelType::SingleJump, 3, 333, 0},
      {levelType::SingleJump, 10, 333, 0},       {levelType::PirateWorld, 10, 500, 0},
      {levelType::Multiplayer, 10, 500, 0},      {levelType::ContinuousJump, 10, 333.5f, 333.5f},
      {levelType::ContinuousJump, 1, 333, 499},
  };
  // Zones 0, 1 and 2 multiply by 2, 1.5 and 1.2 and drop the fraction: 333 * 1.5 = 499.5 becomes
  // 499, and 333 * 1.2 = 399.6 becomes 399. Zone 3 and the miss, given as zone 10, bring the score
  // to 0. In a continuous jump a miss leaves the score untouched, fraction included, so 333.5
  // stays 333.5.
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(ScoreAfterLanding(c.before, c.zone, c.type), c.after) << int(c.type) << " zone " << c.zone;
}

// A hit is worded by its zone and a miss by the last argument. A missed continuous jump gives an
// empty list, so a caller must rule that case out before taking the first term.
TEST(Landing, MessageTerms) {
  EXPECT_EQ(LandingTerms(true, 0, levelType::Multiplayer, 5).front(), "landing_great01");
  EXPECT_EQ(LandingTerms(true, 2, levelType::SingleJump, 5).front(), "landing_good01");
  EXPECT_EQ(LandingTerms(false, 10, levelType::SingleJump, 0.5f).front(), "landing_almost01");
  EXPECT_EQ(LandingTerms(false, 10, levelType::SingleJump, 1.0f).size(), 2u);
  EXPECT_TRUE(LandingTerms(false, 10, levelType::ContinuousJump, 0.5f).empty());
}

TEST(Challenges, EachKindAgainstCrashAndValues) {
  struct Case {
    challengeType type;
    float target;
    PlayFacts facts;
    bool area;
    bool met;
    const char* why;
  } cases[] = {
      {challengeType::Score, 500, {false, 500.0f}, false, true, "500.0 meets 500"},
      {challengeType::Score, 500, {false, 499.9f}, false, false, "499.9 rounds down"},
      {challengeType::Score, 500, {true, 900.0f}, false, false, "crashed"},
      {challengeType::Bones, 30, {true, 0, 30}, false, true, "bones after a crash"},
      {challengeType::Bones, 30, {false, 0, 30}, false, false, "bones need a crash"},
      {challengeType::JumpThroughArea, 0, {true}, true, true, "rings count crashed too"},
      {challengeType::LandInArea, 0, {false}, true, true, "foot inside"},
      {challengeType::LandInArea, 0, {true}, true, false, "crashed inside"},
      {challengeType::FrontFlips, 2, {false, 0, 0, 2}, false, true, "two front"},
      {challengeType::BackFlips, 2, {false, 0, 0, 2, 1}, false, false, "one back"},
      {challengeType::BumpHeadArea, 0, {true}, true, true, "head bump crashed"},
      {challengeType::BumpHeadArea, 0, {false}, true, false, "head bump needs a crash"},
      {challengeType::LandOnTarget, 0, {false, 0.9f}, false, false, "score below one"},
      {challengeType::LandOnTarget, 0, {false, 1.0f}, false, true, "score one"},
      {challengeType::LimitedJumps, 2, {false, 0, 0, 0, 0, 1}, false, true, "first jump"},
      {challengeType::LimitedJumps, 2, {false, 0, 0, 0, 0, 2}, false, true, "second jump"},
      {challengeType::LimitedJumps, 2, {false, 0, 0, 0, 0, 3}, false, false, "third jump"},
  };
  // The facts are listed as crashed, score, bones, front flips, back flips and jumps, with
  // trailing ones left at their defaults. The area flag is worked out by the caller and passed in.
  // A crash rules out some kinds, is required by Bones and BumpHeadArea, and makes no difference
  // to JumpThroughArea. LimitedJumps counts from 1 and includes the target, so jump 2 of 2 still
  // passes.
  for (const auto& c : cases) {
    Data::Challenge ch(1, "", c.type, c.target);
    EXPECT_EQ(ChallengeMet(ch, c.facts, c.area), c.met) << c.why;
  }
}

// The local flag matters for a multiplayer hit: the local player's hit ends the game, while
// another player's does nothing on this side. A clean miss leads on to another jump in continuous
// and multiplayer levels but ends a single jump.
TEST(EndOfJump, BranchByLevelTypeAndOutcome) {
  struct Case {
    levelType type;
    bool crashed, hit, local;
    EndOfJump want;
  } cases[] = {
      {levelType::SingleJump, true, false, true, EndOfJump::ZeroScoreGameIsOver},
      {levelType::SingleJump, false, true, true, EndOfJump::GameIsOver},
      {levelType::SingleJump, false, false, true, EndOfJump::GameIsOver},
      {levelType::ContinuousJump, true, false, true, EndOfJump::ZeroScoreGameIsOver},
      {levelType::ContinuousJump, false, true, true, EndOfJump::GameIsOver},
      {levelType::ContinuousJump, false, false, true, EndOfJump::NextJumpHere},
      {levelType::Multiplayer, true, false, false, EndOfJump::BackToStart},
      {levelType::Multiplayer, false, true, true, EndOfJump::GameIsOver},
      {levelType::Multiplayer, false, true, false, EndOfJump::Nothing},
      {levelType::Multiplayer, false, false, true, EndOfJump::NextJumpHere},
      {levelType::PirateWorld, true, false, true, EndOfJump::PirateRetry},
      {levelType::PirateWorld, false, true, true, EndOfJump::PirateAdvance},
      {levelType::PirateWorld, false, false, true, EndOfJump::PirateLoseLife},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DecideEndOfJump(c.type, c.crashed, c.hit, c.local), c.want)
        << int(c.type) << " crashed " << c.crashed << " hit " << c.hit << " local " << c.local;
}

TEST(GameIsOver, RecordsAreBestsAndCoinsAreHundredths) {
  Data::Level level("1-001", "", true, levelType::SingleJump, 1, 0, 0, cameraStyle::Default, false);
  level.highscore = 400;
  level.highbones = 50;
  // 399.99 does not reach the stored 400, so the score stays while bones and front flips rise.
  // Each record is judged by itself.
  ApplyRecords(level, 399.99f, 60, 2, 0);
  EXPECT_EQ(level.highscore, 400);
  EXPECT_EQ(level.highbones, 60);
  EXPECT_EQ(level.highfrontflips, 2);
  // 1234.5 is stored as 1234. The single front flip and the zero bones of this jump must not lower
  // the earlier bests.
  ApplyRecords(level, 1234.5f, 0, 1, 3);
  EXPECT_EQ(level.highscore, 1234);
  EXPECT_EQ(level.highfrontflips, 2);
  EXPECT_EQ(level.highbackflips, 3);
  // Only full hundreds pay: 1299.9 gives 12 coins and 99 gives none.
  EXPECT_EQ(CoinsForScore(1299.9f), 12);
  EXPECT_EQ(CoinsForScore(99), 0);
}

TEST(GameIsOver, AchievementsOfJustCompletedChallenges) {
  Data::Level level("1-001", "", true, levelType::SingleJump, 1, 0, 0, cameraStyle::Default, false);
  auto add = [&](challengeType t, float v, std::string s, bool just) {
    auto c = std::make_shared<Data::Challenge>(1, "", t, v);
    c->targetString = std::move(s);
    c->justCompleted = just;
    level.AddChallenge(c);
  };
  add(challengeType::Score, 500, "", true);
  add(challengeType::LandInArea, 0, "pool", true);
  add(challengeType::BackFlips, 2, "", true);
  // This challenge is not marked as just completed, so it must be absent from the list. The other
  // three keep the order in which they were added.
  add(challengeType::Bones, 30, "", false);
  auto list = Achievements(level, false);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0]["get_points"], 500);
  EXPECT_EQ(list[1]["land_in"], "pool");
  EXPECT_EQ(list[2]["do_backflips"], 2);
  // With the flag set, the same level yields one entry fewer.
  EXPECT_EQ(Achievements(level, true).size(), 2u);
}

TEST(GameIsOver, InterstitialRules) {
  std::vector<std::string> log;
  // The last two numbers are the seconds since the app started and since the last interstitial.
  // Group A without purchases gets the ad break although only 5 seconds have passed.
  InterstitialFacts a{"A", false, true, 0, 500, 5};
  EXPECT_EQ(DecideInterstitial(a, &log), InterstitialChoice::ShowAdBreak);
  EXPECT_EQ(log.back(), "AdsTest: game wants to show interstitital");
  // Emptied so that the size check below counts the lines of the next call alone.
  log.clear();
  // One purchase makes the 5-second gap count, and the second log line names it as the reason.
  a.purchases = 1;
  EXPECT_EQ(DecideInterstitial(a, &log), InterstitialChoice::GameOverScreen);
  ASSERT_EQ(log.size(), 2u);
  EXPECT_NE(log[1].find("only 5"), std::string::npos);
  // Group B needs both times to be long enough: 119 seconds since the start is too early and 120
  // is enough, but a gap of 59 seconds blocks it again. A null log is accepted. The Control group
  // gets no ad even at 999 seconds.
  InterstitialFacts b{"B", false, true, 0, 119, 100};
  EXPECT_EQ(DecideInterstitial(b, nullptr), InterstitialChoice::GameOverScreen);
  b.secondsSinceAppStart = 120;
  EXPECT_EQ(DecideInterstitial(b, nullptr), InterstitialChoice::ShowAdBreak);
  b.secondsSinceLastInterstitial = 59;
  EXPECT_EQ(DecideInterstitial(b, nullptr), InterstitialChoice::GameOverScreen);
  EXPECT_EQ(DecideInterstitial({"Control", false, true, 0, 999, 999}, nullptr), InterstitialChoice::GameOverScreen);
}

TEST(Bones, FirstCountsFromATenthLaterOnesNeedStrengthAndTime) {
  struct Case {
    float impact;
    int bones;
    float since;
    bool counted;
    int added;
  } cases[] = {
      {0.11f, 0, 0, true, 10},    {0.1f, 0, 5, false, 0},     {5.0f, 0, 0, true, 30},
      {0.3f, 10, 5, false, 0},    {0.31f, 10, 0.31f, true, 10}, {2.0f, 10, 0.3f, false, 0},
      {1.0f, 90, 1, true, 10},    {5.0f, 90, 1, true, 30},    {5.0f, 100, 1, true, 0},
  };
  // The first bone needs an impact above 0.1 and ignores the time. Later ones need an impact above
  // 0.3 and more than 0.3 seconds since the last, so exactly 0.3 of either fails. At 90 bones a
  // hard impact still adds its full 30, which takes the total past 100; from 100 on a hit is
  // counted but adds 0.
  for (const auto& c : cases) {
    BoneCount b = CountBones(c.impact, c.bones, c.since);
    EXPECT_EQ(b.counted, c.counted) << c.impact << " " << c.bones;
    EXPECT_EQ(b.added, c.added) << c.impact << " " << c.bones;
    EXPECT_EQ(b.firstBone, c.counted && c.bones == 0);
  }
}

TEST(Trampoline, ForceGrowsWithTheFall) {
  // Falling speed is negative: -10 adds 100 to the 280 that applies at rest.
  EXPECT_FLOAT_EQ(TrampolineForce(-10), 380);
  EXPECT_FLOAT_EQ(TrampolineForce(0), 280);
}

TEST(Aim, RailBlend) {
  // The blend is not monotonic: it climbs to 1 at 80 degrees and is back at 0 by 200.
  EXPECT_FLOAT_EQ(AimRailBlend(0), 0);
  EXPECT_FLOAT_EQ(AimRailBlend(30), 0.5f);
  EXPECT_FLOAT_EQ(AimRailBlend(80), 1);
  EXPECT_FLOAT_EQ(AimRailBlend(125), 0.5f);
  EXPECT_FLOAT_EQ(AimRailBlend(200), 0);
}

TEST(Cpu, BallisticArcIsTheHighSolutionOrZero) {
  const float g = 5.3f;
  // Two elevations reach a distance of 3: sin(2e) = 5.3 * 3 / 25 = 0.636 gives about 19.7 and 70.3
  // degrees. The check against 45 makes sure the steeper one was chosen.
  float e = BallsiticArc(3, 0, 5, g);
  ASSERT_GT(e, 45);
  // The launch at that elevation lands 3 away at the same height.
  const float t = 2 * 5 * std::sin(e * engine::kDeg2Rad) / g;
  EXPECT_NEAR(5 * std::cos(e * engine::kDeg2Rad) * t, 3, 1e-3);
  // The farthest level shot is 25 / 5.3, about 4.7, so 100 is out of reach and 0 means there is no
  // solution.
  EXPECT_EQ(BallsiticArc(100, 0, 5, g), 0);
}

TEST(Cpu, TimeOfFlight) {
  // Straight up at 5 under gravity 5 takes 2 * 5 / 5 = 2 seconds. The next case drops from rest at
  // height 10: sqrt(2 * 10 / 5) = 2.
  EXPECT_NEAR(TimeOfFlight(5, 90, 0, 5), 2, 1e-5);
  EXPECT_NEAR(TimeOfFlight(0, 0, 10, 5), 2, 1e-5);
}

TEST(Cpu, InverseCurveFindsTheFirstTimeAndEndsWhatever) {
  AimCurve curve = AimCurve::DefaultAim();
  EXPECT_NEAR(InverseCurve(curve, 0.5f), 0.225f, 0.01f);
  // The curve does not reach 2, so the search has to give up and return 0.
  EXPECT_EQ(InverseCurve(curve, 2.0f), 0);
  // A zero step (time scale 0 would give it) uses the fixed step and still ends.
  EXPECT_NEAR(InverseCurve(curve, 1.0f, 0.0f), 0.475f, 0.01f);
}

TEST(Cpu, AimAngleStaysInTheValidRangeForBothTricks) {
  struct Case {
    float a, minA, maxA, r, want;
  } cases[] = {
      {30, 5, 45, 0, 30},     {2, 5, 45, 0, 5},      {60, 5, 45, 0, 45},
      {90, 5, 45, 0, 45},     {90, 5, 45, 1, 10},    {30, -5, -45, 0, -30},
      {2, -5, -45, 0, -5},    {60, -5, -45, 0, -45}, {90, -5, -45, 1, -10},
  };
  // The sign of the bounds selects the trick, and the angle is limited by size: 2 becomes 5 or -5,
  // and 60 becomes 45 or -45. With negative bounds minA is the larger number, so a plain clamp
  // between minA and maxA would have its ends reversed. For an angle of 90, r moves the result
  // from 45 at 0 to 10 at 1.
  for (const auto& c : cases) EXPECT_FLOAT_EQ(CpuAimAngle(c.a, c.minA, c.maxA, c.r), c.want) << c.a << " " << c.minA;
}

TEST(Cpu, SpinTimeByDrop) {
  // Starting from 0.76 for no drop, 5.5 takes off 0.166375, which is 5.5 cubed over 1000. At 10
  // that rule would take off a full 1, but the reduction stops at 0.3. A target 2 higher adds 0.2
  // instead.
  EXPECT_NEAR(CpuSpinTime(5.5f), 0.593625f, 1e-5);
  EXPECT_NEAR(CpuSpinTime(-2), 0.96f, 1e-5);
  EXPECT_NEAR(CpuSpinTime(10), 0.76f - 0.3f, 1e-5);
  EXPECT_NEAR(CpuSpinTime(0), 0.76f, 1e-6);
}
