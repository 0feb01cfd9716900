// The shipped HUD drawn off screen with its generated sprites: the score pill is gold, the pause
// button round and light, the pause dialogue dims the level behind it. Writes the frames as
// PNGs into the build folder for a look. Skipped without a display.
#include <gtest/gtest.h>

#include <filesystem>

#include "content/Data.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Offscreen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIEventSystem.h"
#include "screens/UIGame.h"
#include "screens/UIGameComponents.h"
#include "support/GameFixture.h"

namespace {

constexpr int kW = 540, kH = 960;

struct Px {
  int r, g, b;
};

class UIGameRenderTest : public ::testing::Test {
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
    zdtest::RunFrames(*game, 2);
    RegisterHudComponents();
    engine::Scene& scene = game->scene();
    // The HUD alone: the game's own interface (its loading screen) and camera stay out of the frame.
    for (const char* name : {"GameUI", "Main Camera"})
      if (auto* o = scene.Find(name)) o->SetActive(false);
    engine::UIEventSystem::Of(scene).SetScreenSize(engine::Vec2(kW, kH));
    auto* canvasObj = scene.CreateObject("ScreensCanvas");
    canvasObj->AddComponent<engine::RectTransform>();
    canvasObj->AddComponent<engine::Canvas>()->SetScreenSize(engine::Vec2(kW, kH));
    hud = UIGame::Create(scene, zdtest::AssetsDir() + "/ui/Game.json", canvasObj);
    for (const auto& loc : game->data->locations.items)
      if (!loc->levels.empty()) {
        game->data->selectedLocationId = loc->id;
        game->data->selectedLevelIndex = 0;
        break;
      }
    auto* cam = scene.CreateObject("Backdrop camera");
    auto* c = cam->AddComponent<engine::Camera>();
    c->clearFlags = engine::CameraClear::SolidColor;
    c->backgroundColor = {0.45f, 0.7f, 0.95f, 1};
    hud->gameObject()->SetActive(true);
  }
  void TearDown() override {
    game.reset();
    off.reset();
    engine::Screen::Current() = engine::Screen{};
  }
  const std::vector<uint8_t>& Draw(const std::string& name) {
    zdtest::RunFrames(*game, 2);
    off->Render(game->scene());
    const auto dir = std::filesystem::path(ZD_BINARY_DIR) / "hud-frames";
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
  UIGame* hud = nullptr;
};

TEST_F(UIGameRenderTest, ScorePillPauseButtonAndDimmedPause) {
  hud->BonusScore(100);
  const auto& play = Draw("hud");
  const Px pill = At(play, 540 - 160, 40 + 30);  // inside the gold score pill, left of the digits
  EXPECT_GT(pill.r, 200);
  EXPECT_GT(pill.g, 120);
  EXPECT_LT(pill.b, 170);
  const Px pauseButton = At(play, 115 - 45, 120 + 40);  // the round light button around the icon
  EXPECT_GT(pauseButton.r + pauseButton.g + pauseButton.b, 3 * 180);
  const Px sky = At(play, 900, 1100);
  EXPECT_GT(sky.b, 200);

  hud->ButtonPause();
  zdtest::RunFrames(*game, 30);  // the panel has popped in (on real time, the game stands)
  const auto& paused = Draw("hud-paused");
  const Px dimmed = At(paused, 60, 1800);
  EXPECT_LT(dimmed.b, sky.b / 2) << "the backdrop dims the level";
  const Px panel = At(paused, 200, 960);  // the light panel, left of the resume button
  EXPECT_GT(panel.r + panel.g + panel.b, 3 * 200);
}

TEST_F(UIGameRenderTest, PirateRunWithLivesTrickButtonAndMessages) {
  Data::Level* pirate = nullptr;
  for (const auto& loc : game->data->locations.items)
    for (size_t i = 0; i < loc->levels.size() && !pirate; ++i)
      if (loc->levels[i]->type == levelType::PirateWorld) {
        pirate = loc->levels[i].get();
        game->data->selectedLocationId = loc->id;
        game->data->selectedLevelIndex = static_cast<int>(i);
      }
  if (!pirate) GTEST_SKIP() << "no pirate-world level in the shipped content";
  GameState& gs = *game->gameState;
  gs.tutorialBackflipFinished = true;
  gs.tutorialPirateWorldFinished = true;
  gs.play.results.lives = 2;
  gs.play.currentPirateLevelIndex = 2;
  gs.play.results.bonesBroken = 7;
  hud->gameObject()->SetActive(false);
  hud->gameObject()->SetActive(true);
  zdtest::RunFrames(*game, 1);  // started: the notice's template is hidden before the first frame
  hud->BoneBroken(true);
  hud->MultiplierScore(1);
  hud->LandingMessage("Nice!");
  hud->ShowLevelInfo();
  const auto& px = Draw("hud-pirate");
  const Px bones = At(px, 1080 - 210 - 158, 560);  // the red bones pill right of the cards, left of its icon
  EXPECT_GT(bones.r, 180);
  EXPECT_LT(bones.g, 150);
  const Px heart = At(px, 540 - 115, 285);  // the first life, still held
  EXPECT_GT(heart.r, 180);
  EXPECT_LT(heart.g, 140);
  const Px lost = At(px, 540 + 115, 285);  // the third, lost: grey
  EXPECT_LT(std::abs(lost.r - lost.b), 60);
  const Px trick = At(px, 1080 - 140 - 80, 1920 - 170);  // the blue round trick button
  EXPECT_GT(trick.b, 150);
  EXPECT_LT(trick.r, 150);
}

TEST_F(UIGameRenderTest, LongChallengeTextsStayOnTheirCards) {
  Data::Level* level = game->data->GetCurrentLevel();
  ASSERT_NE(level, nullptr);
  level->challenges.clear();
  struct One {
    challengeType type;
    const char* area;
  };
  for (const One& o : {One{challengeType::JumpThroughArea, "hoop"}, One{challengeType::BumpHeadArea, "hanging_sign"},
                       One{challengeType::BackFlips, ""}}) {
    auto c = std::make_shared<Data::Challenge>(static_cast<int>(level->challenges.size()), "", o.type, 3);
    c->targetString = o.area;
    level->AddChallenge(c);
  }
  engine::Localization terms;
  terms.LoadFolder(zdtest::AssetsDir() + "/terms");
  hud->localization = &terms;
  for (const char* language : {"en", "de"}) {
    terms.SetCurrentLanguage(language);
    hud->gameObject()->SetActive(false);
    hud->gameObject()->SetActive(true);
    const auto& px = Draw(std::string("hud-cards-") + language);
    // Right of the cards (they end at x 630) the sky shows through at every card's height:
    // no text runs past its card.
    for (float y = 470; y < 820; y += 6) {
      const Px right = At(px, 650, y);
      EXPECT_GT(right.b, 200) << language << " at y " << y;
      EXPECT_LT(right.r, 140) << language << " at y " << y;
    }
  }
  hud->localization = nullptr;
}

}  // namespace
