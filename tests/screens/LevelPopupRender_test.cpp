// The shipped level pop-up drawn off screen on the map: after a play on the first level its
// location is still loaded, so its preview films the level live; on a fresh start nothing is
// loaded and the preview is the level's picture. Frames go to <build>/screenshots for a look.
// Skipped without a display.
#include <gtest/gtest.h>

#include "gameplay/GamePlayer.h"  // before the fixture, which reads the racer
#include "app/ShotFixture.h"
#include "screens/UIGameOver.h"
#include "screens/UILevel.h"
#include "screens/UILevelPopup.h"
#include "support/ScratchDir.h"

namespace {

class LevelPopupRenderTest : public shots::ShotTest {
 protected:
  // The pop-up of the first unlocked level on the map, popped in.
  UILevelPopup* OpenFirstPopup() {
    UILevel* button = nullptr;
    for (UILevel* b : ui()->UIMainMenu->GetComponentsInChildren<UILevel>())
      if (Data::Level* l = game->data->GetLevel(b->levelId); l && l->unlocked && !button) button = b;
    if (!button) return nullptr;
    button->ButtonPressed();
    zdtest::RunFrames(*game, 30);  // popped in
    return ui()->levelPopup();
  }
};

TEST_F(LevelPopupRenderTest, PopupOfAPlayedLevelShowsItLive) {
  StartGame("");
  ASSERT_TRUE(RunUntil([this] { return InLevel(); }, 600)) << "a first run drops into the first level";
  if (auto* tutorial = ui()->UITutorial.get()) tutorial->SetActive(false);
  ui()->ChangeState(gameState::GameOver);
  zdtest::RunFrames(*game, 5);
  ui()->gameOver()->ButtonHome();
  zdtest::RunFrames(*game, 200);
  if (auto* loading = ui()->UILoadingScreen.get()) loading->SetActive(false);
  UILevelPopup* popup = OpenFirstPopup();
  ASSERT_NE(popup, nullptr);
  const shots::Image img = Capture("level-popup");
  ASSERT_TRUE(popup->cameraImage->activeInHierarchy());
  const shots::RegionStats view = shots::Stats(img, shots::ScreenRectOf(popup->cameraImage.get()).Inset(8));
  EXPECT_GT(view.distinct, 6) << "the live view draws the level into the preview";
  EXPECT_GT(view.spread, 40);
}

TEST_F(LevelPopupRenderTest, PopupOfALevelNotLoadedShowsItsPicture) {
  ScratchDir dir;
  StartOnTheMap(dir.path().string());
  ASSERT_FALSE(game->data->currentLocation3DObject) << "a returning player's map loads no location";
  UILevelPopup* popup = OpenFirstPopup();
  ASSERT_NE(popup, nullptr);
  const shots::Image img = Capture("level-popup-picture");
  ASSERT_FALSE(popup->cameraImage->activeInHierarchy());
  engine::GameObject* picture = popup->previewImage->gameObject();
  ASSERT_TRUE(picture->activeInHierarchy());
  EXPECT_EQ(popup->previewImage->sprite, popup->previewImageSprite);
  const shots::RegionStats view = shots::Stats(img, shots::ScreenRectOf(picture).Inset(8));
  EXPECT_GT(view.distinct, 6) << "the picture draws the level into the preview";
  EXPECT_GT(view.spread, 40);
  // Without the picture the preview is the layout's flat panel.
  picture->SetActive(false);
  EXPECT_GT(shots::ChangedShare(img, Render(), shots::ScreenRectOf(picture).Inset(8)), 0.5);
}

}  // namespace
