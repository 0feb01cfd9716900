// The cost of a play frame, headless: the bot plays every level of the map once (each location),
// a pirate run and a versus race through the input, while logic, physics, the ragdoll, cameras
// and the interface run unchanged. Only play frames are measured (the racer in a loaded level,
// before the game-over screen): menus, loading and the screens between plays run but are not
// counted, and the bot's own decisions are made outside the timing.
//
// One iteration is one whole play-through; its time is the median play frame. Counters:
//   median_us, p99_us     play frames' median and 99th percentile
//   step_us               median time inside Bullet's own step, in the same frames
//   median_x_step, p99_x_step   the frame figures over step_us (the goals read these)
//   allocs_per_frame      heap allocations on the game's thread per play frame (mean)
//   allocs_median         the same, median (the steady rate, without level loads' bursts)
//   play_frames           frames measured
// Run with --benchmark_repetitions=3, pinned to one core (taskset -c N).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "engine/core/Config.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/time/Time.h"
#include "autoplay/AutoplayBot.h"
#include "game/GameState.h"
#include "game/MainScene.h"

// Every heap allocation of the game's thread is counted (the services' threads are not).
namespace {
thread_local bool t_countAllocs = false;
long g_allocs = 0;

void* Allocate(std::size_t size) {
  if (t_countAllocs) ++g_allocs;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* AllocateAligned(std::size_t size, std::align_val_t al) {
  if (t_countAllocs) ++g_allocs;
  std::size_t a = static_cast<std::size_t>(al);
  std::size_t rounded = (size + a - 1) / a * a;
  if (void* p = std::aligned_alloc(a, rounded ? rounded : a)) return p;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& t) noexcept { return operator new(size, t); }
void* operator new(std::size_t size, std::align_val_t al) { return AllocateAligned(size, al); }
void* operator new[](std::size_t size, std::align_val_t al) { return AllocateAligned(size, al); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

struct PlayFrames {
  std::vector<double> frame;  // s
  std::vector<double> step;   // s
  std::vector<double> allocs;
};

double Percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  size_t i = std::min(v.size() - 1, size_t(q * double(v.size() - 1) + 0.5));
  return v[i];
}

double Mean(const std::vector<double>& v) {
  double sum = 0;
  for (double x : v) sum += x;
  return v.empty() ? 0 : sum / double(v.size());
}

// The bot's whole plan (every location's levels once, a pirate run, a race), frame by frame.
PlayFrames PlayThrough() {
  spdlog::set_level(spdlog::level::err);
  engine::Config::Global() = engine::Config::Load(std::string(ZD_SOURCE_DIR) + "/config/default.json", "");
  MainSceneOptions o;
  o.assetsDir = std::string(ZD_SOURCE_DIR) + "/assets";
  o.seed = 1;
  o.drawn = false;  // as a headless run
  MainScene game(o);
  game.gameState->userConsent = 0;
  AutoplayBot::Options bo;
  bo.retries = 0;
  bo.seed = 1;
  AutoplayBot bot(game, bo);
  auto& world = engine::PhysicsWorld::Of(game.scene());
  PlayFrames out;
  using Clock = std::chrono::steady_clock;
  t_countAllocs = true;
  for (long frames = 0; !bot.Done() && frames < 60L * 60 * 60; ++frames) {
    game.gameState->AwaitServiceAnswer();
    engine::Input::Global().BeginFrame();
    bot.BeforeFrame();
    const bool play = bot.InPlay();
    const long allocs0 = g_allocs;
    const double step0 = world.bulletStepSeconds();
    const auto t0 = Clock::now();
    game.Frame(engine::Time::kFixedStep);
    const auto t1 = Clock::now();
    if (!play) continue;
    out.frame.push_back(std::chrono::duration<double>(t1 - t0).count());
    out.step.push_back(world.bulletStepSeconds() - step0);
    out.allocs.push_back(double(g_allocs - allocs0));
  }
  t_countAllocs = false;
  game.Quit();
  return out;
}

void BM_PlayFrame(benchmark::State& state) {
  PlayFrames f;
  for (auto _ : state) {
    f = PlayThrough();
    state.SetIterationTime(Percentile(f.frame, 0.5));
  }
  const double median = Percentile(f.frame, 0.5) * 1e6;
  const double p99 = Percentile(f.frame, 0.99) * 1e6;
  const double step = Percentile(f.step, 0.5) * 1e6;
  state.counters["median_us"] = median;
  state.counters["p99_us"] = p99;
  state.counters["step_us"] = step;
  state.counters["median_x_step"] = step > 0 ? median / step : 0;
  state.counters["p99_x_step"] = step > 0 ? p99 / step : 0;
  state.counters["allocs_per_frame"] = Mean(f.allocs);
  state.counters["allocs_median"] = Percentile(f.allocs, 0.5);
  state.counters["play_frames"] = double(f.frame.size());
}
BENCHMARK(BM_PlayFrame)->Unit(benchmark::kMicrosecond)->Iterations(1)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
