/*
 * Checks the easing curves at their ends and at points worked out by hand, then runs a panel's
 * ease-in in a bare scene whose time scale is 0.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenRunner.h"
#include "screens/UIEasing.h"

namespace {

TEST(UIEasing, BackOutOvershootsAndBounceOutLandsOnTheEnd) {
  // Back-out overshoots and ends on b + c; bounce-out lands on b + c.
  EXPECT_NEAR(uiease::BackEaseOut(0, 0, 1, 1, 1), 0.0f, 1e-6f);
  EXPECT_NEAR(uiease::BackEaseOut(1, 0, 1, 1, 1), 1.0f, 1e-6f);
  EXPECT_GT(uiease::BackEaseOut(0.7f, 0, 1, 1, 1), 1.0f);
  // Without overshoot the curve is a cubic ease-out: 1 - 0.5^3 = 0.875.
  EXPECT_NEAR(uiease::BackEaseOut(0.5f, 2, 4, 1, 0), 2 + 4 * 0.875f, 1e-5f);
  EXPECT_NEAR(uiease::BounceEaseOut(1, 0, 1, 1), 1.0f, 1e-6f);
  EXPECT_NEAR(uiease::BounceEaseOut(0.25f, 0, 1, 1), 7.5625f * 0.0625f, 1e-6f);
  // 0.5 lies past 1 / 2.75, so the second arc applies, about 0.766.
  EXPECT_NEAR(uiease::BounceEaseOut(0.5f, 0, 1, 1), 7.5625f * std::pow(0.5f - 1.5f / 2.75f, 2.0f) + 0.75f, 1e-5f);
}

TEST(UIEasing, EaseInGrowsFromNothingToItsScaleEvenWhileTimeStands) {
  engine::Scene scene;
  engine::TweenRunner::Of(scene);
  engine::GameObject* panel = scene.CreateObject("Panel");
  // The scale before EaseIn is the one it must grow back to.
  panel->SetLocalScale(engine::Vec3(2.0f));
  panel->SetActive(false);
  scene.time().timeScale = 0;  // a dialog opened in the pause dialog
  uiease::EaseIn(*panel, 0.3f, 0.1f);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_FLOAT_EQ(panel->localScale().x, 0.0f);
  for (int i = 0; i < 60; ++i) scene.Tick(engine::Time::kFixedStep);
  EXPECT_NEAR(panel->localScale().x, 2.0f, 1e-4f);
}

}  // namespace
