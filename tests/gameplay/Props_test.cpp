// Moving props and the small animators.
#include "LevelObjectsFixture.h"

#include "engine/physics/Rigidbody.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/Align.h"
#include "gameplay/Bounce.h"
#include "gameplay/Cannon.h"
#include "gameplay/DestroyAfterTime.h"
#include "gameplay/Pulse.h"
#include "gameplay/Rotate.h"
#include "gameplay/Swing.h"

namespace level_test {
namespace {

// Gives the angle between two rotations in degrees. A quaternion and its negative are the same
// turn, so the sign of the dot product is dropped; the cap at 1 keeps rounding from handing acos a
// value that yields NaN. A dot of 0.7071 gives 2 x 45 = 90.
float AngleDeg(const engine::Quat& a, const engine::Quat& b) {
  float d = std::fabs(glm::dot(a, b));
  return 2.0f * std::acos(std::min(1.0f, d)) * engine::kRad2Deg;
}

using PropsTest = LevelObjectsFixture;

TEST_F(PropsTest, RotateTurnsItsAnglesPerSixtiethOfASecondAndStopsAtTimeScaleZero) {
  auto* fan = Build(R"({"name": "Fan", "components": [{"type": "Rotate", "yAngle": 2, "speed": 1.5}]})");
  Step(30);  // 30 frames at 60 fps: 30 x 2 x 1.5 = 90 degrees
  EXPECT_NEAR(AngleDeg(fan->rotation(), engine::Quat(1, 0, 0, 0)), 90.0f, 1.0f);
  engine::Quat before = fan->rotation();
  scene.time().timeScale = 0;
  Step(10);
  EXPECT_NEAR(AngleDeg(fan->rotation(), before), 0.0f, 1e-3f);
}

TEST_F(PropsTest, SwingFollowsTheSineOfGameTimeAboutItsRightAxis) {
  auto* pivot = Build(R"({"name": "Pivot", "transform": {"rotation": [0, 90, 0]},
      "components": [{"type": "Swing", "target": "./Arm"}], "children": [{"name": "Arm"}]})");
  Step(60);
  float t = static_cast<float>(scene.time().time);
  // The expected turn leaves out the pivot's own 90 degree yaw: the arm's world rotation is sin(t)
  // radians about the pivot's right axis and nothing more. At t = 1 that is 0.84 rad, about 48
  // degrees.
  engine::Quat expected = glm::angleAxis(std::sin(t), pivot->right());
  EXPECT_NEAR(AngleDeg(pivot->Find("Arm")->rotation(), expected), 0.0f, 0.5f);
}

TEST_F(PropsTest, ACannonFiresAlongItsBarrelOnRealTimeAndItsBallsGo) {
  lib.RegisterJson("Prefabs/TestBall", nlohmann::json::parse(R"({"name": "Ball", "layer": 10,
      "components": [{"type": "SphereCollider", "radius": 0.2}, {"type": "Rigidbody", "mass": 2},
                     {"type": "DestroyAfterTime", "timer": 0.5}]})"),
                   "ball.json");
  engine::Templates saved = engine::Templates::Global();
  // The cannon's template is looked up by name, so the global set must hold the test ball before
  // the cannon runs; the saved copy goes back at the end.
  engine::Templates::Global() = lib;
  auto* cannon = Build(R"({"name": "Cannon", "transform": {"position": [0, 3, 0]},
      "components": [{"type": "Cannon", "interval": 0.5, "force": 20, "cannonBall": "./Muzzle",
                      "cannonBallTemplate": "Prefabs/TestBall", "barrel": "./Barrel"}],
      "children": [{"name": "Barrel", "transform": {"rotation": [0, 90, 0]}},
                   {"name": "Muzzle", "transform": {"position": [0, 0, 1]}}]})");
  Step(25);  // 0.42 s: not yet
  EXPECT_EQ(cannon->childCount(), 2u);
  EXPECT_FALSE(cannon->Find("Muzzle")->activeSelf());
  Step(8);  // just over 0.5 s: the first shot
  ASSERT_EQ(cannon->childCount(), 3u);
  // Children 0 and 1 are the barrel and the muzzle, so the first ball is child 2.
  engine::GameObject* ball = cannon->GetChild(2);
  Step(2);
  Vec3 v = ball->GetComponent<engine::Rigidbody>()->velocity();
  EXPECT_NEAR(v.x, 10.0f, 0.3f) << "impulse 20 on 2 kg along the barrel's forward (+x)";
  // The muzzle sits along +z, so this tells the barrel's direction from the muzzle's offset.
  EXPECT_NEAR(v.z, 0.0f, 0.1f);
  // Paused game: still firing; the balls' own timers are game time and wait.
  scene.time().timeScale = 0;
  // 40 frames are 0.67 s of real time, longer than the 0.5 s interval, so a second ball joins the
  // first.
  Step(40);
  EXPECT_GE(cannon->childCount(), 4u);
  scene.time().timeScale = 1;
  // The long interval stops new shots, while 40 frames of game time outlast each ball's 0.5 s
  // timer.
  cannon->GetComponent<Cannon>()->interval = 100;
  Step(40);
  engine::Templates::Global() = saved;
  EXPECT_FALSE(cannon->Find("Ball")) << "each ball is removed after its timer";
}

TEST_F(PropsTest, DestroyAfterTimeRemovesItsObjectOnGameTime) {
  auto* shot = Build(R"({"name": "Shot", "components": [{"type": "DestroyAfterTime", "timer": 1}]})");
  // The reference turns false once the object is gone, where the plain pointer would dangle. The
  // checks fall at 0.92 s and 1.08 s.
  engine::Ref<engine::GameObject> ref(shot);
  Step(55);
  EXPECT_TRUE(ref);
  Step(10);
  EXPECT_FALSE(ref);
}

TEST_F(PropsTest, PulseBounceAndAlignMoveTheirElements) {
  auto* pulse = Build(R"({"name": "P", "transform": {"scale": [2, 3, 1]},
      "components": [{"type": "Pulse", "amount": 0.1, "speed": 5}]})");
  auto* bounce = scene.CreateObject("B");
  auto* rt = bounce->AddComponent<engine::RectTransform>();
  rt->SetAnchoredPosition(engine::Vec2(7, 40));
  auto* b = bounce->AddComponent<Bounce>();
  auto* row = Build(R"({"name": "Row", "components": [{"type": "Align"}], "children": [{"name": "A"}, {"name": "B"}, {"name": "C"}]})");
  Step(20);
  float t = static_cast<float>(scene.time().time);
  // The factor multiplies the starting scale and stays within 1 to 1.1. At t = 1/3 it is about
  // 1.0995, so x is near 2.199.
  float k = 1.0f + 0.1f * std::fabs(std::sin(t * 5.0f));
  EXPECT_NEAR(pulse->localScale().x, 2.0f * k, 1e-4f);
  EXPECT_NEAR(pulse->localScale().y, 3.0f * k, 1e-4f);
  EXPECT_FLOAT_EQ(b->yPos, 40.0f);
  EXPECT_NEAR(rt->anchoredPosition().y, 40.0f + 5.0f * std::sin(t * 10.0f), 1e-3f);
  EXPECT_FLOAT_EQ(rt->anchoredPosition().x, 7.0f);
  EXPECT_EQ(row->GetChild(2)->position(), Vec3(4, 20, 0));
}

}  // namespace
}  // namespace level_test
