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
#include "support/GameFixture.h"

namespace {

constexpr float kProbeRadius = 0.2f;  // m, about the near plane's reach around the camera

struct LevelTally {
  int frames = 0;
  int inside = 0;     // frames the camera stood in a collider
  int outOfView = 0;  // frames part of the body was out of view
  std::string first;  // the first fault seen
};

// Where the box's corners project: the extremes of their viewport x and y, the nearest z.
struct Projection {
  float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f, z0 = 1e9f;
  bool InView(float nearPlane) const { return z0 >= nearPlane && x0 >= 0 && x1 <= 1 && y0 >= 0 && y1 <= 1; }
  std::string ToString() const {
    return "x " + std::to_string(x0) + ".." + std::to_string(x1) + ", y " + std::to_string(y0) + ".." +
           std::to_string(y1) + ", nearest " + std::to_string(z0) + " m";
  }
};
Projection Project(const engine::Camera& cam, const WorldBox& box) {
  engine::Vec3 corners[8];
  box.Corners(corners);
  Projection p;
  for (const auto& c : corners) {
    const engine::Vec3 v = cam.WorldToViewportPoint(c);
    p.x0 = std::min(p.x0, v.x), p.x1 = std::max(p.x1, v.x);
    p.y0 = std::min(p.y0, v.y), p.y1 = std::max(p.y1, v.y);
    p.z0 = std::min(p.z0, v.z);
  }
  return p;
}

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
    const std::string when = "frame " + std::to_string(t.frames) + " of the flight" +
                             (racer->collided() ? " (after the touch)" : "") + ": ";
    const engine::Vec3 at = cam->gameObject()->position();
    const auto inside = world.OverlapSphere(at, kProbeRadius, level_layers::kCameraBlockMask);
    if (!inside.empty() && ++t.inside == 1 && t.first.empty())
      t.first = when + "the camera is inside " + inside[0]->gameObject()->name();
    const Projection p = Project(*cam, DrawnBounds(*racer->character.root));
    if (!p.InView(cam->nearClipPlane) && ++t.outOfView == 1 && t.first.empty())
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
