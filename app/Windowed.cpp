// The game in a window, and screenshots rendered off screen.
#include <cassert>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include "app/Headless.h"
#include "app/ShowScreens.h"
#include "desktop/DesktopConsentService.h"
#include "desktop/DesktopStore.h"
#include "engine/core/Config.h"
#include "desktop/SimulatedAdNetwork.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/QuitSignals.h"
#include "engine/platform/Screen.h"
#include "engine/render/Offscreen.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/time/Time.h"
#include "autoplay/AutoplayBot.h"
#include "game/GameState.h"
#include "game/MainScene.h"
#include "screens/GameUI.h"

namespace {
MainSceneOptions SceneOptions(const RunOptions& opt, bool nullAudio, engine::ConsentService* consent,
                              engine::Store* store, engine::AdPlugin* ads) {
  MainSceneOptions so;
  so.dataDir = opt.dataDir;
  so.assetsDir = opt.assetsDir;
  so.seed = opt.seed;
  so.clockOffset = std::chrono::seconds(opt.clockOffset);
  so.nullAudio = nullAudio;
  so.consentService = consent;
  so.store = store;
  so.adPlugin = ads;
  so.adScreen = ads ? dynamic_cast<engine::AdScreen*>(ads) : nullptr;
  return so;
}
}  // namespace

namespace {

// Frames the start-up may take before a shown screen opens, and frames the screen then runs
// (pop-ins, glides, the list travelling to its card).
constexpr int kShowStartFrames = 1800;
constexpr int kShowSettleFrames = 120;
constexpr int kShowStillFrames = 60;

bool StartedUp(MainScene& _game) {
  const GameState& gs = *_game.gameState;
  const GameUI* ui = GameUI::Instance();
  return gs.startGameFinished && !gs.loadLocationCoroutineRunning && ui && !(ui->UILoadingScreen && ui->UILoadingScreen->activeInHierarchy());
}

}  // namespace

int RunScreenshot(const RunOptions& opt) {
  // The game reads the screen's size as it wakes; the frame is drawn at the same size.
  engine::Screen::Current().width = opt.width;
  engine::Screen::Current().height = opt.height;
  DesktopConsentService consent;
  DesktopStore store(DesktopStore::FromConfig(engine::Config::Global(), opt.dataDir));
  SimulatedAdNetwork::Options ao;
  ao.driven = true;  // a screenshot is the same every time
  ao.seed = opt.seed.value_or(1);
  SimulatedAdNetwork network(ao);
  MainScene game(SceneOptions(opt, true, &consent, &store, &network));
  std::unique_ptr<AutoplayBot> bot;
  if (opt.autoplay) {
    AutoplayBot::Options bo;
    bo.location = opt.location;
    bo.levels = opt.levels;
    bo.retries = opt.retries;
    bot = std::make_unique<AutoplayBot>(game, bo);
  }
  auto frame = [&] {
    engine::Input::Global().BeginFrame();
    AnswerConsentDialog(game);
    if (bot) bot->BeforeFrame();
    network.AdvanceTo(game.scene().time().unscaledTime);
    game.Frame(engine::Time::kFixedStep);
    if (game.gameState->WaitingForService()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    store.AwaitIdle();
  };
  if (!opt.show.empty()) {
    // The start-up first (to the map, or a first run's first level), then the screen asked for.
    const ShowScreen* screen = FindShowScreen(opt.show);
    assert(screen && "--show is checked against the table");
    // Started up once nothing has been loading for a while (a first run goes on into its level).
    int still = 0;
    for (int i = 0; i < kShowStartFrames && still < kShowStillFrames; ++i) {
      frame();
      still = StartedUp(game) ? still + 1 : 0;
    }
    std::string why;
    if (still < kShowStillFrames || !screen->open(game, &why)) {
      std::fprintf(stderr, "zandrift: cannot show '%s': %s\n", opt.show.c_str(),
                   why.empty() ? "the game did not finish starting" : why.c_str());
      return 1;
    }
    for (int i = 0; i < kShowSettleFrames; ++i) frame();
  } else {
    for (int i = 1; i < opt.frames; ++i) frame();
  }
  std::string error;
  engine::RendererOptions ro;
  ro.spriteDirectory = opt.assetsDir + "/sprites";
  auto off = engine::OffscreenRenderer::Create(opt.width, opt.height, &error, ro);
  if (!off) {
    std::fprintf(stderr, "zandrift: cannot render: %s\n", error.c_str());
    return 1;
  }
  game.Frame(engine::Time::kFixedStep);
  off->Render(game.scene());
  if (!off->WritePng(opt.screenshot, &error)) {
    std::fprintf(stderr, "zandrift: %s\n", error.c_str());
    return 1;
  }
  if (opt.show.empty()) std::printf("screenshot: %s (%d frames)\n", opt.screenshot.c_str(), opt.frames);
  else std::printf("screenshot: %s (%s)\n", opt.screenshot.c_str(), opt.show.c_str());
  return 0;
}

int RunWindowed(const RunOptions& opt) {
  if (!opt.screenshot.empty()) return RunScreenshot(opt);
  std::string error;
  engine::WindowOptions wo;
  wo.width = opt.width;
  wo.height = opt.height;
  auto window = engine::Window::Open(wo, &error);
  if (!window) {
    std::fprintf(stderr, "zandrift: no window (%s). Try: zandrift --headless --autoplay\n", error.c_str());
    return 2;
  }
  engine::RendererOptions ro;
  ro.spriteDirectory = opt.assetsDir + "/sprites";
  auto renderer = engine::Renderer::Create(ro, &error);
  if (!renderer) {
    std::fprintf(stderr, "zandrift: renderer: %s\n", error.c_str());
    return 2;
  }
  DesktopConsentService consent;
  DesktopStore store(DesktopStore::FromConfig(engine::Config::Global(), opt.dataDir));
  SimulatedAdNetwork::Options ao;
  RunOptions seeded = opt;
  seeded.seed = MainScene::RunSeed(opt.seed);  // drawn once: the game and the ad network share it
  ao.seed = *seeded.seed;
  ao.waitsForClose = !opt.autoplay;  // a player closes a video; a bot's adverts end by themselves
  SimulatedAdNetwork network(ao);  // real time: its delays are a phone's
  MainScene game(SceneOptions(seeded, false, &consent, &store, &network));
  // The player answers each payment in the window, unless the settings script the answers.
  store.UseConfirmation(game.purchaseConfirmation());
  // Focus, minimising and the background pause the game; closing the window or a quit signal
  // ends the loop, and the quit saves.
  window->SetPauseListener(&game);
  engine::RunWindowLoop(*window, *renderer, game.scene(), engine::Input::Global(), [&](float dt) {
    if (engine::QuitSignals::Requested()) return false;
    game.Frame(dt);
    return true;
  });
  window->SetPauseListener(nullptr);
  game.Quit();
  network.Stop();  // no advert callback reaches the game's listeners as they go
  const int signal = engine::QuitSignals::Requested();
  return signal ? 128 + signal : 0;
}
