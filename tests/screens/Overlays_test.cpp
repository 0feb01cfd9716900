/*
 * Drives three overlays inside a running game scene: the tutorial, the press animation of buttons
 * and the debug tuning panel. Tests set the shared game state first, then activate an overlay or
 * call its methods, and read the result from the objects, the game state and the recording
 * doubles. Tutorial tests need a level selected before the overlay opens, because its text and
 * steps depend on it. Squash tests build their own small object instead and step frames to move
 * the animation.
 */
#include <gtest/gtest.h>

#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "screens/ButtonSquash.h"
#include "screens/UIDebug.h"
#include "screens/UITutorial.h"
#include "ScreensFixture.h"

namespace {

class OverlaysTest : public screenstest::ScreensFixture {
 protected:
  UITutorial* Tutorial() {
    UITutorial* t = ui->tutorial();
    // EXPECT, because ASSERT cannot be used in a function that returns a value; a null pointer
    // still reaches the caller.
    EXPECT_NE(t, nullptr);
    return t;
  }
  // Finds the level by uid and sets location, sublocation and level index together, since the
  // three make up one selection. FAIL leaves this helper but not the calling test.
  void SelectLevel(const std::string& uid) {
    for (int p = 0; p < data->locations.Length(); ++p)
      for (auto& l : data->locations[p]->levels)
        if (l->uid == uid) {
          data->selectedLocationId = data->locations[p]->id;
          data->selectedSublocationId = l->sublocationId;
          data->selectedLevelIndex = data->GetLevelIndex(uid);
          return;
        }
    FAIL() << "no level " << uid;
  }
};

TEST_F(OverlaysTest, TutorialIntroductionThenJumpHints) {
  ASSERT_FALSE(data->tutorialLevelId1.empty());
  SelectLevel(data->tutorialLevelId1);
  ASSERT_NE(data->GetCurrentLevel(), nullptr);
  UITutorial* t = Tutorial();
  ui->UITutorial->SetActive(true);
  // Step 0 is the introduction, step 1 the jump hints starting at hint 1, and step 2 ends the
  // tutorial.
  t->SetStep(0);
  EXPECT_TRUE(t->characterDialogue->activeSelf());
  EXPECT_TRUE(t->panel->activeSelf());
  EXPECT_EQ(t->infoText->Displayed(), engine::Localization::Global().Translate("tutorial_text"));

  t->SetStep(1);
  EXPECT_FALSE(t->panel->activeSelf());
  EXPECT_FALSE(t->characterDialogue->activeSelf());
  EXPECT_EQ(t->jumpStep, 1);
  for (size_t i = 0; i < t->steps.size(); ++i) EXPECT_EQ(t->steps[i]->activeSelf(), i == 1) << i;

  t->SetJumpStep(3);
  for (size_t i = 0; i < t->steps.size(); ++i) EXPECT_EQ(t->steps[i]->activeSelf(), i == 3) << i;
  // An index past the last hint matches none of them, so every hint is hidden.
  t->SetJumpStep(static_cast<int>(t->steps.size()) + 2);
  for (auto& s : t->steps) EXPECT_FALSE(s->activeSelf());

  // Cleared here so that the count of 1 below can come from step 2 alone.
  doubles->host.playerGameOvers = 0;
  t->SetStep(2);
  EXPECT_EQ(doubles->host.playerGameOvers, 1);
  EXPECT_EQ(gs->tutorialStep, 0);
  EXPECT_FALSE(ui->UITutorial->activeSelf());
}

TEST_F(OverlaysTest, RecorderPausesWhileHintsShow) {
  SelectLevel(data->tutorialLevelId1);
  gs->recordReplay = true;
  // Drops calls counted during setup. The assignment overwrites the same object, so the references
  // taken next keep following its counters: opening pauses, hint 0 resumes, hint 2 pauses again.
  doubles->recorder = screenstest::RecordingRecorder{};
  const int& pauses = doubles->recorder.pauses;
  const int& resumes = doubles->recorder.resumes;
  gs->tutorialStep = 0;
  ui->UITutorial->SetActive(true);
  EXPECT_EQ(pauses, 1);
  Tutorial()->SetJumpStep(0);
  EXPECT_EQ(resumes, 1);
  Tutorial()->SetJumpStep(2);
  EXPECT_EQ(pauses, 2);
}

TEST_F(OverlaysTest, ContinuousTutorialIsMarkedFinishedByItsButton) {
  ASSERT_FALSE(data->tutorialContinuousLevelId.empty());
  SelectLevel(data->tutorialContinuousLevelId);
  gs->tutorialContinuousJumpFinished = false;
  // Set before activation, because here the overlay picks its text on being activated, without a
  // SetStep call from the test.
  gs->tutorialStep = 0;
  ui->UITutorial->SetActive(true);
  UITutorial* t = Tutorial();
  EXPECT_EQ(t->infoText->Displayed(), engine::Localization::Global().Translate("tutorial_multijump_text"));
  t->ButtonTutorial();
  EXPECT_TRUE(gs->tutorialContinuousJumpFinished);
  EXPECT_EQ(gs->tutorialStep, 1);
  EXPECT_FALSE(ui->UITutorial->activeSelf());
}

class SquashTest : public screenstest::ScreensFixture {
 protected:
  // With keep false, Start replaces startingScale with the object's own scale (2, 2, 1); with keep
  // true the given start stays. The frame at the end is what lets Start run, so both values are
  // settled on return.
  ButtonSquash* Make(bool keep, engine::Vec3 start = engine::Vec3(1)) {
    auto* o = scene().CreateObject("Squashy", root);
    o->AddComponent<engine::RectTransform>();
    o->SetLocalScale(engine::Vec3(2, 2, 1));
    auto* s = o->AddComponent<ButtonSquash>();
    s->keepStartingScale = keep;
    s->startingScale = start;
    Frames(1);  // Start
    return s;
  }
};

TEST_F(SquashTest, PressGrowsOnRealTimeAndReleaseRestores) {
  ButtonSquash* s = Make(false);
  EXPECT_EQ(s->startingScale, engine::Vec3(2, 2, 1));
  // With scaled time stopped, growth can come only from real time. The scale goes from 2 to about
  // 2.1, and UnSquash puts it back at once, with no frame in between.
  scene().time().timeScale = 0.0f;
  s->Squash();
  EXPECT_TRUE(s->animationRunning());
  Frames(6);
  EXPECT_GT(s->gameObject()->localScale().x, 2.05f);
  // A second press while it runs does not start it again.
  const float now = s->gameObject()->localScale().x;
  s->Squash();
  EXPECT_FLOAT_EQ(s->gameObject()->localScale().x, now);
  Frames(20);
  EXPECT_FALSE(s->animationRunning());
  EXPECT_NEAR(s->gameObject()->localScale().x, 2.1f, 0.02f);
  s->UnSquash();
  EXPECT_EQ(s->gameObject()->localScale(), engine::Vec3(2, 2, 1));
}

TEST_F(SquashTest, KeepStartingScaleRestoresTheLayoutScale) {
  // The object is scaled to 2 but the given start is 1, so ending at 1 shows which of the two a
  // release restores.
  ButtonSquash* s = Make(true, engine::Vec3(1, 1, 1));
  s->Squash();
  Frames(3);
  s->UnSquash();
  EXPECT_EQ(s->gameObject()->localScale(), engine::Vec3(1, 1, 1));
}

TEST_F(SquashTest, PointerDownAndUpDriveIt) {
  ButtonSquash* s = Make(false);
  // Make adds no PointerEvents itself; ButtonSquash has to bring it along and hook its press and
  // release to it.
  auto* events = s->gameObject()->GetComponent<engine::PointerEvents>();
  ASSERT_NE(events, nullptr);
  engine::PointerEventData e;
  events->OnPointerDown(e);
  EXPECT_TRUE(s->animationRunning());
  events->OnPointerUp(e);
  EXPECT_FALSE(s->animationRunning());
  EXPECT_EQ(s->gameObject()->localScale(), engine::Vec3(2, 2, 1));
}

TEST_F(SquashTest, DisablingMidSquashRestores) {
  ButtonSquash* s = Make(false);
  s->Squash();
  Frames(3);
  // Nothing will release a button hidden while pressed, so disabling has to stop the animation and
  // restore the scale itself.
  s->gameObject()->SetActive(false);
  EXPECT_FALSE(s->animationRunning());
  EXPECT_EQ(s->gameObject()->localScale(), engine::Vec3(2, 2, 1));
}

TEST_F(OverlaysTest, TuningSlidersRoundAndApply) {
  engine::GameObject* panel = root->FindInDescendants("UIDebug");
  ASSERT_NE(panel, nullptr);
  panel->SetActive(true);
  Frames(1);
  auto* dbg = panel->GetComponent<UIDebug>();
  ASSERT_TRUE(dbg->gravitySlider);
  // Gravity rounds to steps of 0.01 and air spin to 0.1. The rounded value goes back into the
  // slider as well as to the text, the game state and, for gravity, the physics world.
  dbg->gravitySlider->SetValue(-9.8123f);
  EXPECT_FLOAT_EQ(gs->play.tuning.gravity, -9.81f);
  EXPECT_FLOAT_EQ(dbg->gravitySlider->value(), -9.81f);
  EXPECT_EQ(dbg->gravityValueText->Displayed(), "-9.81 ");
  EXPECT_NEAR(engine::PhysicsWorld::Of(scene()).gravity().y, -9.81f, 1e-5);
  dbg->airSpinSpeedSlider->SetValue(2.46f);
  EXPECT_FLOAT_EQ(gs->airSpinSpeed, 2.5f);
  EXPECT_EQ(dbg->airSpinSpeedValueText->Displayed(), "2.5 ");
  EXPECT_FLOAT_EQ(UIDebug::Quantize(0.25f, 0.1f), 0.2f);  // halves to even
  dbg->ButtonReset();
  EXPECT_FLOAT_EQ(gs->airSpinSpeed, 6.0f);
  EXPECT_FLOAT_EQ(dbg->airSpinSpeedSlider->value(), 6.0f);
  doubles->host.resetPlayers = 0;
  // Stops time as if the game were paused, so that closing the panel has something to restore.
  scene().time().timeScale = 0;
  dbg->ButtonClose();
  EXPECT_EQ(doubles->host.resetPlayers, 1);
  EXPECT_FLOAT_EQ(scene().time().timeScale, 1.0f);
  EXPECT_FALSE(panel->activeSelf());
}

}  // namespace
