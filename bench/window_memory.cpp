// Resident memory of the game as it is drawn at 540 x 960, read from /proc/self/status while the
// bot plays map levels of every location through the map, the level pop-up and game over, with
// the real sound device (OpenAL; ALSOFT_DRIVERS=null unless set) and a profile on disk.
// Counters, in MB:
// - floor_mb: the process with the renderer made and an empty scene drawn, before the game is
//   made: what the GL driver and the libraries hold (on Mesa's software renderer most of it is
//   the driver's LLVM code);
// - map_mb: the most resident while the world map is up; peak_mb: the most at any drawn frame;
// - game_mb: peak_mb - floor_mb, the game's own share;
// - texture_peak_mb, texture_end_mb: the game's textures at their most and at the end.
// Run with LP_NUM_THREADS=2 under a display (xvfb-run). Skipped when no OpenGL context can be had.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "autoplay/AutoplayBot.h"
#include "content/Enums.h"
#include "engine/core/Log.h"
#include "engine/render/GlDevice.h"
#include "engine/scene/Scene.h"
#include "game/GameState.h"
#include "game/MainScene.h"

#include "GameDrawing.h"

namespace {

using namespace engine;

constexpr int kW = 540, kH = 960;

double ResidentMb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

double TextureMb() { return static_cast<double>(gpu::TextureBytes()) / (1 << 20); }

void BM_WindowMemory(benchmark::State& state) {
  constexpr int kEvery = 4;  // frames ticked for each one drawn
  setenv("ALSOFT_DRIVERS", "null", 0);
  const auto dataDir = std::filesystem::temp_directory_path() / ("zd-window-memory-" + std::to_string(getpid()));
  std::filesystem::remove_all(dataDir);
  for (auto _ : state) {
    auto off = GameRenderer(state, kW, kH);
    if (!off) return;
    {
      Scene empty;
      off->Render(empty);
      off->Finish();
    }
    const double floor = ResidentMb();
    double map = 0, peak = floor, texturePeak = 0;
    {
      MainSceneOptions o = GameOptions();
      o.dataDir = dataDir.string();
      o.nullAudio = false;
      MainScene game(o);
      game.gameState->userConsent = 0;
      AutoplayBot::Options bo;
      bo.levels = 24;  // spread over every location's levels
      AutoplayBot bot(game, bo);
      for (long frame = 0; !bot.Done(); ++frame) {
        PlayAutoplayFrame(game, bot);
        if (frame % kEvery != 0) continue;
        off->Render(game.scene());
        off->Finish();
        const double now = ResidentMb();
        peak = std::max(peak, now);
        if (GameState::currentGameState == gameState::MainMenu) map = std::max(map, now);
        texturePeak = std::max(texturePeak, TextureMb());
      }
      state.counters["texture_end_mb"] = TextureMb();
    }
    state.counters["floor_mb"] = floor;
    state.counters["map_mb"] = map;
    state.counters["peak_mb"] = peak;
    state.counters["game_mb"] = peak - floor;
    state.counters["texture_peak_mb"] = texturePeak;
  }
  std::filesystem::remove_all(dataDir);
}

BENCHMARK(BM_WindowMemory)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
