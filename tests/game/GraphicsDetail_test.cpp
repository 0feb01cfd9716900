// Graphics detail from the profile: high detail draws textures at full resolution and with
// shadows, otherwise at half resolution without (a fresh install has low detail); the interface
// art stays whole either way.
#include <gtest/gtest.h>

#include "engine/prefs/PrefStore.h"
#include "engine/render/RenderWorld.h"
#include "support/GameFixture.h"

namespace {

using zdtest::MakeGame;
using zdtest::RunFrames;
using zdtest::TempDir;

TEST(GraphicsDetail, TextureQualityFollowsHighDetail) {
  TempDir dir("graphics-detail");
  {
    auto game = MakeGame(dir.path());
    EXPECT_FALSE(game->gameState->highDetail);
    EXPECT_EQ(engine::RenderWorld::Of(game->scene()).settings.textureLimit, 1) << "a fresh install: half resolution";
    RunFrames(*game, 2);
    game->Quit();
    game->store()->SetInt("highDetail", 1);
    ASSERT_TRUE(game->store()->Save());
  }
  auto game = MakeGame(dir.path());
  EXPECT_TRUE(game->gameState->highDetail);
  EXPECT_TRUE(game->gameState->shadowsDetail);
  EXPECT_EQ(engine::RenderWorld::Of(game->scene()).settings.textureLimit, 0) << "high detail: full resolution";
}

}  // namespace
