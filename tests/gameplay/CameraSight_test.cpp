// The gameplay camera against real level geometry (a Bullet world): where a wall stands between
// the body and the framing, the camera swings up over it about the body, keeping the body in
// view and its place on screen; where a roof leaves no room to swing, it is pulled in short of
// the first hit; the racer's own layer and triggers never move it; and once the wall is gone it
// comes back down smoothly.
#include <gtest/gtest.h>

#include "engine/physics/PhysicsComponents.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "gameplay/CameraAbove.h"
#include "gameplay/CameraFraming.h"
#include "gameplay/LevelLayers.h"

namespace {

using engine::Vec3;

class CameraSightTest : public ::testing::Test {
 protected:
  CameraSightTest() {
    world = &engine::PhysicsWorld::Of(scene);
    Box("Ground", Vec3(0, -0.5f, 0), Vec3(40, 1, 40), level_layers::kGround);
    racer = scene.CreateObject("Racer");
    auto* camObj = scene.CreateObject("CameraAbove");
    lens = camObj->AddComponent<engine::Camera>();
    lens->fieldOfView = 72.0f;
    cam = camObj->AddComponent<CameraAbove>();
    cam->target.Reset(racer);
    cam->reader = [this](const engine::GameObject&, CameraSubject& out) {
      out = subject;
      return true;
    };
    subject.hasCharacter = true;
    subject.jumped = true;
    subject.hips = Vec3(0, 1, 0);
    subject.body.Add(Vec3(-0.3f, 0.2f, -0.3f));
    subject.body.Add(Vec3(0.3f, 1.8f, 0.3f));
    scene.Tick(dt);
    cam->Reset(0);
  }
  engine::GameObject* Box(const char* name, const Vec3& at, const Vec3& size, int layer, bool trigger = false) {
    auto* o = scene.CreateObject(name);
    o->layer = layer;
    o->SetLocalPosition(at);
    auto* c = o->AddComponent<engine::BoxCollider>();
    c->SetSize(size);
    c->SetIsTrigger(trigger);
    return o;
  }
  Vec3 Pos() const { return cam->gameObject()->position(); }
  Vec3 Framing() const {
    return camera::FlightFraming(cameraStyle::Default, cam->targetRotation(), subject.position, subject.up,
                                 cam->aspectRatio)
        .position;
  }
  bool BodyInView() const {
    Vec3 corners[8];
    subject.body.Corners(corners);
    for (const auto& c : corners) {
      const Vec3 v = lens->WorldToViewportPoint(c);
      if (v.z < lens->nearClipPlane || v.x < 0 || v.x > 1 || v.y < 0 || v.y > 1) return false;
    }
    return true;
  }
  void Settle() {
    cam->Snap();
    for (int i = 0; i < 120; ++i) scene.Tick(dt);
  }

  const float dt = 1.0f / 60.0f;
  engine::Scene scene;
  engine::PhysicsWorld* world = nullptr;
  engine::GameObject* racer = nullptr;
  engine::Camera* lens = nullptr;
  CameraAbove* cam = nullptr;
  CameraSubject subject;
};

TEST_F(CameraSightTest, GeometryBetweenTheBodyAndTheFramingMovesTheCameraAndNothingElseDoes) {
  enum Expect { AtFraming, SwungUp, PulledIn };
  struct Case {
    const char* what;
    int layer;
    bool trigger, roof;
    Expect expect;
  } cases[] = {
      {"open ground", -1, false, false, AtFraming},
      {"a wall on the ground layer", level_layers::kGround, false, false, SwungUp},
      {"a prop wall", level_layers::kProps, false, false, SwungUp},
      {"a roof over the swing too", level_layers::kGround, false, true, PulledIn},
      {"a wall on the racer's own layer", level_layers::kPlayer, false, false, AtFraming},
      {"a trigger wall", level_layers::kGround, true, false, AtFraming},
      {"a cannon ball's layer", level_layers::kProjectiles, false, false, AtFraming},
  };
  // In the open the camera stands on the framing, or behind it along its view axis where the
  // body's box needs more room; that distance is the one the swing keeps.
  float openDistance = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<engine::GameObject*> added;
    // The framing stands at about (3, 3, -1) from the racer: the wall at x 1.5 cuts the line.
    if (c.layer >= 0) added.push_back(Box("Wall", Vec3(1.5f, 1.6f, 0), Vec3(0.2f, 3.2f, 8), c.layer, c.trigger));
    if (c.roof) added.push_back(Box("Roof", Vec3(0, 3.3f, 0), Vec3(12, 0.2f, 12), c.layer));
    Settle();
    const Vec3 at = Pos();
    EXPECT_TRUE(world->OverlapSphere(at, camera::kSightRadius - 0.05f, level_layers::kCameraBlockMask).empty())
        << "the camera stands in geometry";
    engine::RaycastHit hit;
    const Vec3 line = at - subject.body.centre();
    EXPECT_FALSE(world->Raycast(subject.body.centre(), line, hit, glm::length(line), level_layers::kCameraBlockMask))
        << "geometry hides the body";
    const float distance = glm::length(line);
    switch (c.expect) {
      case AtFraming: {
        EXPECT_EQ(cam->lift(), 0.0f);
        const Vec3 back = Framing() - at;
        EXPECT_LT(glm::length(glm::cross(back, cam->gameObject()->forward())), 0.01f);
        EXPECT_GE(glm::dot(back, cam->gameObject()->forward()), -0.01f);
        if (openDistance == 0) openDistance = distance;
        EXPECT_NEAR(distance, openDistance, 0.01f);
        EXPECT_TRUE(BodyInView());
        break;
      }
      case SwungUp:
        EXPECT_GT(cam->lift(), 0.0f);
        EXPECT_NEAR(distance, openDistance, 0.01f) << "swung, not pulled in";
        EXPECT_TRUE(BodyInView());
        break;
      case PulledIn:
        EXPECT_LT(distance, openDistance - 0.5f);
        EXPECT_GT(at.y, subject.body.centre().y) << "pulled in along its line, above the body";
        break;
    }
    for (auto* o : added) scene.Destroy(o);
    scene.Tick(dt);
  }
}

// Where nothing draws the view (a headless run) the camera casts no line of sight: a wall that
// would swing it up leaves it where it stands in the open, framing the body as before.
TEST_F(CameraSightTest, AnUndrawnCameraStandsOnItsFramingWhateverTheGeometry) {
  Settle();
  const Vec3 open = Pos();
  cam->drawn = false;
  Box("Wall", Vec3(1.5f, 1.6f, 0), Vec3(0.2f, 3.2f, 8), level_layers::kGround);
  Box("Roof", Vec3(0, 3.3f, 0), Vec3(12, 0.2f, 12), level_layers::kGround);
  Settle();
  EXPECT_EQ(cam->lift(), 0.0f);
  EXPECT_LT(glm::length(Pos() - open), 1e-4f);
  EXPECT_TRUE(BodyInView());
}

TEST_F(CameraSightTest, OnceTheWallIsGoneTheCameraComesDownWithoutAJump) {
  auto* wall = Box("Wall", Vec3(1.5f, 1.6f, 0), Vec3(0.2f, 3.2f, 8), level_layers::kGround);
  Settle();
  ASSERT_GT(cam->lift(), 0.0f);
  scene.Destroy(wall);
  float lift = cam->lift();
  Vec3 at = Pos();
  float biggestStep = 0;
  for (int i = 0; i < 240; ++i) {
    scene.Tick(dt);
    EXPECT_LE(lift - cam->lift(), camera::kLiftSpeed * dt + 1e-3f);
    EXPECT_LE(cam->lift(), lift);
    biggestStep = std::max(biggestStep, glm::length(Pos() - at));
    lift = cam->lift();
    at = Pos();
  }
  EXPECT_EQ(cam->lift(), 0.0f);
  // A degree of swing a frame at about 4 m, and the follow's own step.
  EXPECT_LT(biggestStep, 0.1f) << "m in one frame";
}

// A body boxed in on every side the camera could stand (pressed into a corner under a ledge):
// no line from it is clear, so the camera holds its last clear place instead of diving onto it.
TEST_F(CameraSightTest, ABodyWithNoRoomAroundItLeavesTheCameraWhereItLastStoodClear) {
  Settle();
  const Vec3 before = Pos();
  const engine::Quat turned = cam->gameObject()->rotation();
  const Vec3 c = subject.body.centre();
  Box("East", c + Vec3(0.45f, 0, 0), Vec3(0.1f, 2, 2), level_layers::kGround);
  Box("West", c - Vec3(0.45f, 0, 0), Vec3(0.1f, 2, 2), level_layers::kGround);
  Box("North", c + Vec3(0, 0, 0.45f), Vec3(2, 2, 0.1f), level_layers::kGround);
  Box("South", c - Vec3(0, 0, 0.45f), Vec3(2, 2, 0.1f), level_layers::kGround);
  Box("Ledge", c + Vec3(0, 0.95f, 0), Vec3(2, 0.1f, 2), level_layers::kGround);
  for (int i = 0; i < 30; ++i) scene.Tick(dt);
  EXPECT_LT(glm::length(Pos() - before), 1e-4f);
  EXPECT_LT(glm::length(cam->gameObject()->forward() - turned * engine::kForward), 1e-4f);
  EXPECT_TRUE(world->OverlapSphere(Pos(), camera::kSightRadius, level_layers::kCameraBlockMask).empty());
}

// A wall close beside the body and a low roof over it: the only clear places lie so near that the
// body's box would reach within kFrameNearest of the camera, or behind it. That is no room either:
// the camera holds its last clear place, the body whole in front of it.
TEST_F(CameraSightTest, APullInThatWouldBringTheBodyBehindTheCameraHoldsInstead) {
  Settle();
  const Vec3 before = Pos();
  Box("Wall", Vec3(1.26f, 1.6f, 0), Vec3(0.2f, 3.2f, 8), level_layers::kGround);
  Box("Roof", Vec3(0, 2.3f, 0), Vec3(2.4f, 0.2f, 8), level_layers::kGround);
  Vec3 corners[8];
  subject.body.Corners(corners);
  for (int i = 0; i < 30; ++i) {
    scene.Tick(dt);
    const camera::Pose pose{cam->gameObject()->rotation(), Pos()};
    ASSERT_GE(camera::NearestDepth(pose, corners, 8), camera::kFrameNearest) << "frame " << i;
  }
  EXPECT_LT(glm::length(Pos() - before), 1e-4f);
  EXPECT_TRUE(BodyInView());
  EXPECT_TRUE(world->OverlapSphere(Pos(), camera::kSightRadius, level_layers::kCameraBlockMask).empty());
}

// A body that moves on while it has no room around it (carried along a narrow gap under a ledge):
// the camera holds its place but turns after the body, so it never leaves the view.
TEST_F(CameraSightTest, AHoldingCameraTurnsAfterABodyThatMovesOn) {
  Settle();
  const Vec3 before = Pos();
  // Sideways in the view, far enough to leave it from where the camera stands.
  Vec3 right = cam->gameObject()->rotation() * engine::kRight;
  right.y = 0;
  const Vec3 shift = 2.5f * glm::normalize(right);
  const Vec3 c = subject.body.centre() + shift;
  Box("North", c + Vec3(0, 0, 0.45f), Vec3(6, 2, 0.1f), level_layers::kGround);
  Box("South", c - Vec3(0, 0, 0.45f), Vec3(6, 2, 0.1f), level_layers::kGround);
  Box("East", c + Vec3(0.45f, 0, 0), Vec3(0.1f, 2, 2), level_layers::kGround);
  Box("West", c - Vec3(0.45f, 0, 0), Vec3(0.1f, 2, 2), level_layers::kGround);
  Box("Ledge", c + Vec3(0, 0.95f, 0), Vec3(6, 0.1f, 2), level_layers::kGround);
  CameraSubject moved = subject;
  moved.body = WorldBox{};
  moved.body.Add(subject.body.min + shift);
  moved.body.Add(subject.body.max + shift);
  moved.hips += shift;
  moved.position += shift;
  subject = moved;
  for (int i = 0; i < 30; ++i) {
    scene.Tick(dt);
    ASSERT_TRUE(BodyInView()) << "frame " << i;
  }
  EXPECT_LT(glm::length(Pos() - before), 1e-4f) << "the camera held its place";
}

}  // namespace
