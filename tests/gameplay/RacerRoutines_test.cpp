// The racer's routines on the real scene: the end of a jump by level type and outcome, the end of
// the play (its outcome; records, balances, match report and screen as the game settles it), the first tutorial level's pauses, and the
// bar swing.
#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

#include "engine/physics/HingeJoint.h"
#include "gameplay/RacerFixture.h"
#include "support/SettlementDoubles.h"

using engine::Vec3;
using zdtest::RacerFixture;
using zdtest::CountingAdverts;
using zdtest::CountingGameOvers;
using zdtest::RecordingMatchReport;
using zdtest::WatchedSettlement;

TEST_F(RacerFixture, EndOfJumpGoesOnByLevelTypeAndOutcome) {
  enum Outcome { Crash, Hit, Miss };
  // A run of five plays of the one test level.
  constexpr int kLast = static_cast<int>(std::tuple_size_v<decltype(PlayContext::currentPirateLevelIndexes)>) - 1;
  struct Case {
    const char* name;
    levelType type;
    Outcome outcome;
    int lives;
    int pirateIndex;  ///< position in the pirate run (its last is kLast)
    bool gameOver;
    float score;      ///< jumpScore after the routine (700 before, 300 at the start of the jump)
    int livesAfter;
    int jumpsCount;   ///< 1: a new play was readied, 2: the next jump of the same play
  } cases[] = {
      {"single crash", levelType::SingleJump, Crash, 2, 0, true, 0, 2, 1},
      {"single hit", levelType::SingleJump, Hit, 3, 0, true, 700, 3, 1},
      {"single miss", levelType::SingleJump, Miss, 3, 0, true, 700, 3, 1},
      {"continuous crash", levelType::ContinuousJump, Crash, 2, 0, true, 0, 2, 1},
      {"continuous hit", levelType::ContinuousJump, Hit, 3, 0, true, 700, 3, 1},
      {"continuous miss goes on from here", levelType::ContinuousJump, Miss, 3, 0, false, 700, 3, 2},
      {"race crash back to the start", levelType::Multiplayer, Crash, 2, 0, false, 700, 2, 2},
      {"race hit", levelType::Multiplayer, Hit, 3, 0, true, 700, 3, 1},
      {"race miss goes on", levelType::Multiplayer, Miss, 3, 0, false, 700, 3, 2},
      {"pirate crash with lives left retries", levelType::PirateWorld, Crash, 2, 0, false, 300, 2, 1},
      {"pirate crash on the last life ends", levelType::PirateWorld, Crash, 0, 0, true, 0, 0, 1},
      {"pirate miss loses a life", levelType::PirateWorld, Miss, 2, 0, false, 300, 1, 1},
      {"pirate miss on the last life ends", levelType::PirateWorld, Miss, 1, 0, true, 0, 0, 1},
      {"pirate hit goes to the next level", levelType::PirateWorld, Hit, 3, 0, false, 700, 3, 1},
      {"pirate hit on the last level ends the run", levelType::PirateWorld, Hit, 3, kLast, true, 700, 3, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MakeLevel(c.type, Vec3(0, 0, 0), {Vec3(0, 0, 6)});
    data->GetCurrentLevel()->isPirateLevel = c.type == levelType::PirateWorld;
    playEnd.outcomes.clear();
    gs->play.currentPirateLevelIndexes.fill(0);
    gs->play.currentPirateLevelIndex = c.pirateIndex;
    GamePlayer* p = MakeRacer(true);
    ASSERT_TRUE(p && p->character.valid());
    // The jump is over: judged as the outcome says.
    gs->play.results.lives = c.lives;
    gs->play.results.jumpScore = 700;
    gs->play.results.previousJumpScore = 300;
    p->SetPhaseForTest(c.outcome == Crash ? RacerPhase::Crashed : RacerPhase::Landed, c.outcome == Hit);
    p->finalZone = c.outcome == Hit ? 0 : 10;
    p->StartGameOverCoroutine();
    if (c.type != levelType::Multiplayer) {
      EXPECT_TRUE(p->frozen());  // at once, then it waits
    }
    // The routine waits 1 s after a crash, 2 s otherwise (none in a race).
    Frames(c.type == levelType::Multiplayer ? 2 : 130);
    ASSERT_EQ(playEnd.outcomes.size(), c.gameOver ? 1u : 0u);
    EXPECT_FLOAT_EQ(gs->play.results.jumpScore, c.score);
    EXPECT_EQ(gs->play.results.lives, c.livesAfter);
    EXPECT_EQ(p->jumpsCount, c.jumpsCount);
    if (!c.gameOver) {
      EXPECT_FALSE(p->frozen());
      EXPECT_FALSE(p->landed());
    }
    if (c.type == levelType::PirateWorld && c.outcome == Hit) {
      EXPECT_EQ(gs->play.currentPirateLevelIndex, c.pirateIndex + 1);
      if (c.gameOver) {
        EXPECT_TRUE(playEnd.outcomes[0].pirateRunCompleted);
      }
    }
    if (c.type == levelType::PirateWorld && c.outcome == Miss && c.gameOver) {
      EXPECT_TRUE(p->crashed());
      EXPECT_TRUE(playEnd.outcomes[0].crashed);
    }
    if (c.gameOver) {
      EXPECT_FLOAT_EQ(playEnd.outcomes[0].score, c.score);
      EXPECT_EQ(playEnd.outcomes[0].crashed, c.outcome == Crash || (c.type == levelType::PirateWorld && c.outcome == Miss));
      if (!(c.type == levelType::PirateWorld && c.outcome == Hit)) {
        EXPECT_FALSE(playEnd.outcomes[0].pirateRunCompleted);
      }
    }
    p->DeletePlayer();
    scene().Destroy(p->gameObject());
    Frames(1);
  }
}

TEST_F(RacerFixture, GameIsOverKeepsRecordsPaysBalancesAndReportsTheMatch) {
  struct Case {
    bool pirate;
    int bonesAdded;
  } cases[] = {{false, 40}, {true, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pirate ? "pirate level" : "story level");
    MakeLevel(c.pirate ? levelType::PirateWorld : levelType::SingleJump, Vec3(0, 0, 0), {Vec3(0, 0, 6)});
    Data::Level* level = data->GetCurrentLevel();
    level->isPirateLevel = c.pirate;
    level->highscore = 2000;
    level->highbones = 10;
    auto score = std::make_shared<Data::Challenge>(1, "", challengeType::Score, 1000.0f);
    auto bones = std::make_shared<Data::Challenge>(2, "", challengeType::Bones, 30.0f);
    level->AddChallenge(score);
    level->AddChallenge(bones);
    // The racer's outcome goes on to the game's settlement, with doubles of what it reaches.
    WatchedSettlement watched(*gs, *data);
    const RecordingMatchReport& report = watched.report;
    const CountingAdverts& adverts = watched.adverts;
    const CountingGameOvers& gameOvers = watched.gameOvers;
    playEnd.outcomes.clear();
    playEnd.then = &watched.settlement;
    gs->interstitialsLogicGroup = "none";
    GamePlayer* p = MakeRacer(true);
    ASSERT_TRUE(p);
    gs->play.results.jumpScore = 1250.7f;
    gs->play.results.bonesBroken = 40;
    gs->play.results.coinsPicked = 5;
    const int coins = gs->coinsCount, bonesBalance = gs->bonesCount, plays = gs->gamesSinceLastInterstitital;
    p->GameIsOver();
    ASSERT_EQ(playEnd.outcomes.size(), 1u);
    const PlayOutcome& o = playEnd.outcomes[0];
    EXPECT_FLOAT_EQ(o.score, 1250.7f);
    EXPECT_EQ(o.bonesBroken, 40);
    EXPECT_EQ(o.coinsPicked, 5);
    EXPECT_FALSE(o.crashed);
    EXPECT_FALSE(o.pirateRunCompleted);
    // Not crashed: the score challenge pays its 10, the bones one needs a crash.
    EXPECT_TRUE(score->completed && score->justCompleted);
    EXPECT_FALSE(bones->completed);
    EXPECT_EQ(gs->coinsCount, coins + 12 + 10);
    EXPECT_EQ(gs->bonesCount, bonesBalance + c.bonesAdded);
    EXPECT_EQ(level->highscore, 2000);
    EXPECT_EQ(level->highbones, 40);
    EXPECT_EQ(gs->gamesSinceLastInterstitital, plays + 1);
    ASSERT_EQ(report.matches.size(), 1u);
    ASSERT_EQ(report.matches[0].achievements.size(), 1u);
    EXPECT_EQ(report.matches[0].achievements[0]["get_points"], 1000);
    EXPECT_TRUE(report.matches[0].landedOnTarget);
    EXPECT_EQ(gameOvers.shown, 1);
    EXPECT_EQ(adverts.breaks, 0);
    playEnd.then = nullptr;
    p->DeletePlayer();
    scene().Destroy(p->gameObject());
    Frames(1);
  }
}

TEST_F(RacerFixture, FirstTutorialLevelPausesAtEachStep) {
  MakeLevel(levelType::SingleJump, Vec3(0, 0, 0), {Vec3(0, 0, 3)});
  data->tutorialLevelId1 = data->GetCurrentLevel()->uid;
  const std::vector<int>& steps = hud.tutorialJumpSteps;
  GamePlayer* p = MakeRacer(true);
  ASSERT_TRUE(p && p->character.valid());
  float& timeScale = scene().time().timeScale;
  auto lastStep = [&] { return steps.empty() ? -1 : steps.back(); };

  // The aim begins (0); let go too early: no launch (2).
  input.OnPointerDown(100, 100);
  Frames(1);
  EXPECT_EQ(lastStep(), 0);
  Frames(20);
  input.OnPointerUp(100, 100);
  Frames(1);
  EXPECT_EQ(lastStep(), 2);
  EXPECT_FALSE(p->jumped());
  EXPECT_TRUE(p->aiming());

  // Held on: once the aim timer reaches 0.7 it stops and says so once (3); the release launches (0).
  input.OnPointerDown(100, 100);
  Frames(90);
  EXPECT_EQ(std::count(steps.begin(), steps.end(), 3), 1);
  const float held = p->aimAngle();
  Frames(10);
  EXPECT_NEAR(p->aimAngle(), held, 0.5f);
  input.OnPointerUp(100, 100);
  Frames(1);
  EXPECT_EQ(lastStep(), 0);
  ASSERT_TRUE(p->jumped());

  // A press before 0.7 s of fall pauses (6); its release goes on (0).
  input.OnPointerDown(100, 100);
  Frames(1);
  EXPECT_EQ(lastStep(), 6);
  EXPECT_EQ(timeScale, 0);
  input.OnPointerUp(100, 100);
  Frames(1);
  EXPECT_EQ(lastStep(), 0);
  EXPECT_EQ(timeScale, 1);

  // Falling 0.7 s without a spin pauses (4); the press goes on and starts the spin (0).
  ASSERT_TRUE(RunUntil([&] { return lastStep() == 4; }, 120));
  EXPECT_EQ(timeScale, 0);
  EXPECT_FALSE(p->collided());
  input.OnPointerDown(100, 100);
  Frames(1);
  EXPECT_EQ(lastStep(), 0);
  EXPECT_EQ(timeScale, 1);
  EXPECT_TRUE(p->didSpin());

  // Let go short of 280 degrees: pause and ask for more (2).
  gs->play.results.jumpAngle = 100;
  input.OnPointerUp(100, 100);
  Frames(1);
  EXPECT_EQ(lastStep(), 2);
  EXPECT_EQ(timeScale, 0);

  // Held past 280 degrees: pause (5), the angle stops growing; the release goes on (0).
  input.OnPointerDown(100, 100);
  Frames(1);
  EXPECT_EQ(lastStep(), 0);
  gs->play.results.jumpAngle = 285;
  Frames(2);
  EXPECT_EQ(lastStep(), 5);
  EXPECT_EQ(timeScale, 0);
  EXPECT_FLOAT_EQ(gs->play.results.jumpAngle, 285);
  input.OnPointerUp(100, 100);
  Frames(1);
  EXPECT_EQ(lastStep(), 0);
  EXPECT_EQ(timeScale, 1);
}

TEST_F(RacerFixture, BarSwingHangsFromTheHingePumpsAndLetsGo) {
  Jump* j = MakeLevel(levelType::SingleJump, Vec3(0, 3, 0), {Vec3(0, 0, 5)});
  j->fromRail = true;
  GamePlayer* p = MakeRacer(true);
  ASSERT_TRUE(p && p->character.valid() && p->spinBar);
  EXPECT_EQ(gs->play.tuning.spinMode, 2);
  engine::GameObject* body = p->characterObject();
  auto* hinge = body->GetComponent<engine::HingeJoint>();
  ASSERT_NE(hinge, nullptr);
  EXPECT_EQ(hinge->connectedBody(), p->spinBar->GetComponent<engine::Rigidbody>());
  EXPECT_NEAR(glm::length(p->spinBar->position() - Vec3(0, 3 + 2.2f, 0)), 0, 1e-3f);
  EXPECT_FALSE(p->rbody->isKinematic());

  // Holding aims by the swing: the aim angle is the swing's tilt, taken into 0..360.
  input.OnPointerDown(100, 100);
  float widest = 0;
  for (int i = 0; i < 120; ++i) {
    Frames(1);
    const float tilt = GamePlayer::SignedTilt(body);
    widest = std::max(widest, std::fabs(tilt));
    EXPECT_NEAR(p->aimAngle(), tilt < 0 ? tilt + 360 : tilt, 1.0f);
  }
  EXPECT_TRUE(p->aiming());
  EXPECT_GT(widest, 60.0f);
  // Hung from the bar all the while: the hinge's point stays near the bar.
  EXPECT_LT(glm::length(body->position() + body->rotation() * Vec3(0, 2.3f, 0) - p->spinBar->position()), 0.3f);

  // The release lets go of the bar and flies.
  input.OnPointerUp(100, 100);
  Frames(1);
  EXPECT_TRUE(p->jumped());
  EXPECT_EQ(body->GetComponent<engine::HingeJoint>(), nullptr);
  const Vec3 at = body->position();
  Frames(30);
  EXPECT_GT(glm::length(body->position() - at), 0.3f);

  // A standing jump after it has no hinge and stands kinematic.
  j->fromRail = false;
  p->ResetPlayer(true, true, true);
  EXPECT_EQ(gs->play.tuning.spinMode, 1);
  EXPECT_EQ(p->characterObject()->GetComponent<engine::HingeJoint>(), nullptr);
  EXPECT_TRUE(p->rbody->isKinematic());
}

TEST_F(RacerFixture, BackFlipAimRangeIsNegativeAndTheArrowShowsPartOfIt) {
  MakeLevel(levelType::SingleJump, Vec3(0, 0, 0), {Vec3(0, 0, 6)});
  gs->activeTrick = 1;
  gs->aimAid = true;
  GamePlayer* p = MakeRacer(true);
  ASSERT_TRUE(p && p->arrow);
  EXPECT_FLOAT_EQ(p->minAngle(), -5);
  EXPECT_FLOAT_EQ(p->maxAngle(), -45);
  // The racer faces away from the start marker's forward for a back flip.
  EXPECT_NEAR(glm::dot(p->gameObject()->forward(), p->CurrentStart()->forward()), -1, 1e-3f);
  input.OnPointerDown(100, 100);
  Frames(40);
  EXPECT_LT(p->aimAngle(), -5.0f * 0.5f);
  EXPECT_GT(p->aimAngle(), -45.0f);
  const float arrowPitch = glm::degrees(glm::angle(p->arrow->localRotation()));
  EXPECT_NEAR(arrowPitch, std::fabs(p->aimAngle()) * 0.7f, 0.5f);
  // Back to front flips: the range turns positive again.
  gs->activeTrick = 0;
  p->ChangePlayerTrick();
  EXPECT_FLOAT_EQ(p->minAngle(), 5);
  EXPECT_FLOAT_EQ(p->maxAngle(), 45);
  input.OnPointerUp(100, 100);
  Frames(1);
}

TEST(RotateAroundAbsolute, SetsThePitchAndHangsTheObjectOnItsCircle) {
  struct Case {
    float startPitch, yaw, angle, sign;
  } cases[] = {{0, 0, 30, 1}, {-50, 0, 30, 1}, {20, 90, -15, 1}, {0, 0, 30, -1}, {170, 45, 0, 1}};
  for (const auto& c : cases) {
    engine::Scene scene;
    engine::GameObject* o = scene.CreateObject("Leaner");
    o->SetRotation(engine::AngleAxis(c.yaw, engine::kUp) * engine::AngleAxis(c.startPitch, engine::kRight));
    o->SetPosition(Vec3(1, 2, 3));
    const Vec3 pivot(1, 0.5f, 3.5f);
    const float d = glm::length(o->position() - pivot);
    const Vec3 forwardFlat = glm::normalize(Vec3(o->forward().x, 0, o->forward().z) + Vec3(1e-6f));
    GamePlayer::RotateAroundAbsolute(o, pivot, c.angle, c.sign);
    // The tilt is minus the angle whatever it was before; the yaw stays.
    EXPECT_NEAR(GamePlayer::SignedTilt(o), -c.angle, 0.01f) << c.startPitch << " " << c.angle;
    if (std::fabs(c.startPitch) < 90) {
      EXPECT_GT(glm::dot(glm::normalize(Vec3(o->forward().x, 0, o->forward().z)), forwardFlat), 0.999f);
    }
    // On the circle about the pivot, along the new up axis (above) or against it (below).
    EXPECT_NEAR(glm::length(o->position() - (pivot + d * c.sign * o->up())), 0, 1e-4f);
  }
}

TEST_F(RacerFixture, CrashGoesLimpAndCostsALifeDownToZero) {
  struct Case {
    levelType type;
    int lives, livesAfter, lostLifeAnimations;
  } cases[] = {{levelType::SingleJump, 3, 2, 0}, {levelType::SingleJump, 0, 0, 0}, {levelType::PirateWorld, 2, 1, 1}};
  for (const auto& c : cases) {
    MakeLevel(c.type, Vec3(0, 0, 0), {Vec3(0, 0, 6)});
    hud.livesLost = 0;
    GamePlayer* p = MakeRacer(true);
    ASSERT_TRUE(p && p->character.valid());
    StartFlight(*p, 2.0f, 0);
    gs->play.results.lives = c.lives;
    gs->play.results.jumpScore = 420;
    hud.pauseButton.clear();
    p->Crash();
    EXPECT_TRUE(p->crashed() && p->landed());
    EXPECT_EQ(p->targetDistance, std::numeric_limits<float>::max());
    EXPECT_EQ(gs->play.results.lives, c.livesAfter);
    EXPECT_EQ(hud.livesLost, c.lostLifeAnimations);
    EXPECT_EQ(gs->play.results.jumpScore, 0);
    EXPECT_EQ(hud.pauseButton, std::vector<bool>{false});
    // Limp and loose: every pin at 1 for the freeze, off the racer, under the crash's gravity.
    for (int i = 0; i < p->character.pmaster->muscleCount(); ++i) EXPECT_EQ(p->character.pmaster->muscle(i).pinWeight, 1);
    EXPECT_EQ(p->character.root->parent(), nullptr);
    for (engine::Rigidbody* rb : p->character.root->GetComponentsInChildren<engine::Rigidbody>(true))
      EXPECT_FLOAT_EQ(rb->gravity().y, scoring::kCrashGravity) << rb->gameObject()->name();
    EXPECT_FLOAT_EQ(engine::PhysicsWorld::Of(scene()).gravity().y, gs->play.tuning.gravity);  // the world's is the race's
    // A second crash changes nothing.
    p->Crash();
    EXPECT_EQ(gs->play.results.lives, c.livesAfter);
    p->DeletePlayer();
    scene().Destroy(p->gameObject());
    Frames(1);
  }
}
