// Launch to the world map: building the game on a profile that has played before (so the
// start-up ends on the map, not in the first level) with the desktop consent service, and running
// frames until the map is up and the start routine has finished. Headless: the window and the
// renderer's start are not in it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <unistd.h>

#include "desktop/DesktopConsentService.h"
#include "engine/core/Config.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "game/GameState.h"
#include "game/MainScene.h"

namespace {

namespace fs = std::filesystem;

struct Profile {
  fs::path dir = fs::temp_directory_path() / ("zd-bench-startup-" + std::to_string(::getpid()));
  Profile() {
    fs::remove_all(dir);
    // A first run goes to the first level; the launch after it goes to the map.
    Launch(600);
  }
  ~Profile() { fs::remove_all(dir); }

  // Frames until the map is up; -1 when it did not come within `limit` frames.
  int Launch(int limit) const {
    DesktopConsentService consent;
    MainSceneOptions o;
    o.assetsDir = std::string(ZD_SOURCE_DIR) + "/assets";
    o.dataDir = dir.string();
    o.seed = 1;
    o.nullAudio = true;
    o.consentService = &consent;
    MainScene game(o);
    game.gameState->userConsent = 0;  // answered on an earlier launch
    for (int frame = 0; frame < limit; ++frame) {
      game.gameState->AwaitServiceAnswer();
      game.Frame(engine::Time::kFixedStep);
      if (game.gameState->startGameFinished && GameState::currentGameState == gameState::MainMenu) {
        game.Quit();
        return frame + 1;
      }
    }
    game.Quit();
    return -1;
  }
};

void BM_LaunchToWorldMap(benchmark::State& state) {
  spdlog::set_level(spdlog::level::err);
  engine::Config::Global() = engine::Config::Load(std::string(ZD_SOURCE_DIR) + "/config/default.json", "");
  Profile profile;
  int frames = 0;
  for (auto _ : state) {
    frames = profile.Launch(600);
    if (frames < 0) {
      state.SkipWithError("the world map did not come up");
      break;
    }
  }
  state.counters["frames"] = frames;
}
BENCHMARK(BM_LaunchToWorldMap)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
