// The shipped game-over screen drawn off screen at the end of a play on the first level: the
// gold title, the live view of the level in the replay area (drawn by the screen's preview
// camera into its render target), the result card and the challenge rows. Writes the frames as
// PNGs into the build folder for a look. Skipped without a display.
#include <gtest/gtest.h>

#include <filesystem>

#include "content/Data.h"
#include "content/DataRecords.h"
#include "engine/platform/Screen.h"
#include "engine/render/Offscreen.h"
#include "engine/ui/UIEventSystem.h"
#include "game/GameState.h"
#include "gameplay/GamePlayer.h"
#include "screens/GameUI.h"
#include "screens/UIGameOver.h"
#include "support/GameFixture.h"

namespace {

constexpr int kW = 540, kH = 960;

struct Px {
  int r, g, b;
};

class GameOverRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Screen::Current().width = kW;
    engine::Screen::Current().height = kH;
    engine::RendererOptions options;
    options.spriteDirectory = zdtest::AssetsDir() + "/sprites";
    std::string error;
    off = engine::OffscreenRenderer::Create(kW, kH, &error, options);
    if (!off) GTEST_SKIP() << "no display for OpenGL: " << error;
    game = zdtest::MakeGame();
    engine::UIEventSystem::Of(game->scene()).SetScreenSize(engine::Vec2(kW, kH));
    zdtest::RunFrames(*game, 240);  // a first run drops into the first level
    ui = GameUI::Instance();
    ASSERT_NE(ui, nullptr);
    ASSERT_NE(ui->gameOver(), nullptr);
    ASSERT_EQ(GameState::currentGameState, gameState::Game);
    // The loading screen goes on real time, which the fake clock does not give.
    if (auto* loading = ui->UILoadingScreen.get()) loading->SetActive(false);
    // The play ends as after the tutorial's own jump: its overlay is gone.
    if (auto* tutorial = ui->UITutorial.get()) tutorial->SetActive(false);
  }
  void TearDown() override {
    game.reset();
    off.reset();
    engine::Screen::Current() = engine::Screen{};
  }
  const std::vector<uint8_t>& Draw(const std::string& name) {
    off->Render(game->scene());
    const auto dir = std::filesystem::path(ZD_BINARY_DIR) / "gameover-frames";
    std::filesystem::create_directories(dir);
    off->WritePng((dir / (name + ".png")).string());
    return off->ReadPixels();
  }
  // Pixel at a canvas point of the 1080 x 1920 reference layout (top-left origin).
  static Px At(const std::vector<uint8_t>& px, float refX, float refY) {
    int x = static_cast<int>(refX * kW / 1080.0f), y = static_cast<int>(refY * kH / 1920.0f);
    const uint8_t* p = px.data() + (static_cast<size_t>(y) * kW + x) * 4;
    return {p[0], p[1], p[2]};
  }

  std::unique_ptr<engine::OffscreenRenderer> off;
  std::unique_ptr<MainScene> game;
  GameUI* ui = nullptr;
};

TEST_F(GameOverRenderTest, ResultWithTheLiveViewOfTheLevel) {
  GameState& gs = *game->gameState;
  Data::Level* level = game->data->GetCurrentLevel();
  ASSERT_NE(level, nullptr);
  gs.jumpScore = 1250.5f;
  gs.coinsPicked = 5;
  gs.bonesBroken = 3;
  gs.lives = 1;
  if (gs.player) {
    gs.player->crashed = false;
    gs.player->targetHit = true;
  }
  for (size_t i = 0; i < level->challenges.size(); ++i)
    level->challenges[i]->completed = level->challenges[i]->justCompleted = i < 2;
  ui->ChangeState(gameState::GameOver);
  zdtest::RunFrames(*game, 45);  // popped in; the first star popped, its coin on its way
  const auto& px = Draw("gameover");

  const Px title = At(px, 540, 200);  // the gold title pill, above the headline
  EXPECT_GT(title.r, 200);
  EXPECT_GT(title.g, 120);
  EXPECT_LT(title.b, 120);
  // The replay area shows the level, not a flat fill: its pixels differ from each other.
  int minSum = 255 * 3, maxSum = 0;
  for (float x = 200; x <= 880; x += 40)
    for (float y = 560; y <= 760; y += 40) {
      const Px p = At(px, x, y);
      minSum = std::min(minSum, p.r + p.g + p.b);
      maxSum = std::max(maxSum, p.r + p.g + p.b);
    }
  EXPECT_GT(maxSum - minSum, 60) << "the live view draws the level into the replay area";
  const Px backdrop = At(px, 30, 1880);  // the dimmed level around the panel
  EXPECT_LT(backdrop.r + backdrop.g + backdrop.b, 3 * 110);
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
  gs.currentPirateLevelIndex = static_cast<int>(gs.currentPirateLevelIndexes.size());
  ui->ChangeState(gameState::GameOver);
  zdtest::RunFrames(*game, 30);
  const auto& px = Draw("gameover-pirate");
  const Px coin = At(px, 540 - 190, 220 + 440);  // the prize coin, left of "1000"
  EXPECT_GT(coin.r, 200);
  EXPECT_GT(coin.g, 140);
  EXPECT_LT(coin.b, 120);
  // Only the pirate panel's buttons: the claim button, gold, where the normal buttons are not.
  const Px claim = At(px, 540 - 180, 1000 + 780 - 90);
  EXPECT_GT(claim.r, 200);
  EXPECT_LT(claim.b, 120);
}

}  // namespace
