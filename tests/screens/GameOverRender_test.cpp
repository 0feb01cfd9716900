// The shipped game-over screen drawn off screen at the end of a play on the first level: the
// title in the level kind's colour, the live view of the level in the replay area (drawn by the screen's preview
// camera into its render target) and, for a finished pirate run, its prize and claim button.
// Frames go to <build>/screenshots for a look. Skipped without a display.
#include <gtest/gtest.h>

#include "gameplay/GamePlayer.h"  // before the fixture, which reads the racer
#include "app/ShotFixture.h"
#include "content/DataRecords.h"
#include "screens/UIGameOver.h"

namespace {

class GameOverRenderTest : public shots::ShotTest {
 protected:
  void SetUp() override {
    ShotTest::SetUp();
    if (IsSkipped()) return;
    StartGame("");
    ASSERT_TRUE(RunUntil([this] { return InLevel(); }, 600)) << "a first run drops into the first level";
    screen = ui()->gameOver();
    ASSERT_NE(screen, nullptr);
    // The play ends as after the tutorial's own jump: its overlay is gone.
    if (auto* tutorial = ui()->UITutorial.get()) tutorial->SetActive(false);
  }
  shots::RegionStats StatsOf(const shots::Image& img, const engine::GameObject* element, int inset = 8) {
    return shots::Stats(img, shots::ScreenRectOf(element).Inset(inset));
  }
  UIGameOver* screen = nullptr;
};

TEST_F(GameOverRenderTest, ResultWithTheLiveViewOfTheLevel) {
  GameState& gs = *game->gameState;
  Data::Level* level = game->data->GetCurrentLevel();
  ASSERT_NE(level, nullptr);
  gs.play.results.jumpScore = 1250.5f;
  gs.play.results.coinsPicked = 5;
  gs.play.results.bonesBroken = 3;
  // On the target; the racer stays where it stands for the live view.
  gs.play.localRacer->SetPhaseForTest(RacerPhase::Ready, true);
  gs.useEnergy = true;  // the restart shows its energy cost
  for (size_t i = 0; i < level->challenges.size(); ++i)
    level->challenges[i]->completed = level->challenges[i]->justCompleted = i < 2;
  ui()->ChangeState(gameState::GameOver);
  zdtest::RunFrames(*game, 45);  // popped in; the first star popped, its coin on its way
  const shots::Image img = Capture("gameover");

  // The title takes the level kind's colour: blue for a single jump, as on the level pop-up.
  ASSERT_EQ(level->type, levelType::SingleJump);
  const shots::RegionStats title = StatsOf(img, screen->numberText->gameObject()->parent(), 20);
  EXPECT_GT(title.mean.b, 180);
  EXPECT_LT(title.mean.r, 150) << "the blue title pill";
  // The replay area shows the level, not a flat fill.
  const shots::RegionStats view = StatsOf(img, screen->previewImage.get());
  EXPECT_GT(view.distinct, 6) << "the live view draws the level into the replay area";
  EXPECT_GT(view.spread, 40);
}

TEST_F(GameOverRenderTest, FinishedPirateRunWithItsPrize) {
  Data& data = *game->data;
  Data::Level* pirate = nullptr;
  for (const auto& loc : data.locations.items)
    for (size_t i = 0; i < loc->levels.size() && !pirate; ++i)
      if (loc->levels[i]->type == levelType::PirateWorld) {
        pirate = loc->levels[i].get();
        data.selectedLocationId = loc->id;
        data.selectedSublocationId = pirate->sublocationId;
        data.selectedLevelIndex = static_cast<int>(i);
      }
  if (!pirate) GTEST_SKIP() << "no pirate-world level in the shipped content";
  GameState& gs = *game->gameState;
  gs.play.currentPirateLevelIndex = 2;
  ui()->ChangeState(gameState::GameOver);
  zdtest::RunFrames(*game, 30);
  Capture("gameover-pirate-failed");
  gs.play.currentPirateLevelIndex = static_cast<int>(gs.play.currentPirateLevelIndexes.size());
  screen->Show();
  zdtest::RunFrames(*game, 30);
  const shots::Image img = Capture("gameover-pirate");
  const shots::RegionStats coin = StatsOf(img, screen->pirateCoinImage.get(), 50);
  EXPECT_GT(coin.mean.r, 200);
  EXPECT_LT(coin.mean.b, 120) << "the gold prize coin";
  // Only the pirate panel's buttons: the claim button shows, gold, and no normal button covers it.
  ASSERT_TRUE(screen->pirateInfoButtonClaim->activeInHierarchy());
  EXPECT_FALSE(screen->buttonRestart->activeInHierarchy());
  shots::PixelRect r = shots::ScreenRectOf(screen->pirateInfoButtonClaim.get()).Inset(20);
  r.x1 = r.x0 + r.width() / 5;  // left of the label
  const shots::RegionStats claim = shots::Stats(img, r);
  EXPECT_GT(claim.mean.r, 200);
  EXPECT_LT(claim.mean.b, 140);
}

// A race's result: who won over the big line of both scores, and the named scores beneath, each
// drawn inside its own box of the normal panel.
TEST_F(GameOverRenderTest, RaceResultWithBothScores) {
  GameState& gs = *game->gameState;
  Data::Level* level = game->data->GetCurrentLevel();
  ASSERT_NE(level, nullptr);
  const levelType was = level->type;
  level->type = levelType::Multiplayer;
  gs.play.results.jumpScore = 12500;  // five figures: the widest line a race gives
  gs.play.localRacer->SetPhaseForTest(RacerPhase::Ready, true);
  ui()->ChangeState(gameState::GameOver);
  zdtest::RunFrames(*game, 45);
  const shots::Image img = Capture("gameover-race");
  level->type = was;
  EXPECT_EQ(screen->infoText->Displayed(), "You win!");
  EXPECT_EQ(screen->scoreText->text, "12500 - 0");
  EXPECT_EQ(screen->bestScoreText->Displayed(), "You 12500 - CPU 0");
  // The score line has ink in its box (the text is drawn there, not clipped away).
  EXPECT_GT(StatsOf(img, screen->scoreText->gameObject(), 4).spread, 40);
}

}  // namespace
