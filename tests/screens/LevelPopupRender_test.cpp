// The shipped level pop-up drawn off screen on the map after a play on the first level: the
// level's location is still loaded, so its preview films the level live. Frames go to
// <build>/screenshots for a look. Skipped without a display.
#include <gtest/gtest.h>

#include "gameplay/GamePlayer.h"  // before the fixture, which reads the racer
#include "app/ShotFixture.h"
#include "screens/UIGameOver.h"
#include "screens/UILevel.h"
#include "screens/UILevelPopup.h"

namespace {

class LevelPopupRenderTest : public shots::ShotTest {};

TEST_F(LevelPopupRenderTest, PopupOfAPlayedLevelShowsItLive) {
  StartGame("");
  ASSERT_TRUE(RunUntil([this] { return InLevel(); }, 600)) << "a first run drops into the first level";
  if (auto* tutorial = ui()->UITutorial.get()) tutorial->SetActive(false);
  ui()->ChangeState(gameState::GameOver);
  zdtest::RunFrames(*game, 5);
  ui()->gameOver()->ButtonHome();
  zdtest::RunFrames(*game, 200);
  if (auto* loading = ui()->UILoadingScreen.get()) loading->SetActive(false);
  UILevel* button = nullptr;
  for (UILevel* b : ui()->UIMainMenu->GetComponentsInChildren<UILevel>())
    if (Data::Level* l = game->data->GetLevel(b->levelId); l && l->unlocked && !button) button = b;
  ASSERT_NE(button, nullptr);
  button->ButtonPressed();
  zdtest::RunFrames(*game, 30);  // popped in
  const shots::Image img = Capture("level-popup");
  UILevelPopup* popup = ui()->levelPopup();
  ASSERT_TRUE(popup->cameraImage->activeInHierarchy());
  const shots::RegionStats view = shots::Stats(img, shots::ScreenRectOf(popup->cameraImage.get()).Inset(8));
  EXPECT_GT(view.distinct, 6) << "the live view draws the level into the preview";
  EXPECT_GT(view.spread, 40);
}

}  // namespace
