#pragma once
// A main scene on a memory store (or a folder), with the shipped assets and a fake clock of
// exactly 1/60 s a frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "content/Data.h"
#include "content/DataRecords.h"
#include "engine/core/Config.h"
#include "engine/time/Time.h"
#include "game/GameState.h"
#include "game/MainScene.h"

namespace zdtest {

inline std::string AssetsDir() { return std::string(ZD_SOURCE_DIR) + "/assets"; }

// A fresh folder under the build tree, removed when the test ends.
class TempDir {
 public:
  explicit TempDir(const std::string& name) {
    path_ = std::string(ZD_BINARY_DIR) + "/test-tmp/" + name + "-" + std::to_string(::getpid());
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// `seed` none: seeded from the system's entropy, as a run without --seed is.
// `ads` none: no ad network (no advert is ever ready).
inline std::unique_ptr<MainScene> MakeGame(const std::string& dataDir = "", std::optional<uint64_t> seed = 7,
                                           engine::AdPlugin* ads = nullptr) {
  engine::Config::Global() = engine::Config::Load(std::string(ZD_SOURCE_DIR) + "/config/default.json", "");
  MainSceneOptions o;
  o.dataDir = dataDir;
  o.assetsDir = AssetsDir();
  o.seed = seed;
  o.nullAudio = true;
  o.adPlugin = ads;
  auto game = std::make_unique<MainScene>(o);
  // Tests play as a player who has already answered the consent question (declined); the ones
  // about the question set it themselves.
  if (game->gameState->userConsent == -1) game->gameState->userConsent = 0;
  return game;
}

inline void RunFrames(MainScene& game, int n) {
  for (int i = 0; i < n; ++i) game.Frame(engine::Time::kFixedStep);
}

// Exactly `stars` completed challenges over the star-giving levels (single and continuous jumps),
// the first ones in map order; every other challenge not completed.
inline void SetStars(Data& data, int stars) {
  for (const auto& loc : data.locations.items)
    for (const auto& level : loc->levels)
      for (const auto& c : level->challenges) {
        const bool counts = level->type == levelType::SingleJump || level->type == levelType::ContinuousJump;
        c->completed = counts && stars > 0;
        if (c->completed) --stars;
      }
  ASSERT_EQ(stars, 0) << "the levels hold fewer stars";
}

}  // namespace zdtest
