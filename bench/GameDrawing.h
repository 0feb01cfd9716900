#pragma once
// Set-up shared by the benchmarks that draw the game's own frames off-screen: the screen's size,
// the settings, and a renderer reading the game's sprites. Null, with the benchmark skipped, when
// no OpenGL context can be had.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Config.h"
#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/render/Offscreen.h"
#include "game/MainScene.h"

inline std::unique_ptr<engine::OffscreenRenderer> GameRenderer(benchmark::State& state, int width, int height) {
  engine::Screen::Current().width = width;
  engine::Screen::Current().height = height;
  spdlog::set_level(spdlog::level::err);
  engine::Config::Global() = engine::Config::Load(std::string(ZD_SOURCE_DIR) + "/config/default.json", "");
  engine::RendererOptions ro;
  ro.spriteDirectory = std::string(ZD_SOURCE_DIR) + "/assets/sprites";
  std::string error;
  auto off = engine::OffscreenRenderer::Create(width, height, &error, ro);
  if (!off) state.SkipWithError(("no OpenGL context: " + error).c_str());
  return off;
}

// The game on seed 1 with consent answered, content from the source tree.
inline MainSceneOptions GameOptions() {
  MainSceneOptions o;
  o.assetsDir = std::string(ZD_SOURCE_DIR) + "/assets";
  o.seed = 1;
  return o;
}
