// The cost of one frame of a real play, headless: the bot plays the levels of the first
// location through the input while logic, physics, the ragdoll, cameras and the interface run
// unchanged. Beside it, the physics step alone of the same scene.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Config.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/time/Time.h"
#include "autoplay/AutoplayBot.h"
#include "game/GameState.h"
#include "game/MainScene.h"

namespace {

struct Play {
  std::unique_ptr<MainScene> game;
  std::unique_ptr<AutoplayBot> bot;

  Play() {
    spdlog::set_level(spdlog::level::err);
    engine::Config::Global() = engine::Config::Load(std::string(ZD_SOURCE_DIR) + "/config/default.json", "");
    MainSceneOptions o;
    o.assetsDir = std::string(ZD_SOURCE_DIR) + "/assets";
    o.seed = 1;
    game = std::make_unique<MainScene>(o);
    game->gameState->userConsent = 0;
    AutoplayBot::Options bo;
    bo.location = 1;
    bo.levels = 100000;
    bot = std::make_unique<AutoplayBot>(*game, bo);
    // Through the start-up and into the first plays.
    for (int i = 0; i < 600; ++i) Frame();
  }
  void Frame() { PlayAutoplayFrame(*game, *bot); }
};

void BM_PlayFrame(benchmark::State& state) {
  Play play;
  for (auto _ : state) play.Frame();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlayFrame)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

void BM_PhysicsStepOfThePlay(benchmark::State& state) {
  Play play;
  auto& world = engine::PhysicsWorld::Of(play.game->scene());
  for (auto _ : state) world.FixedStep(engine::Time::kFixedStep);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PhysicsStepOfThePlay)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
