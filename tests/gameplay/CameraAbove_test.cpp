// The gameplay and preview camera components in a scene: snap, smoothing before and after the
// launch, the hips framing after a collision, a shake riding on the position, and a racer
// without a character.
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "gameplay/CameraAbove.h"
#include "gameplay/CameraFraming.h"
#include "gameplay/CameraPreview.h"
#include "gameplay/CameraSide.h"

namespace {

using engine::Vec3;

// Ticks cameras in a bare scene and compares where they end up with the poses the framing
// functions give for the same inputs, so following is tested here and the framings are taken as
// given. In the fixture, the camera learns about the racer through a reader that copies `subject`:
// a test changes `subject`, ticks, and measures. The preview tests build their own scenes and move
// the target objects directly.
class CameraAboveTest : public ::testing::Test {
 protected:
  CameraAboveTest() {
    racer = scene.CreateObject("Racer");
    racer->SetRotation(engine::EulerDegrees(0, 20, 0));
    auto* camObj = scene.CreateObject("CameraAbove");
    camObj->AddComponent<engine::Camera>();
    cam = camObj->AddComponent<CameraAbove>();
    cam->target.Reset(racer);
    cam->random = &rng;
    // Reads `subject` through the captured fixture, so a change to it takes effect without moving
    // the racer object, which stays where it was created.
    cam->reader = [this](const engine::GameObject&, CameraSubject& out) {
      out = subject;
      return subject.hasCharacter;
    };
    subject.hasCharacter = true;
    subject.position = Vec3(0, 1, 5);
    subject.hips = Vec3(0, 0.9f, 5.2f);
    // Must come before any use of Flight(), which frames with the camera's aspect ratio.
    scene.Tick(dt);  // Start: aspect ratio
    cam->Reset(0);
  }
  // Built from the camera's own rotation and aspect ratio, so a difference from it comes from the
  // following alone.
  camera::Pose Flight() const {
    return camera::FlightFraming(cameraStyle::Default, cam->targetRotation(), subject.position, subject.up,
                                 cam->aspectRatio);
  }
  Vec3 Pos() const { return cam->gameObject()->position(); }

  const float dt = 1.0f / 60.0f;
  engine::Scene scene;
  // The fixed seed makes the shake the same in every run.
  engine::Random rng{11};
  engine::GameObject* racer = nullptr;
  CameraAbove* cam = nullptr;
  CameraSubject subject;
};

// Snap leaves a request pending; the next tick carries it out in full and clears it.
TEST_F(CameraAboveTest, SnapPlacesTheCameraOnItsFramingInOneFrame) {
  cam->Snap();
  scene.Tick(dt);
  EXPECT_LT(glm::length(Pos() - Flight().position), 1e-4f);
  EXPECT_FALSE(cam->snapPending());
}

TEST_F(CameraAboveTest, WithoutSnapItClosesATenthPerFrameBeforeTheLaunchAndSlowerInFlight) {
  // Starting exactly on the framing makes the gap below equal to the racer's one-unit move.
  cam->Snap();
  scene.Tick(dt);
  subject.position += Vec3(1, 0, 0);  // the racer moves one unit
  Vec3 before = Pos();
  scene.Tick(dt);
  float covered = glm::length(Pos() - before) / glm::length(Flight().position - before);
  // At 60 frames a second this is 10/60, about 0.167 of the gap.
  EXPECT_NEAR(covered, 10 * dt, 1e-3f);

  subject.jumped = true;
  subject.position += Vec3(1, 0, 0);
  before = Pos();
  float gap = glm::length(Flight().position - before);
  scene.Tick(dt);
  // The gap is now the 5/6 of a unit left over plus the new unit, about 1.83; 3/60 of it moves the
  // camera about 0.09.
  EXPECT_NEAR(glm::length(Pos() - before) / gap, 3 * dt, 1e-3f);
}

TEST_F(CameraAboveTest, AfterACollisionItFollowsTheHipsFraming) {
  subject.collided = true;
  camera::Pose hips = camera::HipsFraming(cameraStyle::Default, cam->targetRotation(), subject.hips);
  // Ten seconds of frames let the smoothing run out, so the checks are on where the camera
  // settles. `jumped` stays false: the collision alone selects the hips framing.
  for (int i = 0; i < 600; ++i) scene.Tick(dt);
  EXPECT_LT(glm::length(Pos() - hips.position), 1e-3f);
  EXPECT_LT(glm::length(cam->gameObject()->forward() - hips.forward()), 1e-4f);
}

TEST_F(CameraAboveTest, AShakeRidesOnThePositionAndEnds) {
  cam->Snap();
  scene.Tick(dt);
  // The subject stands still from here on, so any distance from this point is the shake's.
  const Vec3 rest = Pos();
  cam->Shake(10, 0.3f, 0.5f);
  float peak = 0;
  for (int i = 0; i < 10; ++i) {
    scene.Tick(dt);
    // The largest distance is kept because the offset swings, and a single frame could catch it
    // near zero.
    peak = std::max(peak, glm::length(Pos() - rest));
  }
  EXPECT_GT(peak, 0.03f);
  for (int i = 0; i < 240; ++i) scene.Tick(dt);
  EXPECT_FALSE(cam->shake().isShaking);
  EXPECT_LT(glm::length(Pos() - rest), 1e-3f);  // back on the framing once the shake is over
}

TEST_F(CameraAboveTest, ARacerWithoutACharacterLeavesTheCameraWhereItIs) {
  subject.hasCharacter = false;
  cam->gameObject()->SetPosition(Vec3(7, 7, 7));
  // With a snap pending, framing anything at all would take the camera off (7, 7, 7) in one tick.
  cam->Snap();
  scene.Tick(dt);
  EXPECT_EQ(Pos(), Vec3(7, 7, 7));
  cam->reader = nullptr;  // no reader installed at all
  const CameraSubjectReader saved = CameraAbove::defaultReader;
  // The shared default is cleared as well, so neither reader is there. It is static, so it is put
  // back straight after the tick, before other tests can meet it.
  CameraAbove::defaultReader = nullptr;
  scene.Tick(dt);
  CameraAbove::defaultReader = saved;
  EXPECT_EQ(Pos(), Vec3(7, 7, 7));
}

TEST(CameraPreviewTest, FollowsItsTargetWithoutSmoothingAndSideRecordsItsOffset) {
  engine::Scene scene;
  auto* target = scene.CreateObject("Start");
  target->SetPosition(Vec3(2, 0, 3));
  target->SetRotation(engine::EulerDegrees(0, 45, 0));
  auto* camObj = scene.CreateObject("CameraPreview");
  auto* preview = camObj->AddComponent<CameraPreview>();
  preview->target.Reset(target);
  preview->Reset();
  auto* sideObj = scene.CreateObject("CameraSide");
  sideObj->SetPosition(Vec3(-1, 2, 0));
  auto* side = sideObj->AddComponent<CameraSide>();
  side->target.Reset(target);
  scene.Tick(1.0f / 60);
  camera::Pose p = camera::PreviewFraming(target->rotation(), target->position(), target->up(), preview->aspectRatio);
  // One tick without a snap is enough, where CameraAbove would have closed only part of the gap.
  EXPECT_LT(glm::length(camObj->position() - p.position), 1e-4f);
  // Target position minus camera position: (2, 0, 3) - (-1, 2, 0) = (3, -2, 3).
  EXPECT_EQ(side->offset(), Vec3(3, -2, 3));

  target->SetPosition(Vec3(10, 0, 0));
  scene.Tick(1.0f / 60);
  p = camera::PreviewFraming(preview->targetRotation(), target->position(), target->up(), preview->aspectRatio);
  EXPECT_LT(glm::length(camObj->position() - p.position), 1e-4f);
  EXPECT_EQ(side->offset(), Vec3(3, -2, 3));  // recorded once
}

// After a play the preview follows a tumbling body in the jump's axes: the body's own turn does
// not swing the view.
TEST(CameraPreviewTest, FollowingABodyFramesItInTheHeadingsAxesWhateverItsOwnTurn) {
  engine::Scene scene;
  auto* pelvis = scene.CreateObject("Pelvis");
  pelvis->SetPosition(Vec3(1, 0.3f, 4));
  auto* preview = scene.CreateObject("CameraPreview")->AddComponent<CameraPreview>();
  const engine::Quat heading = engine::EulerDegrees(0, 30, 0);
  // This also makes the pelvis the followed object; no target is set separately.
  preview->FollowBody(*pelvis, heading);
  // Computed once, since only the pelvis's rotation changes in the loop and each turn must give
  // this same pose.
  const camera::Pose expected = camera::BodyPreviewFraming(heading, pelvis->position(), preview->aspectRatio);
  for (float roll : {0.0f, 90.0f, 180.0f}) {
    pelvis->SetRotation(engine::EulerDegrees(roll, 0, roll));
    scene.Tick(1.0f / 60);
    EXPECT_LT(glm::length(preview->gameObject()->position() - expected.position), 1e-4f) << roll;
    EXPECT_LT(glm::length(preview->gameObject()->forward() - expected.forward()), 1e-4f) << roll;
  }
  // Drops the heading but keeps the pelvis as target. The pelvis still has its last turn, (180, 0,
  // 180), so its own axes differ from the 30 degree heading.
  preview->Reset();  // back to the target's own axes
  scene.Tick(1.0f / 60);
  const camera::Pose own =
      camera::PreviewFraming(pelvis->rotation(), pelvis->position(), pelvis->up(), preview->aspectRatio);
  EXPECT_LT(glm::length(preview->gameObject()->position() - own.position), 1e-4f);
}

}  // namespace
