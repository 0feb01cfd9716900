// The longest frames around a play: the bot plays the first location's levels on a profile on
// disk (so every save point really writes), and each frame's time is filed by what is on the
// screen: the play, the game-over screen, the world map, the level pop-up. The counters are the
// longest frame and the 99th percentile of each, in microseconds. Headless: logic, physics and
// the interface, without the renderer.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "autoplay/AutoplayBot.h"
#include "engine/core/Config.h"
#include "engine/core/Log.h"
#include "game/GameState.h"
#include "game/MainScene.h"
#include "screens/GameUI.h"

namespace {

namespace fs = std::filesystem;

std::string ScreenOf() {
  switch (GameState::currentGameState) {
    case gameState::Game:
      return "play";
    case gameState::GameOver:
      return "gameover";
    case gameState::MainMenu:
      return GameUI::Instance() && GameUI::Instance()->IsLevelPopupShown() ? "popup" : "map";
    default:
      return "other";
  }
}

void BM_FramesAroundAPlay(benchmark::State& state) {
  spdlog::set_level(spdlog::level::err);
  engine::Config::Global() = engine::Config::Load(std::string(ZD_SOURCE_DIR) + "/config/default.json", "");
  const fs::path dir = fs::current_path() / ("zd-bench-screens-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  std::map<std::string, std::vector<double>> frames;
  for (auto _ : state) {
    MainSceneOptions o;
    o.assetsDir = std::string(ZD_SOURCE_DIR) + "/assets";
    o.dataDir = dir.string();
    o.seed = 1;
    o.nullAudio = true;
    auto game = std::make_unique<MainScene>(o);
    game->gameState->userConsent = 0;
    AutoplayBot::Options bo;
    bo.location = 1;
    AutoplayBot bot(*game, bo);
    for (int i = 0; i < 30000 && !bot.Done(); ++i) {
      const std::string before = ScreenOf();
      const auto began = std::chrono::steady_clock::now();
      PlayAutoplayFrame(*game, bot);
      const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - began).count();
      // A frame that changes the screen counts for the screen it opens.
      const std::string after = ScreenOf();
      frames[after == before ? before : after].push_back(us);
    }
    game->Quit();
  }
  for (auto& [screen, times] : frames) {
    if (screen == "other" || times.empty()) continue;
    std::sort(times.begin(), times.end());
    state.counters[screen + "_max_us"] = times.back();
    state.counters[screen + "_p99_us"] = times[std::min(times.size() - 1, times.size() * 99 / 100)];
    state.counters[screen + "_frames"] = static_cast<double>(times.size());
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_FramesAroundAPlay)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
