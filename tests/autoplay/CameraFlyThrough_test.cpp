// The gameplay camera through every map level's play, as the pilot plays them in the real game:
// at every frame from the launch to the game-over screen, a small sphere at the camera stands in
// no collider of the level's geometry (ground and props), and the racer's drawn body lies inside
// the camera's view (every corner of its box projects into the viewport, in front of the near
// plane).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "autoplay/AutoplayBot.h"
#include "content/Data.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "game/GameState.h"
#include "gameplay/CameraAbove.h"
#include "gameplay/CharacterBounds.h"
#include "gameplay/GamePlayer.h"
#include "gameplay/LevelLayers.h"
#include "support/BodyInView.h"
#include "support/GameFixture.h"

namespace {

constexpr float kProbeRadius = 0.2f;  // m, about the near plane's reach around the camera

struct LevelTally {
  int frames = 0;
  int inside = 0;     // frames the camera stood in a collider
  int outOfView = 0;  // frames part of the body was out of view
  std::string first;  // the first fault seen
};

TEST(CameraFlyThrough, EveryMapLevelsPlayKeepsTheCameraOutOfGeometryAndTheRacerInView) {
  auto game = zdtest::MakeGame("", 1);
  AutoplayBot bot(*game, AutoplayBot::Options{});
  GameState& gs = *game->gameState;
  auto& world = engine::PhysicsWorld::Of(game->scene());
  std::map<std::string, LevelTally> levels;
  for (long frames = 0; frames < 60L * 60 * 30 && !bot.Done(); ++frames) {
    PlayAutoplayFrame(*game, bot);
    const GamePlayer* racer = gs.play.localRacer;
    const Data::Level* level = game->data->GetCurrentLevel();
    if (GameState::currentGameState != gameState::Game || gs.loadLocationCoroutineRunning || !racer ||
        !racer->characterObject() || !level || !racer->jumped())
      continue;
    const engine::Camera* cam = gs.gameCamera->camera();
    ASSERT_NE(cam, nullptr);
    LevelTally& t = levels[level->uid];
    ++t.frames;
    const std::string when =
        "frame " + std::to_string(t.frames) + " of the flight" + (racer->collided() ? " (after the touch)" : "") + ": ";
    const engine::Vec3 at = cam->gameObject()->position();
    const auto inside = world.OverlapSphere(at, kProbeRadius, level_layers::kCameraBlockMask);
    if (!inside.empty() && ++t.inside == 1 && t.first.empty())
      t.first = when + "the camera is inside " + inside[0]->gameObject()->name();
    const zdtest::ViewBox p = zdtest::Project(*cam, DrawnBounds(*racer->character.root));
    if (!p.Inside() && ++t.outOfView == 1 && t.first.empty())
      t.first = when + "the body leaves the view: " + p.ToString();
  }
  ASSERT_TRUE(bot.Done()) << "the bot did not finish its plan";
  ASSERT_EQ(bot.Problem(), "");
  EXPECT_GE(levels.size(), bot.Plan().size()) << "a planned level was not flown";
  for (const auto& [uid, t] : levels) {
    EXPECT_GT(t.frames, 30) << uid;
    EXPECT_EQ(t.inside + t.outOfView, 0) << uid << " (" << t.frames << " frames; inside geometry " << t.inside
                                         << ", body out of view " << t.outOfView << "): " << t.first;
  }
}

}  // namespace
