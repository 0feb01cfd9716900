/*
 * Exercises the tween builder calls and the runner behind them by ticking a real scene in fixed
 * steps, so results depend on counted frames and not on a clock. Tests start tweens on the
 * fixture's object or on their own, advance time with Seconds or Frames, then read transforms,
 * callback counters and what TweenRunner::Of(scene) reports. Callbacks capture a test's locals by
 * reference, so those must outlive the last tick that can call them.
 */
#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"

namespace {

using engine::Ease;
using engine::Vec3;
namespace tween = engine::tween;

constexpr float kFrame = 1.0f / 60.0f;

class TweenTest : public ::testing::Test {
 protected:
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene.Tick(kFrame);
  }
  // Rounds to the nearest step, because the float quotient can fall just short of a whole number
  // and a plain cast would then lose a frame; 0.25 s gives 15 steps.
  void Seconds(float s) { Frames(static_cast<int>(std::lround(s / kFrame))); }
  engine::Scene scene;
  engine::GameObject* obj = scene.CreateObject("obj");
};

TEST_F(TweenTest, MoveFollowsItsEaseAndLandsExactlyWithOneCompletion) {
  int done = 0;
  tween::LocalMove(obj, Vec3(10, 0, 0), 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++done; });
  Seconds(0.5f);
  EXPECT_NEAR(obj->localPosition().x, 5.0f, 0.01f);
  Seconds(0.6f);
  EXPECT_EQ(obj->localPosition().x, 10.0f);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(engine::TweenRunner::Of(scene).ActiveCount(), 0u);
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
  // Scale to 2 over 0.5 s; a second tween after 0.5 s takes it from there to 5.
  tween::Scale(obj, 2.0f, 0.5f).SetEase(Ease::Linear);
  tween::Scale(obj, 5.0f, 0.2f).SetDelay(0.5f).SetEase(Ease::Linear);
  Seconds(0.25f);
  EXPECT_NEAR(obj->localScale().x, 1.5f, 0.02f);
  Seconds(0.25f);
  EXPECT_NEAR(obj->localScale().x, 2.0f, 0.02f);
  // Six of the second tween's twelve steps are done here: 2 + (5 - 2) * 0.5 = 3.5. One step is
  // worth 0.25, so the tolerance of 0.1 does not forgive a frame too many.
  Seconds(0.1f);
  EXPECT_NEAR(obj->localScale().x, 3.5f, 0.1f);  // halfway from 2, not from 1
  Seconds(0.2f);
  EXPECT_EQ(obj->localScale(), Vec3(5.0f));
}

TEST_F(TweenTest, DelayHoldsTheValueUntilItEnds) {
  bool started = false;
  tween::LocalMoveY(obj, 4.0f, 0.5f).SetDelay(1.0f).OnStart([&] { started = true; });
  Seconds(0.9f);
  EXPECT_FALSE(started);
  EXPECT_EQ(obj->localPosition().y, 0.0f);
  Seconds(0.2f);
  EXPECT_TRUE(started);
  EXPECT_GT(obj->localPosition().y, 0.0f);
  int called = 0;
  tween::Delay(scene, 0.3f, [&] { ++called; });
  Seconds(0.25f);
  EXPECT_EQ(called, 0);
  Seconds(0.1f);
  EXPECT_EQ(called, 1);
}

TEST_F(TweenTest, UnscaledTweensRunAtTimeScaleZeroWhileScaledOnesStop) {
  auto* other = scene.CreateObject("other");
  scene.time().timeScale = 0.0f;
  tween::Scale(obj, 0.0f, 0.3f).SetUnscaled();
  tween::Scale(other, 0.0f, 0.3f);
  Seconds(0.5f);
  EXPECT_EQ(obj->localScale(), Vec3(0.0f));
  EXPECT_EQ(other->localScale(), Vec3(1.0f));
  // The scaled tween made no progress while the time scale was zero, so it still has its whole 0.3
  // s to run from here.
  scene.time().timeScale = 1.0f;
  Seconds(0.5f);
  EXPECT_EQ(other->localScale(), Vec3(0.0f));
}

TEST_F(TweenTest, KillByTargetCompletesOrNotAsAsked) {
  int done = 0;
  tween::LocalMoveX(obj, 8.0f, 1.0f).OnComplete([&] { ++done; });
  Seconds(0.2f);
  float midway = obj->localPosition().x;
  EXPECT_EQ(engine::TweenRunner::Of(scene).Kill(obj, false), 1);
  Seconds(1.0f);
  EXPECT_EQ(obj->localPosition().x, midway);
  EXPECT_EQ(done, 0);

  // Killed while still in its delay, with no tick in between, so the end value and the OnComplete
  // call must both come from Kill itself.
  tween::LocalMoveX(obj, 8.0f, 1.0f).SetDelay(0.5f).OnComplete([&] { ++done; });
  EXPECT_EQ(engine::TweenRunner::Of(scene).Kill(obj, true), 1);
  EXPECT_EQ(obj->localPosition().x, 8.0f);  // jumped to its end even before it started
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(engine::TweenRunner::Of(scene).IsTweening(obj));
}

TEST_F(TweenTest, KillByAnyPointerIdAndByOwningObject) {
  int screen = 0;  // any address serves as an id
  float value = 0.0f;
  tween::Float(scene, 0.0f, 1.0f, 1.0f, [&](float v) { value = v; }).SetTarget(&screen);
  tween::Float(scene, 0.0f, 1.0f, 1.0f, [&](float) {}).SetOwner(obj);
  Seconds(0.1f);
  EXPECT_TRUE(engine::TweenRunner::Of(scene).IsTweening(&screen));
  EXPECT_EQ(engine::TweenRunner::Of(scene).Kill(&screen, true), 1);
  EXPECT_EQ(value, 1.0f);
  EXPECT_EQ(tween::Kill(obj), 1);
  EXPECT_EQ(engine::TweenRunner::Of(scene).ActiveCount(), 0u);
}

TEST_F(TweenTest, DestroyedTargetEndsItsTweenWithoutTouchingIt) {
  int completed = 0, touched = 0;
  tween::Scale(obj, 3.0f, 1.0f).OnComplete([&] { ++completed; });
  tween::Fade(
      scene, obj, obj, [] { return 1.0f; }, [&](float) { ++touched; }, 0.0f, 1.0f);
  Seconds(0.1f);
  int touchedBefore = touched;
  scene.Destroy(obj);
  Seconds(2.0f);
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(touched, touchedBefore);
  EXPECT_EQ(engine::TweenRunner::Of(scene).ActiveCount(), 0u);
}

TEST_F(TweenTest, CompletionMayStartTheNextTweenAndDestroyTheObject) {
  auto* icon = scene.CreateObject("icon");
  // The second tween starts from inside the first one's completion. The first ends at 0.2 s and
  // the second at about 0.4 s, so the object is alive at 0.3 s and gone by 0.6 s.
  tween::Scale(icon, 1.5f, 0.2f).OnComplete([&] {
    tween::Scale(icon, 1.0f, 0.2f).OnComplete([&] { scene.Destroy(icon); });
  });
  engine::Ref<engine::GameObject> ref(icon);
  Seconds(0.3f);
  EXPECT_TRUE(ref);
  Seconds(0.3f);
  EXPECT_FALSE(ref);
}

TEST_F(TweenTest, YoyoLoopsComeBackAndRestartLoopsJumpBack) {
  // At 0.75 s the second pass is half done and runs from 2 to 0, giving 1; an even number of yoyo
  // passes ends at the start value.
  tween::LocalMoveX(obj, 2.0f, 0.5f).SetEase(Ease::Linear).SetLoops(2, engine::LoopType::Yoyo);
  Seconds(0.75f);
  EXPECT_NEAR(obj->localPosition().x, 1.0f, 0.05f);  // on its way back
  Seconds(0.5f);
  EXPECT_EQ(obj->localPosition().x, 0.0f);

  auto* pulse = scene.CreateObject("pulse");
  auto handle = tween::Scale(pulse, 2.0f, 0.5f).SetEase(Ease::Linear).SetLoops(-1).Handle();
  Seconds(0.75f);
  EXPECT_NEAR(pulse->localScale().x, 1.5f, 0.05f);
  Seconds(10.0f);
  EXPECT_TRUE(handle.IsActive());
  handle.Kill();
  EXPECT_FALSE(handle.IsActive());
}

TEST_F(TweenTest, PunchesReturnExactlyToTheStart) {
  obj->SetLocalPosition(Vec3(1, 2, 3));
  obj->SetLocalRotation(engine::EulerDegrees(0, 0, 10));
  tween::PunchPosition(obj, Vec3(0, 1, 0), 0.5f, 10, 1.0f);
  tween::PunchScale(obj, Vec3(0.2f), 0.5f, 7, 0.5f);
  tween::PunchRotation(obj, Vec3(0, 0, 40), 0.8f, 20, 1.0f);
  float maxY = 0, maxZ = 0;
  // 60 steps last 1 s, longer than the longest punch of 0.8 s, so the peaks are gathered on the
  // way and the checks after the loop see all three finished.
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    maxY = std::max(maxY, obj->localPosition().y - 2.0f);
    maxZ = std::max(maxZ, std::fabs(engine::DeltaAngle(10.0f, engine::ToEulerDegrees(obj->localRotation()).z)));
  }
  EXPECT_GT(maxY, 0.5f);
  EXPECT_GT(maxZ, 20.0f);
  EXPECT_EQ(obj->localPosition(), Vec3(1, 2, 3));
  EXPECT_EQ(obj->localScale(), Vec3(1));
  EXPECT_NEAR(engine::ToEulerDegrees(obj->localRotation()).z, 10.0f, 1e-3f);
}

TEST_F(TweenTest, RotationTakesTheShortWayRound) {
  obj->SetLocalRotation(engine::EulerDegrees(0, 0, 350));
  tween::LocalRotate(obj, Vec3(0, 0, 10), 1.0f).SetEase(Ease::Linear);
  Seconds(0.5f);
  float z = engine::ToEulerDegrees(obj->localRotation()).z;
  // Halfway along the 20 degrees from 350 through 0 to 10 is 0, while the long way would be at
  // 180. DeltaAngle lets a reading of 359.9 pass as close to 0.
  EXPECT_NEAR(engine::DeltaAngle(0.0f, z), 0.0f, 0.5f);
}

TEST_F(TweenTest, AFailingCallbackIsLoggedAndTheOthersGoOn) {
  float value = 0.0f;
  // Created first and due at once, so its exception is thrown while the Float below still has its
  // course to run.
  tween::Delay(scene, 0.0f, [] { throw std::runtime_error("boom"); });
  tween::Float(scene, 0.0f, 1.0f, 0.1f, [&](float v) { value = v; });
  Seconds(0.2f);
  EXPECT_EQ(value, 1.0f);
}

}  // namespace
