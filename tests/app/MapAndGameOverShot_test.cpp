// A returning player's world map, and the game-over screen after a play of the second level by
// touch, drawn as the game draws them. Written as screenshots/world-map.png and
// screenshots/game-over.png, each also without its screen (-hidden.png), for a look.
#include <gtest/gtest.h>

#include <cmath>

#include "screens/UILevel.h"
#include "ShotFixture.h"

namespace {

using namespace shots;

class ReturningPlayerShot : public ShotTest {
 protected:
  void SetUp() override {
    ShotTest::SetUp();
    if (IsSkipped()) return;
    StartOnTheMap(dir.path());
  }
  // Draws the frame with `screen` shown (written as <name>.png) and hidden (<name>-hidden.png)
  // and checks the screen's own drawing: not a blank or flat frame, each of its images drawn
  // where it lies, each of its texts legible.
  void ExpectScreenDrawn(engine::GameObject* screen, const std::string& name, Image& with, Image& without) {
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->activeInHierarchy()) << name;
    with = Capture(name);
    screen->SetActive(false);
    without = Capture(name + "-hidden");
    screen->SetActive(true);
    const RegionStats all = Stats(with, with.Bounds());
    EXPECT_GE(all.distinct, 20) << name;
    EXPECT_GT(all.spread, 150) << name;
    ExpectImagesDrawn(screen, with, without);
    ExpectTextsLegible(screen, with);
  }

  zdtest::TempDir dir{"returning-player-shot"};
};

TEST_F(ReturningPlayerShot, WorldMapDrawsItsLevelButtonsAndTexts) {
  zdtest::RunFrames(*game, 60);  // the map has scrolled to the current level
  engine::GameObject* map = ui()->UIMainMenu.get();
  Image with, without;
  ExpectScreenDrawn(map, "world-map", with, without);
  if (HasFatalFailure()) return;
  EXPECT_GT(ChangedShare(with, without, with.Bounds()), 0.5) << "the map covers the screen";

  // The level buttons: several in view, each drawn; the one open level looks unlike the locked.
  std::vector<UILevel*> buttons;
  for (engine::GameObject* o : ElementsOnScreen<engine::Image>(map))
    if (auto* level = o->GetComponent<UILevel>()) buttons.push_back(level);
  ASSERT_GE(buttons.size(), 5u) << "level buttons in view";
  UILevel* first = nullptr;
  UILevel* other = nullptr;
  for (UILevel* b : buttons) {
    if (b->locationId == game->data->locations[0]->id && b->levelNumber == 1) first = b;
    else if (!other) other = b;
  }
  ASSERT_NE(first, nullptr) << "the first level's button is in view";
  ASSERT_NE(other, nullptr);
  const Rgb open = Stats(with, ScreenRectOf(first->gameObject()).Inset(12)).mean;
  const Rgb locked = Stats(with, ScreenRectOf(other->gameObject()).Inset(12)).mean;
  EXPECT_GT(Distance(open, locked), 60) << "the open first level looks like a locked one";
}

// The second level played by touch (press, hold to aim, release, hold to spin, release) until the
// play ends on the game-over screen.
TEST_F(ReturningPlayerShot, GameOverScreenDrawsTheResult) {
  LoadLevel(1);
  if (HasFatalFailure()) return;
  PlayByTouchToGameOver();
  if (HasFatalFailure()) return;

  engine::GameObject* screen = ui()->UIGameOver.get();
  Image with, without;
  ExpectScreenDrawn(screen, "game-over", with, without);
  if (HasFatalFailure()) return;

  // The result's score is the play's.
  engine::GameObject* score = screen->FindInDescendants("Score");
  ASSERT_NE(score, nullptr);
  EXPECT_EQ(score->GetComponent<engine::Text>()->Displayed(),
            std::to_string(static_cast<int>(std::floor(game->gameState->play.results.jumpScore))));
}

}  // namespace
