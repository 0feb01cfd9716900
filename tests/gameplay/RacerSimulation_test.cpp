// The racer on the real physics world with the real character (puppet): drops, the landing pose
// test, feet before hands, trampoline, out of bounds, the flight limit, a player's launch and
// spin, and the CPU racer's jump.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/puppet/Puppet.h"
#include "gameplay/GamePlayerContacts.h"
#include "gameplay/LandInArea.h"
#include "gameplay/RacerFixture.h"

using zdtest::RacerFixture;
using engine::Vec3;

namespace {

// Builds a contact by hand so that a test can pass it straight to MuscleCollided without a physics
// step. contactCount has to be non-zero, because MuscleCollided drops a collision that reports no
// points.
engine::Collision ContactWith(engine::GameObject* other, const Vec3& relativeVelocity = Vec3(0, 3, 0)) {
  engine::Collision c;
  c.collider = other->GetComponent<engine::Collider>();
  c.gameObject = other;
  c.contactCount = 1;
  c.contacts.resize(1);
  c.relativeVelocity = relativeVelocity;
  return c;
}

}  // namespace

TEST_F(RacerFixture, UprightDropLandsSafelyStandsUpAndEndsTheJump) {
  MakeLevel(levelType::SingleJump, Vec3(0, 0, 0), {Vec3(0, 0, 6)});
  GamePlayer* p = MakeRacer(true);
  ASSERT_TRUE(p && p->character.valid());
  // The drop is started with no tilt, so the feet meet the ground first and the pose test passes.
  StartFlight(*p, 0.4f, 0);
  ASSERT_TRUE(RunUntil([&] { return p->collided(); }, 120));
  EXPECT_FALSE(p->crashed());
  EXPECT_TRUE(p->rbody->isKinematic());
  // 0.6 s later the landing is judged: off every zone in a single jump scores 0.
  ASSERT_TRUE(RunUntil([&] { return p->landed(); }, 60));
  EXPECT_FALSE(p->targetHit());
  // The only zone is centred 6 m ahead of the landing point, and 10 is the index kept when no zone
  // is hit.
  EXPECT_EQ(p->finalZone, 10);
  EXPECT_TRUE(p->frozen());
  EXPECT_LT(std::fabs(GamePlayer::SignedTilt(p->characterObject())), 1.01f);
  EXPECT_NEAR(p->characterObject()->position().y, 0.0f, 0.05f);
  // A safe landing costs no life, even when it misses the target; the sideways crash below takes
  // the count from 3 to 2.
  EXPECT_EQ(gs->play.results.lives, 3);
}

TEST_F(RacerFixture, LeaningLandingStandsUpOnTheContactPoint) {
  // Both signs are run, because a landing that rights itself from a forward lean could still turn
  // the wrong way from a backward one.
  for (float lean : {20.0f, -20.0f}) {
    MakeLevel(levelType::SingleJump, Vec3(0, 0, 0), {Vec3(0, 0, 6)});
    GamePlayer* p = MakeRacer(true);
    ASSERT_TRUE(p && p->character.valid());
    // StartFlight's angle and SignedTilt have opposite signs: passing -20 gives a measured tilt of
    // 20. The assertion that follows stops the pass if that convention changes.
    StartFlight(*p, 0.3f, -lean);
    ASSERT_NEAR(GamePlayer::SignedTilt(p->characterObject()), lean, 0.5f);
    ASSERT_TRUE(RunUntil([&] { return p->collided(); }, 120)) << lean;
    EXPECT_FALSE(p->crashed()) << lean;
    // Turned upright at 100 degrees a second and drawn onto the ground it touched.
    Frames(20);
    // A 20 degree lean takes 0.2 s at that rate, which is 12 frames of 1/60 s, so the 20 frames
    // run here leave a margin of 8.
    EXPECT_LT(std::fabs(GamePlayer::SignedTilt(p->characterObject())), 1.01f) << lean;
    EXPECT_NEAR(p->characterObject()->position().y, 0.0f, 0.05f) << lean;
    EXPECT_TRUE(p->collidedSafe());
  }
}

TEST_F(RacerFixture, LandingOnZeroZoneDoublesTheScore) {
  MakeLevel(levelType::SingleJump, Vec3(0, 0, 0), {Vec3(0, 0, 0), Vec3(0, 0, 0.5f)});
  GamePlayer* p = MakeRacer(true);
  ASSERT_TRUE(p && p->character.valid());
  // The score is seeded because doubling needs something to double. 150 alone would give exactly
  // 300, and the strict comparison below expects more, since the flight adds its own points before
  // the landing is judged.
  gs->play.results.jumpScore = 150;
  StartFlight(*p, 0.4f, 0);
  ASSERT_TRUE(RunUntil([&] { return p->landed(); }, 200));
  EXPECT_FALSE(p->crashed());
  EXPECT_TRUE(p->targetHit());
  EXPECT_EQ(p->finalZone, 0);  // in zones 0 and 1 at once: the lower index decides
  EXPECT_GT(gs->play.results.jumpScore, 300.0f);
}

TEST_F(RacerFixture, SidewaysDropCrashesAndBreaksBones) {
  MakeLevel(levelType::SingleJump, Vec3(0, 0, 0), {Vec3(0, 0, 6)});
  GamePlayer* p = MakeRacer(true);
  ASSERT_TRUE(p && p->character.valid());
  // A non-zero score is set first so that the later check for 0 proves the crash wiped it.
  gs->play.results.jumpScore = 500;
  StartFlight(*p, 1.5f, 90, Vec3(0, -3, 0));
  ASSERT_TRUE(RunUntil([&] { return p->collided(); }, 120));
  EXPECT_TRUE(p->crashed());
  // A crash counts as landed in the same frame as the collision, while a safe landing is judged
  // 0.6 s later.
  EXPECT_TRUE(p->landed());
  EXPECT_EQ(gs->play.results.lives, 2);
  EXPECT_EQ(gs->play.results.jumpScore, 0);
  Frames(60);
  EXPECT_GE(gs->play.results.bonesBroken, 10);
  // Broken bones are counted in tens, so after a second of tumbling the total is at least 10 and
  // leaves no remainder.
  EXPECT_EQ(gs->play.results.bonesBroken % 10, 0);
  // The limp body comes to rest (or 4 s pass) and the end-of-jump routine starts.
  EXPECT_TRUE(RunUntil([&] { return p->frozen(); }, 300));
}

// The safe limit lies between 34 and 36 degrees and is the same in both directions. No physics
// frame runs between setting the tilt and judging it, so the solver can't shift the angle across
// the limit.
TEST_F(RacerFixture, LandingPoseThirtyFourIsSafeThirtySixCrashes) {
  struct Case {
    float tilt;
    bool crash;
  } cases[] = {{34, false}, {-34, false}, {36, true}, {-36, true}};
  for (const auto& c : cases) {
    MakeLevel(levelType::SingleJump, Vec3(0, 0, 0), {Vec3(0, 0, 6)});
    GamePlayer* p = MakeRacer(true);
    ASSERT_TRUE(p && p->character.valid());
    StartFlight(*p, 0.05f, 0);
    // Pitch the character in place, then report one foot contact and resolve it.
    GamePlayer::RotateAroundAbsolute(p->characterObject(), p->characterObject()->position(), -c.tilt, 1);
    // The rotation is given -c.tilt because SignedTilt reads the opposite sign; the narrow 0.01
    // tolerance keeps each case on its own side of the limit.
    ASSERT_NEAR(GamePlayer::SignedTilt(p->characterObject()), c.tilt, 0.01f);
    const int foot = p->character.pmaster->FindMuscle("LeftFoot");
    // MuscleCollided only queues the contact. The verdict is reached in LateUpdate, so both calls
    // are needed, in this order.
    p->MuscleCollided(foot, ContactWith(ground));
    p->LateUpdate();
    EXPECT_TRUE(p->collided()) << c.tilt;
    EXPECT_EQ(p->crashed(), c.crash) << c.tilt;
  }
}

// The flight time alone picks the landing animation: 2.2 s sets Landed and 2.4 s sets LandedHard,
// so the switch lies between them. Both are safe landings with an upright body.
TEST_F(RacerFixture, ALongFlightLandsHard) {
  struct Case {
    float flight;
    CharacterTrigger trigger;
    CharacterTrigger notTrigger;
  } cases[] = {{2.2f, CharacterTrigger::Landed, CharacterTrigger::LandedHard},
               {2.4f, CharacterTrigger::LandedHard, CharacterTrigger::Landed}};
  for (const auto& c : cases) {
    MakeLevel(levelType::SingleJump, Vec3(0, 0, 0), {Vec3(0, 0, 6)});
    GamePlayer* p = MakeRacer(true);
    ASSERT_TRUE(p && p->character.valid() && p->character.anim);
    StartFlight(*p, 0.05f, 0);
    // Writing the duration directly stands in for a flight of more than two seconds; the low start
    // leaves the pose upright.
    p->jumpDuration = c.flight;
    // Both triggers are cleared first, so that whichever is set afterwards must come from this
    // landing.
    p->character.animator->ResetTrigger(CharacterTrigger::Landed);
    p->character.animator->ResetTrigger(CharacterTrigger::LandedHard);
    p->MuscleCollided(p->character.pmaster->FindMuscle("LeftFoot"), ContactWith(ground));
    p->LateUpdate();
    ASSERT_TRUE(p->collided() && !p->crashed()) << c.flight;
    EXPECT_TRUE(p->character.animator->IsTriggerSet(c.trigger)) << c.flight;
    EXPECT_FALSE(p->character.animator->IsTriggerSet(c.notTrigger)) << c.flight;
  }
}

// A hand on the ground is a crash when it is alone, but not when a foot touched in the same frame.
// The contacts must therefore be collected for the whole frame and sorted out together, not judged
// as they arrive.
TEST_F(RacerFixture, FeetAreResolvedBeforeHandsInOneFrame) {
  struct Case {
    bool withFoot;
    bool crash;
  } cases[] = {{true, false}, {false, true}};
  for (const auto& c : cases) {
    MakeLevel(levelType::SingleJump, Vec3(0, 0, 0), {Vec3(0, 0, 6)});
    GamePlayer* p = MakeRacer(true);
    ASSERT_TRUE(p && p->character.valid());
    StartFlight(*p, 0.05f, 0);
    // The hand's contact comes first in the list.
    p->MuscleCollided(p->character.pmaster->FindMuscle("LeftLowerArm"), ContactWith(ground));
    if (c.withFoot) p->MuscleCollided(p->character.pmaster->FindMuscle("RightFoot"), ContactWith(ground));
    p->LateUpdate();
    EXPECT_TRUE(p->collided());
    EXPECT_EQ(p->crashed(), c.crash) << "with foot " << c.withFoot;
    // LateUpdate must empty the queue, or the same contacts would be resolved again next frame.
    EXPECT_TRUE(p->muscleCollisions().empty());
  }
}

TEST_F(RacerFixture, CollisionBehaviourRaisesLoseBalancePastItsAngle) {
  MakeLevel(levelType::SingleJump, Vec3(0, 0, 0), {Vec3(0, 0, 6)});
  GamePlayer* p = MakeRacer(true);
  ASSERT_TRUE(p && p->character.valid());
  auto* behaviour = p->character.root->GetComponentInChildren<BehaviourCollision>(true);
  ASSERT_NE(behaviour, nullptr);
  // The behaviour sits below the character's root and needs its link back to the racer that owns
  // it.
  EXPECT_EQ(behaviour->player.get(), p);
  int raised = 0;
  behaviour->onLoseBalance.push_back([&](engine::Puppet&) { ++raised; });
  // Standing on the start marker the body is balanced.
  Frames(5);
  EXPECT_EQ(raised, 0);
  // The angle is compared with the behaviour's own limit, not a fixed number, so the test still
  // holds when the limit is tuned.
  EXPECT_LT(behaviour->centerOfMass.angle(), behaviour->loseBalanceAngle);
  // Tipped on its side it has lost it, every step it stays so.
  StartFlight(*p, 2.0f, 90);
  Frames(3);
  EXPECT_GT(behaviour->centerOfMass.angle(), behaviour->loseBalanceAngle);
  // The callback fires on each step spent past the angle, not once on crossing it. Three frames
  // must give at least two calls, which leaves one for the pose to take effect.
  EXPECT_GE(raised, 2);
}

TEST_F(RacerFixture, ZeroContactPointsAreDropped) {
  MakeLevel(levelType::SingleJump, Vec3(0, 0, 0), {Vec3(0, 0, 6)});
  GamePlayer* p = MakeRacer(true);
  ASSERT_TRUE(p && p->character.valid());
  engine::LogCapture log;
  // The contacts vector still holds one entry; contactCount is what decides, and it is set to 0 on
  // the next line.
  engine::Collision c = ContactWith(ground);
  c.contactCount = 0;
  p->MuscleCollided(0, c);
  EXPECT_TRUE(p->muscleCollisions().empty());
  EXPECT_TRUE(log.Contains("Ignoring collision with 0 contacts! collider_name:Ground"));
}

TEST_F(RacerFixture, TrampolineBouncesByTheFallAndIgnoresContactsInItsCooldown) {
  MakeLevel(levelType::SingleJump, Vec3(0, 0, 0), {Vec3(0, 0, 6)});
  engine::GameObject* holder = scene().CreateObject("TrampolineHolder");
  engine::GameObject* tramp = AddBox("Trampoline", Vec3(0, 0.05f, 0), Vec3(2, 0.1f, 2), zdtest::kTestGroundLayer);
  tramp->tag = "Trampoline";
  tramp->SetParent(holder);
  GamePlayer* p = MakeRacer(true);
  ASSERT_TRUE(p && p->character.valid());
  // The downward speed of 10 feeds the bounce: a faster fall is thrown back harder.
  StartFlight(*p, 1.0f, 0, Vec3(0, -10, 0));
  const int foot = p->character.pmaster->FindMuscle("LeftFoot");
  p->MuscleCollided(foot, ContactWith(tramp));
  p->LateUpdate();
  // A trampoline contact goes through the same queue as the ground, but must not end the flight.
  EXPECT_FALSE(p->collided());
  Frames(1);
  // (|-10| x 10 + 280) / mass over one step, straight up at aim 0, less a step of gravity.
  const float expected = 380.0f / 60.0f + gs->play.tuning.gravity / 60.0f;
  // 380 / 60 is 6.33 before gravity, with the body's mass taken as 1. The old fall of -10 does not
  // appear in the sum: the bounce replaces it. Added to it, the result would be about -3.7 and the
  // racer would still be sinking.
  EXPECT_NEAR(p->rbody->velocity().y, expected, 0.3f);
  // A second contact within the second neither bounces nor lands nor crashes.
  const float vy = p->rbody->velocity().y;
  p->MuscleCollided(foot, ContactWith(tramp));
  p->LateUpdate();
  EXPECT_FALSE(p->collided());
  EXPECT_FALSE(p->crashed());
  Frames(1);
  EXPECT_LT(p->rbody->velocity().y, vy);
}

// Here the contacts come from the physics world, where several muscles may touch the pad over
// several steps. The cooldown has to swallow those that follow the first bounce.
TEST_F(RacerFixture, DropOntoATrampolineBouncesBackUpWithoutEndingTheFlight) {
  MakeLevel(levelType::SingleJump, Vec3(0, 0, 0), {Vec3(0, 0, 6)});
  engine::GameObject* holder = scene().CreateObject("TrampolineHolder");
  engine::GameObject* tramp = AddBox("Trampoline", Vec3(0, 0.1f, 0), Vec3(3, 0.2f, 3), zdtest::kTestGroundLayer);
  tramp->tag = "Trampoline";
  tramp->SetParent(holder);
  GamePlayer* p = MakeRacer(true);
  ASSERT_TRUE(p && p->character.valid());
  StartFlight(*p, 2.0f, 0, Vec3(0, -2, 0));
  // Down onto the pad, then up again: the contacts bounce and neither land nor crash.
  bool wentDown = false;
  ASSERT_TRUE(RunUntil([&] {
    if (p->rbody->velocity().y < -1.0f) wentDown = true;
    // The wentDown latch demands a fall before the rise, so upward speed counts only as a bounce.
    return wentDown && p->rbody->velocity().y > 2.0f;
  }, 120));
  EXPECT_FALSE(p->collided());
  EXPECT_FALSE(p->crashed());
  const float low = p->characterObject()->position().y;
  Frames(15);
  // In 15 frames, a quarter of a second, a rise at 2 m/s covers 0.5 m before gravity takes its
  // part, so 0.3 shows a real climb.
  EXPECT_GT(p->characterObject()->position().y, low + 0.3f);
  EXPECT_FALSE(p->collided());
}

TEST_F(RacerFixture, OutOfBoundsCrashesTheLocalRacerOnlyForItsOwnColliders) {
  MakeLevel(levelType::SingleJump, Vec3(0, 0, 0), {Vec3(0, 0, 6)});
  // The box is a trigger reaching from y 0 to y 2, and both racers are put at y 3 above it, so
  // they enter by falling.
  engine::GameObject* oob = AddBox("OutOfBounds", Vec3(10, 1, 0), Vec3(3, 2, 3), level_layers::kTriggers, true);
  oob->AddComponent<OutOfBoundsArea>();
  GamePlayer* local = MakeRacer(true);
  GamePlayer* cpu = GamePlayer::CreateRacer(scene(), false);
  ASSERT_TRUE(local && cpu);
  // The second racer is set up by hand: it joins the play first, and is reset only after its layer
  // and order are in place.
  cpu->Join(gs->play, *gs);
  cpu->footCollisionLayer = engine::LayerBit(zdtest::kTestGroundLayer);
  cpu->playerOrder = 1;
  cpu->ResetPlayer(true, true, false);
  // The CPU racer's character falls through the volume: the local racer goes on.
  engine::GameObject* cpuBody = cpu->characterObject();
  cpuBody->SetPosition(Vec3(10, 3, 0));
  // A racer that has not launched is held in place, so the puppet is made active and the body
  // non-kinematic to let it fall.
  cpu->character.pmaster->SetMode(engine::PuppetMode::Active);
  cpu->rbody->SetIsKinematic(false);
  Frames(40);
  EXPECT_FALSE(local->collided());
  EXPECT_FALSE(local->crashed());
  EXPECT_FALSE(cpu->crashed()) << "a CPU racer falling out goes on";
  // The local racer's character falls in: it crashes, timed like any collision.
  StartFlight(*local, 3.0f, 0);
  // The move comes after StartFlight, which puts the character in its own starting place.
  local->characterObject()->SetPosition(Vec3(10, 3, 0));
  ASSERT_TRUE(RunUntil([&] { return local->crashed(); }, 120));
  EXPECT_TRUE(local->collided());
  EXPECT_NEAR(local->collisionTime(), scene().time().unscaledTime, 1.0);
}

TEST_F(RacerFixture, TenSecondFlightCrashesWithCollisionTime) {
  MakeLevel(levelType::SingleJump, Vec3(0, 0, 0), {Vec3(0, 0, 6)});
  GamePlayer* p = MakeRacer(true);
  ASSERT_TRUE(p && p->character.valid());
  // The great height keeps the ground out of reach, so only the flight limit can end this jump.
  StartFlight(*p, 50.0f, 0);
  // Just past the limit of 10 s, so the very next frame must crash it.
  p->jumpDuration = 10.01f;
  Frames(1);
  EXPECT_TRUE(p->crashed());
  EXPECT_TRUE(p->collided());
  EXPECT_NEAR(p->collisionTime(), scene().time().unscaledTime, 0.05);
  // The end-of-jump routine waits for the limp body or 4 s, not a moment.
  Frames(5);
  EXPECT_FALSE(p->frozen());
  // 260 frames are about 4.3 s, enough for the 4 s limit even if the body never comes to rest.
  EXPECT_TRUE(RunUntil([&] { return p->frozen(); }, 260));
}

TEST_F(RacerFixture, PlayerAimsLaunchesAndScoresInFlight) {
  MakeLevel(levelType::SingleJump, Vec3(0, 0, 0), {Vec3(0, 0, 3)});
  GamePlayer* p = MakeRacer(true);
  ASSERT_TRUE(p && p->character.valid());
  // Pressing starts the aim, holding raises its angle and letting go launches; the release takes
  // effect in the next frame.
  input.OnPointerDown(100, 100);
  Frames(20);
  EXPECT_TRUE(p->aiming());
  EXPECT_GT(p->aimAngle(), 5.0f * 0.5f);
  input.OnPointerUp(100, 100);
  Frames(1);
  EXPECT_TRUE(p->jumped());
  EXPECT_FALSE(p->aiming());
  float maxY = 0, scoreInFlight = 0;
  int flightFrames = 0;
  RunUntil([&] {
    maxY = std::max(maxY, p->characterObject()->position().y);
    if (!p->collided()) {
      // The score is sampled only before the collision, because judging the landing may change it.
      scoreInFlight = gs->play.results.jumpScore;
      ++flightFrames;
    }
    return p->collided();
  }, 600);
  EXPECT_TRUE(p->collided());
  EXPECT_GT(maxY, 1.5f);
  // 60 a second of flight.
  EXPECT_GT(flightFrames, 60);
  // The expression comes to one point a frame: 90 frames of flight should score about 90, with 2
  // either way for the first and last frames.
  EXPECT_NEAR(scoreInFlight, 60.0f * flightFrames / 60.0f, 2.0f);
}

TEST_F(RacerFixture, HoldingInFlightSpinsFasterThanLettingGo) {
  float angles[2] = {0, 0};
  for (int hold = 0; hold < 2; ++hold) {
    MakeLevel(levelType::SingleJump, Vec3(0, 0, 0), {Vec3(0, 0, 3)});
    GamePlayer* p = MakeRacer(true);
    ASSERT_TRUE(p && p->character.valid());
    input.OnPointerDown(100, 100);
    // Both passes aim for the same 10 frames, so they launch alike and differ only in what is held
    // in the air.
    Frames(10);
    input.OnPointerUp(100, 100);
    Frames(5);
    ASSERT_TRUE(p->jumped());
    // Once the racer has jumped, a press spins it; the same press on the ground would have aimed.
    if (hold) input.OnPointerDown(100, 100);
    Frames(45);
    if (hold) input.OnPointerUp(100, 100);
    angles[hold] = gs->play.results.jumpAngle;
    if (hold) {
      EXPECT_TRUE(p->didSpin());
    }
  }
  // Letting go turns slowly (inertia), holding spins.
  EXPECT_GT(angles[1], angles[0] + 90.0f);
}

TEST_F(RacerFixture, CpuRacerLandsNearItsTarget) {
  struct Case {
    Vec3 start, zone;
  } cases[] = {{Vec3(0, 0, 0), Vec3(0, 0, 3)}, {Vec3(0, 2, 0), Vec3(0, 0, 4)}};
  for (const auto& c : cases) {
    MakeLevel(levelType::SingleJump, c.start, {c.zone});
    // The platform is 1 m high and centred 0.5 m below the start, so its top is level with the
    // racer's feet.
    engine::GameObject* platform =
        AddBox("Platform", c.start - Vec3(0, 0.5f, 0), Vec3(1, 1, 1), zdtest::kTestGroundLayer);
    GamePlayer* p = MakeRacer(false);
    ASSERT_TRUE(p && p->character.valid());
    // No input is given: the CPU racer picks its aim and launches by itself, and the 900 frames
    // (15 s) cover its wait as well as its flight.
    ASSERT_TRUE(RunUntil([&] { return p->collided(); }, 900));
    const Vec3 at = p->characterObject()->position();
    // The miss is measured over the ground only, so the 2 m drop of the second case does not
    // count.
    const float miss = std::hypot(at.x - c.zone.x, at.z - c.zone.z);
    EXPECT_LT(miss, 0.8f) << "from height " << c.start.y;
    // The platform and racer are removed before the next case, or they would stand in the new
    // jump's way. DeletePlayer comes first because it needs the object that is destroyed after it.
    scene().Destroy(platform);
    p->DeletePlayer();
    scene().Destroy(p->gameObject());
  }
}

TEST_F(RacerFixture, ChallengesPayTheirCoinsOncePerPlay) {
  MakeLevel(levelType::ContinuousJump, Vec3(0, 0, 0), {Vec3(0, 0, 6)});
  engine::GameObject* area = scene().CreateObject("Pool");
  engine::GameObject* sensor = scene().CreateObject("Sensor", area);
  auto* land = area->AddComponent<LandInArea>();
  Data::Level* level = data->GetCurrentLevel();
  auto inPool = std::make_shared<Data::Challenge>(1, "", challengeType::LandInArea, 0.0f);
  // The challenge is tied to this one area, and SensorActive below marks the area as touched.
  inPool->landInArea = land;
  level->AddChallenge(inPool);
  level->AddChallenge(std::make_shared<Data::Challenge>(2, "", challengeType::LandOnTarget, 0.0f));
  GamePlayer* p = MakeRacer(true);
  ASSERT_TRUE(p);
  // Coins are compared with this starting count, so the test doesn't depend on the balance the
  // fixture begins with.
  const int coins = gs->coinsCount;
  land->SensorActive(sensor, true);
  // A continuous-jump landing judges the landing areas...
  p->CheckLandingChallenges();
  EXPECT_TRUE(inPool->completed);
  EXPECT_TRUE(inPool->justCompleted);
  EXPECT_EQ(gs->coinsCount, coins + 10);
  // ...and the end of the play judges the rest, without paying the pool again.
  gs->play.results.jumpScore = 250;
  p->CheckChallenges();
  EXPECT_TRUE(level->challenges[1]->completed);
  // Each challenge pays 10. The second judgement brings the total to 20 and not 30, because the
  // pool challenge was already completed and paid.
  EXPECT_EQ(gs->coinsCount, coins + 20);
}
