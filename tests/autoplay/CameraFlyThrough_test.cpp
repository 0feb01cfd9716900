// The gameplay camera through every shipped level's play in the real game (the map's levels as
// the pilot plays them, the pirate world's and the races' played by touch): at every frame in
// the level up to the game-over screen, a small sphere at the camera stands in
// no collider of the level's geometry (ground and props), and the racer's drawn body lies inside
// the camera's view (every corner of its box projects into the viewport, in front of the near
// plane).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "autoplay/AutoplayBot.h"
#include "content/Data.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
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

// Checks the camera at one frame of the level in play; false when no level is in play.
class FrameCheck {
 public:
  explicit FrameCheck(MainScene& game) : game_(game), world_(engine::PhysicsWorld::Of(game.scene())) {}
  bool operator()() {
    GameState& gs = *game_.gameState;
    const GamePlayer* racer = gs.play.localRacer;
    const Data::Level* level = game_.data->GetCurrentLevel();
    if (GameState::currentGameState != gameState::Game || gs.loadLocationCoroutineRunning || !racer ||
        !racer->characterObject() || !level)
      return false;
    const engine::Camera* cam = gs.gameCamera->camera();
    EXPECT_NE(cam, nullptr);
    if (!cam) return false;
    LevelTally& t = levels[level->uid];
    ++t.frames;
    const std::string when =
        "frame " + std::to_string(t.frames) + " in the level" + (racer->collided() ? " (after the touch)" : "") + ": ";
    const engine::Vec3 at = cam->gameObject()->position();
    const auto inside = world_.OverlapSphere(at, kProbeRadius, level_layers::kCameraBlockMask);
    if (!inside.empty() && ++t.inside == 1 && t.first.empty())
      t.first = when + "the camera is inside " + inside[0]->gameObject()->name();
    const zdtest::ViewBox p = zdtest::Project(*cam, DrawnBounds(*racer->character.root));
    if (!p.Inside() && ++t.outOfView == 1 && t.first.empty())
      t.first = when + "the body leaves the view: " + p.ToString();
    return true;
  }
  void Expect(size_t levelCount) const {
    EXPECT_GE(levels.size(), levelCount) << "a level was not flown";
    for (const auto& [uid, t] : levels) {
      EXPECT_GT(t.frames, 30) << uid;
      EXPECT_EQ(t.inside + t.outOfView, 0) << uid << " (" << t.frames << " frames; inside geometry " << t.inside
                                           << ", body out of view " << t.outOfView << "): " << t.first;
    }
  }
  std::map<std::string, LevelTally> levels;

 private:
  MainScene& game_;
  engine::PhysicsWorld& world_;
};

TEST(CameraFlyThrough, EveryMapLevelsPlayKeepsTheCameraOutOfGeometryAndTheRacerInView) {
  auto game = zdtest::MakeGame("", 1);
  AutoplayBot bot(*game, AutoplayBot::Options{});
  FrameCheck check(*game);
  for (long frames = 0; frames < 60L * 60 * 30 && !bot.Done(); ++frames) {
    PlayAutoplayFrame(*game, bot);
    check();
  }
  ASSERT_TRUE(bot.Done()) << "the bot did not finish its plan";
  ASSERT_EQ(bot.Problem(), "");
  check.Expect(bot.Plan().size());
}

// The levels the map's plan leaves out (the pirate world's and the races), each loaded directly
// and played by touch: aim for half a second, let go, spin for two thirds of a second.
TEST(CameraFlyThrough, ThePirateWorldAndTheRacesDoToo) {
  auto game = zdtest::MakeGame("", 1);
  zdtest::RunFrames(*game, 60 * 8);  // the start-up, and a first run's tutorial level loaded
  GameState& gs = *game->gameState;
  Data& data = *game->data;
  FrameCheck check(*game);
  engine::Input& in = engine::Input::Global();
  auto frame = [&](int touch) {  // 1 press, -1 release, 0 nothing
    in.BeginFrame();
    if (touch > 0) in.OnPointerDown(270, 670);
    if (touch < 0) in.OnPointerUp(270, 670);
    game->Frame(engine::Time::kFixedStep);
    return check();
  };
  size_t flown = 0;
  for (const auto& loc : data.locations.items) {
    if (!loc || (!loc->isPirateWorld && loc->showOnMap)) continue;
    for (size_t i = 0; i < loc->levels.size(); ++i) {
      const Data::Level& level = *loc->levels[i];
      SCOPED_TRACE(level.uid);
      data.selectedLocationId = level.location_id;
      data.selectedSublocationId = level.sublocationId;
      data.selectedLevelIndex = static_cast<int>(i);
      data.selectedJumpIndex = 0;
      gs.LoadLocation(level.location_id, level.sublocationId, level.uid, false, false);
      int wait = 0;
      while (!frame(0) && wait < 600) ++wait;
      ASSERT_LT(wait, 600) << "the level did not start";
      for (int f = 0; f < 40; ++f) frame(0);
      frame(1);
      for (int f = 0; f < 30; ++f) frame(0);
      frame(-1);
      for (int f = 0; f < 10; ++f) frame(0);
      frame(1);
      for (int f = 0; f < 40; ++f) frame(0);
      frame(-1);
      for (int f = 0; f < 60 * 20 && frame(0); ++f) {}
      ++flown;
    }
  }
  ASSERT_GT(flown, 0u);
  check.Expect(flown);
}

}  // namespace
