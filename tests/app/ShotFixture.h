#pragma once
// The real game (MainScene with every screen and the HUD) drawn off screen at 540 x 960, half the
// 1080 x 1920 layout size, so one layout unit is half a pixel. Frames are written as PNGs under
// <build>/screenshots for a person to look at. Skipped without a display for OpenGL.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "content/Data.h"
#include "engine/platform/Screen.h"
#include "engine/render/Offscreen.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "game/GameState.h"
#include "game/MainScene.h"
#include "screens/GameUI.h"
#include "support/GameFixture.h"
#include "ShotImage.h"

namespace shots {

constexpr int kW = 540, kH = 960;
constexpr float kPixelsPerUnit = kW / 1080.0f;

inline std::filesystem::path ShotsDir() { return std::filesystem::path(ZD_BINARY_DIR) / "screenshots"; }

// Where an interface element is on screen (its bounds, pixels), as the canvas laid it out.
inline PixelRect ScreenRectOf(const engine::GameObject* element) {
  auto* rt = element ? element->GetComponent<engine::RectTransform>() : nullptr;
  if (!rt) return {};
  engine::UIRect r = engine::QuadBounds(rt->ScreenCorners());
  return {static_cast<int>(r.min.x + 0.5f), static_cast<int>(r.min.y + 0.5f), static_cast<int>(r.max().x + 0.5f),
          static_cast<int>(r.max().y + 0.5f)};
}

class ShotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Screen::Current() = engine::Screen{};
    engine::Screen::Current().width = kW;
    engine::Screen::Current().height = kH;
    engine::RendererOptions options;
    options.spriteDirectory = zdtest::AssetsDir() + "/sprites";
    std::string error;
    off_ = engine::OffscreenRenderer::Create(kW, kH, &error, options);
    if (!off_) GTEST_SKIP() << "no display for OpenGL: " << error;
    std::filesystem::create_directories(ShotsDir());
  }
  void TearDown() override {
    game.reset();
    off_.reset();
    engine::Screen::Current() = engine::Screen{};
  }

  // A game on `dataDir` (consent answered: declined), its first frames not yet run.
  void StartGame(const std::string& dataDir) { game = zdtest::MakeGame(dataDir); }

  // Runs frames until `done` holds; false when `limit` frames went by first.
  bool RunUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      zdtest::RunFrames(*game, 1);
    }
    return done();
  }
  // The start-up has finished, no location is loading and the loading screen is gone.
  bool Settled() const {
    GameState* gs = game->gameState;
    return gs->startGameFinished && !gs->loadLocationCoroutineRunning && !game->scene().Find("UILoadingScreen");
  }
  bool InLevel() const {
    GameState* gs = game->gameState;
    return Settled() && GameState::currentGameState == gameState::Game && game->data->currentLocation3DObject.get() &&
           gs->player && gs->player->characterObject();
  }

  // One frame of the scene as it stands (not ticked).
  Image Render() {
    off_->Render(game->scene());
    Image img;
    img.width = off_->width();
    img.height = off_->height();
    img.rgba = off_->ReadPixels();
    return img;
  }
  // The same, also written to <build>/screenshots/<name>.png.
  Image Capture(const std::string& name) {
    Image img = Render();
    std::string error;
    const std::string path = (ShotsDir() / (name + ".png")).string();
    EXPECT_TRUE(off_->WritePng(path, &error)) << error;
    return img;
  }

  GameUI* ui() const { return GameUI::Instance(); }
  // The interface's root (every screen, dialog and the HUD).
  engine::GameObject* uiRoot() const { return ui() ? ui()->gameObject() : nullptr; }

  std::unique_ptr<MainScene> game;

 private:
  std::unique_ptr<engine::OffscreenRenderer> off_;
};

}  // namespace shots
