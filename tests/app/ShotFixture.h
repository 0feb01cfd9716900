#pragma once
// The real game (MainScene with every screen and the HUD) drawn off screen, at 540 x 960 (half the
// 1080 x 1920 layout size, so one layout unit is half a pixel) unless a test opens another size. Frames are written as PNGs under
// <build>/screenshots for a person to look at. Skipped without a display for OpenGL.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "content/Data.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Offscreen.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameState.h"
#include "game/MainScene.h"
#include "gameplay/GamePlayer.h"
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
  void SetUp() override { Open(kW, kH); }
  // The screen and the off-screen frame at `width` x `height` pixels.
  void Open(int width, int height) {
    engine::Screen::Current() = engine::Screen{};
    engine::Screen::Current().width = width;
    engine::Screen::Current().height = height;
    engine::RendererOptions options;
    options.spriteDirectory = zdtest::AssetsDir() + "/sprites";
    std::string error;
    off_ = engine::OffscreenRenderer::Create(width, height, &error, options);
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

  // A first run taken straight to the map, over the first level it has loaded (its tutorial
  // hidden), `frames` frames after the switch.
  void StartOnTheMapOverTheFirstLevel(int frames) {
    StartGame("");
    ASSERT_TRUE(RunUntil([this] { return Settled(); }, 600));
    if (auto* tutorial = ui()->UITutorial.get()) tutorial->SetActive(false);
    ui()->ChangeState(gameState::MainMenu);
    zdtest::RunFrames(*game, frames);
  }
  // A returning player on `dataDir`: the first run drops a new player into the first level, the
  // second starts on the world map, settled.
  void StartOnTheMap(const std::string& dataDir) {
    StartGame(dataDir);
    ASSERT_TRUE(RunUntil([this] { return InLevel(); }, 1200)) << "a first run did not reach the first level";
    game.reset();
    StartGame(dataDir);
    ASSERT_TRUE(RunUntil([this] { return Settled() && GameState::currentGameState == gameState::MainMenu; }, 1200))
        << "a second run did not end on the map";
  }
  // Loads the first location's level `levelIndex` and waits until it is in play.
  void LoadLevel(int levelIndex) {
    Data* data = game->data;
    Data::Level* level = data->locations[0]->levels[levelIndex].get();
    data->selectedLocationId = level->location_id;
    data->selectedSublocationId = level->sublocationId;
    data->selectedLevelIndex = levelIndex;
    data->selectedJumpIndex = 0;
    game->gameState->LoadLocation(level->location_id, level->sublocationId, "", false, false);
    ASSERT_TRUE(StepUntil([this] { return InLevel(); }, 600)) << "level " << levelIndex << " did not start";
  }
  // The level in play played by touch (press, hold to aim, release, hold to spin, release) until
  // the play ends on the game-over screen, and that screen has popped in.
  void PlayByTouchToGameOver() {
    for (int i = 0; i < 40; ++i) Step();
    GamePlayer* player = game->gameState->play.localRacer;
    const engine::Vec2 finger(engine::Screen::Current().width * 0.5f, engine::Screen::Current().height * 0.7f);
    auto hold = [&](int frames) {
      Step([&](engine::Input& in) { in.OnPointerDown(finger.x, finger.y); });
      for (int i = 0; i < frames; ++i) Step();
      Step([&](engine::Input& in) { in.OnPointerUp(finger.x, finger.y); });
    };
    hold(30);
    ASSERT_TRUE(player->jumped()) << "the release did not launch";
    for (int i = 0; i < 15; ++i) Step();
    hold(40);
    ASSERT_TRUE(StepUntil([] { return GameState::currentGameState == gameState::GameOver; }, 1500))
        << "the play did not end";
    for (int i = 0; i < 120; ++i) Step();  // popped in, the coins have flown
  }

  // Runs frames until `done` holds; false when `limit` frames went by first.
  bool RunUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      zdtest::RunFrames(*game, 1);
    }
    return done();
  }
  // One frame with fresh input: `feed` (if any) presses, moves or releases the pointer of
  // engine::Input::Global() as a finger would, then the frame runs.
  void Step(const std::function<void(engine::Input&)>& feed = {}) {
    engine::Input& in = engine::Input::Global();
    in.BeginFrame();
    if (feed) feed(in);
    game->Frame(engine::Time::kFixedStep);
  }
  bool StepUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit && !done(); ++i) Step();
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
           gs->play.localRacer && gs->play.localRacer->characterObject();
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

  // Every element below `root` (and `root`) that is active, drawn by an enabled graphic of type
  // G and lies wholly on screen.
  template <class G>
  static std::vector<engine::GameObject*> ElementsOnScreen(engine::GameObject* root) {
    const int w = engine::Screen::Current().width, h = engine::Screen::Current().height;
    std::vector<engine::GameObject*> out;
    std::function<void(engine::GameObject*)> walk = [&](engine::GameObject* o) {
      if (!o->activeInHierarchy()) return;
      auto* g = o->GetComponent<G>();
      const PixelRect r = ScreenRectOf(o);
      if (g && g->enabled() && g->color.a > 0.3f && r.x0 >= 0 && r.y0 >= 0 && r.x1 <= w && r.y1 <= h &&
          r.width() >= 8 && r.height() >= 8)
        out.push_back(o);
      for (auto* c : o->children()) walk(c);
    };
    walk(root);
    return out;
  }
  // Each image of `screen` on screen changes most of its rectangle between the frame with the
  // screen (`with`) and without it (`without`).
  // An image that frames a live view (a RawImage of a camera's picture above it) shows the
  // world, which may look like the world behind the screen: there the view must not be flat.
  static void ExpectImagesDrawn(engine::GameObject* screen, const Image& with, const Image& without) {
    for (engine::GameObject* o : ElementsOnScreen<engine::Image>(screen)) {
      const PixelRect r = ScreenRectOf(o);
      if (FramesALiveView(o)) {
        EXPECT_GT(Stats(with, r.Inset(2)).spread, 40) << o->name() << " at " << ToString(r) << " shows a flat view";
        continue;
      }
      EXPECT_GT(ChangedShare(with, without, r.Inset(2)), 0.5) << o->name() << " at " << ToString(r) << " is not drawn";
    }
  }
  static bool FramesALiveView(const engine::GameObject* o) {
    for (const engine::GameObject* c : o->children()) {
      const auto* raw = c->GetComponent<engine::RawImage>();
      if ((c->activeInHierarchy() && raw && raw->enabled() && !raw->texture.empty()) || FramesALiveView(c)) return true;
    }
    return false;
  }
  // Each text of `screen` on screen with something to say is legible: drawn alone into the frame
  // `with`, its glyphs stand out from what lies behind them.
  void ExpectTextsLegible(engine::GameObject* screen, const Image& with) {
    int texts = 0;
    for (engine::GameObject* o : ElementsOnScreen<engine::Text>(screen)) {
      const std::string shown = o->GetComponent<engine::Text>()->Displayed();
      if (shown.find_first_not_of(" ") == std::string::npos) continue;
      ++texts;
      const PixelRect r = ScreenRectOf(o);
      o->SetActive(false);
      const Image without = Render();
      o->SetActive(true);
      EXPECT_GT(ChangedShare(with, without, r, 90), 0.02)
          << "the text '" << shown << "' (" << o->name() << " at " << ToString(r)
          << ") cannot be read against what is behind it";
    }
    EXPECT_GT(texts, 0) << "no text on " << screen->name();
  }

  GameUI* ui() const { return GameUI::Instance(); }
  // The interface's root (every screen, dialog and the HUD).
  engine::GameObject* uiRoot() const { return ui() ? ui()->gameObject() : nullptr; }

  std::unique_ptr<MainScene> game;

 private:
  std::unique_ptr<engine::OffscreenRenderer> off_;
};

}  // namespace shots
