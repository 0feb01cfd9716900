// Cost of one rendered frame at 540 x 960 off-screen (Mesa's software renderer when there is
// no GPU), timed to the end of the GPU's work (glFinish):
// - Level, LevelAndHud: a small level (ground, ramp, 8 props, a ragdoll of 15 primitives) with
//   sky and sun shadows, without and with a HUD-like canvas (score text, buttons, a bar, a list);
// - Play: the game's own frames while the bot plays map levels of every location, only the
//   frames in play timed (the game's frame itself is not), with the median and p90 as counters.
// Run with LP_NUM_THREADS=2 for a phone-class budget. Skipped when no OpenGL context can be had.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

#include "autoplay/AutoplayBot.h"
#include "content/Enums.h"
#include "engine/core/Config.h"
#include "engine/core/Log.h"
#include "game/GameState.h"
#include "game/MainScene.h"

#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Offscreen.h"
#include "engine/render/Skybox.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEventSystem.h"

#include "GameDrawing.h"

namespace {

using namespace engine;

// The same pair sizes both Screen and the off-screen renderer in RunFrames, so the two agree on
// the frame.
constexpr int kW = 540, kH = 960;

MeshRenderer* Shape(Scene& s, const char* name, PrimitiveShape shape, Vec3 pos, Vec3 size, Vec4 color,
                    GameObject* parent = nullptr) {
  auto* o = s.CreateObject(name, parent);
  o->SetLocalPosition(pos);
  auto* r = o->AddComponent<MeshRenderer>();
  PrimitiveDesc d;
  d.shape = shape;
  d.size = size;
  d.radius = size.x * 0.5f;
  d.height = size.y;
  r->SetPrimitive(d);
  r->color = color;
  return r;
}

void BuildLevel(Scene& s) {
  auto* cam = s.CreateObject("Camera");
  cam->tag = "MainCamera";
  cam->SetLocalPosition({-3, 4, -6});
  cam->LookAt(Vec3(0, 1, 4));
  cam->AddComponent<Camera>()->fieldOfView = 50;
  auto* sun = s.CreateObject("Sun");
  sun->SetLocalRotation(EulerDegrees(50, -30, 0));
  sun->AddComponent<Light>();
  s.CreateObject("Sky")->AddComponent<Skybox>();

  Shape(s, "Ground", PrimitiveShape::Plane, {0, 0, 20}, {60, 0, 80}, {0.55f, 0.7f, 0.45f, 1})->castShadows = false;
  Shape(s, "Ramp", PrimitiveShape::Wedge, {0, 1, 2}, {3, 2, 6}, {0.8f, 0.6f, 0.4f, 1});
  for (int i = 0; i < 8; ++i) {
    PrimitiveShape k = i % 3 == 0 ? PrimitiveShape::Box : i % 3 == 1 ? PrimitiveShape::Cylinder : PrimitiveShape::Sphere;
    Shape(s, "Prop", k, {float(i % 4) * 3 - 4.5f, 0.6f, 12.0f + float(i / 4) * 5}, {1.2f, 1.2f, 1.2f},
          {0.3f + 0.08f * float(i), 0.4f, 0.7f, 1});
  }
  auto* ring = Shape(s, "Ring", PrimitiveShape::Torus, {0, 4, 14}, {1, 1, 1}, {1, 0.85f, 0.2f, 1});
  PrimitiveDesc torus;
  torus.shape = PrimitiveShape::Torus;
  torus.radius = 1.5f;
  torus.tubeRadius = 0.15f;
  ring->SetPrimitive(torus);
  ring->emission = {0.3f, 0.25f, 0};
  // A ragdoll of primitives: hips, spine, head, arms and legs.
  auto* body = s.CreateObject("Character");
  body->SetLocalPosition({0, 2.4f, 1});
  Shape(s, "Hips", PrimitiveShape::Box, {0, 0, 0}, {0.35f, 0.2f, 0.2f}, {0.2f, 0.3f, 0.8f, 1}, body);
  Shape(s, "Spine", PrimitiveShape::Capsule, {0, 0.35f, 0}, {0.3f, 0.5f, 0.3f}, {0.9f, 0.3f, 0.2f, 1}, body);
  Shape(s, "Head", PrimitiveShape::Sphere, {0, 0.8f, 0}, {0.3f, 0.3f, 0.3f}, {1, 0.8f, 0.6f, 1}, body);
  for (int side = -1; side <= 1; side += 2) {
    float x = 0.12f * float(side);
    Shape(s, "UpperLeg", PrimitiveShape::Capsule, {x, -0.3f, 0}, {0.14f, 0.45f, 0.14f}, {0.2f, 0.3f, 0.8f, 1}, body);
    Shape(s, "LowerLeg", PrimitiveShape::Capsule, {x, -0.72f, 0}, {0.12f, 0.45f, 0.12f}, {0.2f, 0.3f, 0.8f, 1}, body);
    Shape(s, "Foot", PrimitiveShape::Box, {x, -0.98f, 0.05f}, {0.1f, 0.06f, 0.22f}, {0.1f, 0.1f, 0.1f, 1}, body);
    Shape(s, "UpperArm", PrimitiveShape::Capsule, {x * 2.2f, 0.45f, 0}, {0.1f, 0.35f, 0.1f}, {0.9f, 0.3f, 0.2f, 1}, body);
    Shape(s, "LowerArm", PrimitiveShape::Capsule, {x * 2.2f, 0.15f, 0}, {0.09f, 0.3f, 0.09f}, {1, 0.8f, 0.6f, 1}, body);
    Shape(s, "Hand", PrimitiveShape::Sphere, {x * 2.2f, -0.03f, 0}, {0.09f, 0.09f, 0.09f}, {1, 0.8f, 0.6f, 1}, body);
  }
}

RectTransform* Rect(Scene& s, GameObject* parent, Vec2 pos, Vec2 size) {
  auto* r = s.CreateObject("Element", parent)->AddComponent<RectTransform>();
  r->SetSizeDelta(size);
  r->SetAnchoredPosition(pos);
  return r;
}

void BuildHud(Scene& s) {
  auto* root = s.CreateObject("Canvas");
  root->AddComponent<RectTransform>();
  root->AddComponent<Canvas>();
  UIEventSystem::Of(s).SetInput(nullptr);
  auto* score = Rect(s, root, {0, 800}, {800, 160})->gameObject()->AddComponent<Text>();
  score->SetText("12345");
  score->fontSize = 110;
  score->outline = true;
  // Card centres fall at x -350, 0 and 350; with a width of 320 that leaves 30 between neighbours.
  // Each label is a child of its card, so its position is relative to the card.
  for (int i = 0; i < 3; ++i) {
    auto* card = Rect(s, root, {-350 + 350.0f * float(i), 620}, {320, 120});
    card->gameObject()->AddComponent<Image>()->color = {0, 0, 0, 0.5f};
    auto* t = Rect(s, card->gameObject(), {0, 0}, {300, 100})->gameObject()->AddComponent<Text>();
    t->SetText("Land in the zone");
    t->fontSize = 32;
  }
  auto* bar = Rect(s, root, {0, -820}, {900, 40})->gameObject()->AddComponent<Image>();
  bar->color = {1, 0.8f, 0.2f, 1};
  bar->type = ImageType::Filled;
  bar->fillAmount = 0.6f;
  for (int i = 0; i < 2; ++i) {
    auto* b = Rect(s, root, {-420 + 840.0f * float(i), -700}, {160, 160})->gameObject()->AddComponent<Image>();
    b->color = {1, 1, 1, 0.9f};
  }
}

// Shared body of both benchmarks. The level is the same in each, so the difference between their
// times is what the canvas adds.
void RunFrames(benchmark::State& state, bool hud) {
  Screen::Current().width = kW;
  Screen::Current().height = kH;
  std::string error;
  auto off = OffscreenRenderer::Create(kW, kH, &error);
  // SkipWithError does not leave the function, so the return is needed to keep the code below from
  // using an empty renderer.
  if (!off) {
    state.SkipWithError(("no OpenGL context: " + error).c_str());
    return;
  }
  // Declared after the renderer and therefore destroyed before it, while the renderer still
  // exists.
  Scene scene;
  BuildLevel(scene);
  if (hud) BuildHud(scene);
  off->Render(scene);  // first frame: GPU copies of the meshes, glyphs
  // Waits for the first frame's uploads, which could otherwise run on into the first timed
  // iteration.
  off->Finish();
  // Finish belongs inside the loop: without it an iteration could end with its drawing still
  // queued.
  for (auto _ : state) {
    off->Render(scene);
    off->Finish();
  }
  const RenderStats& st = off->renderer().stats();
  // Plain counters are reported as set, not divided by the number of iterations.
  state.counters["draws"] = st.drawCalls;
  state.counters["triangles"] = st.triangles;
  if (hud) state.counters["canvas_batches"] = off->renderer().canvasStats().batches;
}

double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The frames of the game's plays drawn: one in every `kEvery` frames in play, over plays spread
// across the map's locations.
void BM_RenderFrame_Play(benchmark::State& state) {
  constexpr int kEvery = 7;
  auto off = GameRenderer(state, kW, kH);
  if (!off) return;
  MainScene game(GameOptions());
  game.gameState->userConsent = 0;
  AutoplayBot::Options bo;
  bo.levels = 24;  // spread over every location's levels
  AutoplayBot bot(game, bo);
  std::vector<double> ms;
  double cpuMs = 0;
  long frames = 0;
  for (auto _ : state) {
    // On to the next frame in play to draw.
    do {
      PlayAutoplayFrame(game, bot);
      ++frames;
    } while (!bot.Done() && (GameState::currentGameState != gameState::Game || frames % kEvery != 0));
    if (bot.Done()) {
      state.SkipWithError("the bot's plan ended before the frames were drawn");
      break;
    }
    const double cpuStart = ProcessCpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    off->Render(game.scene());
    off->Finish();
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    cpuMs += (ProcessCpuSeconds() - cpuStart) * 1e3;
    state.SetIterationTime(s);
    ms.push_back(s * 1e3);
  }
  if (ms.empty()) return;
  std::sort(ms.begin(), ms.end());
  auto at = [&](double q) { return ms[std::min(ms.size() - 1, static_cast<size_t>(q * static_cast<double>(ms.size())))]; };
  state.counters["median_ms"] = at(0.5);
  state.counters["p90_ms"] = at(0.9);
  state.counters["p99_ms"] = at(0.99);
  // The work of the frame on every core (the rasteriser's threads too): less noisy than the
  // time on a loaded machine.
  state.counters["cpu_ms"] = cpuMs / static_cast<double>(ms.size());
  const RenderStats& st = off->renderer().stats();
  state.counters["draws"] = st.drawCalls;
  state.counters["triangles"] = st.triangles;
  state.counters["texture_mb"] = static_cast<double>(gpu::TextureBytes()) / (1 << 20);
}

void BM_RenderFrame_Level(benchmark::State& state) { RunFrames(state, false); }
void BM_RenderFrame_LevelAndHud(benchmark::State& state) { RunFrames(state, true); }

BENCHMARK(BM_RenderFrame_Level)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderFrame_LevelAndHud)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderFrame_Play)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(600);

}  // namespace

BENCHMARK_MAIN();
