// The gameplay camera of the game's main scene on the local racer: after a level loads it
// stands on the racer's framing and sees the character on screen, and a safe-landing shake
// reaches it through the racer's cameras.
#include <gtest/gtest.h>

#include "gameplay/RacerCameras.h"

#include "content/Data.h"
#include "engine/render/Camera.h"
#include "game/GameState.h"
#include "gameplay/CameraAbove.h"
#include "gameplay/CameraFraming.h"
#include "gameplay/GamePlayer.h"
#include "support/GameFixture.h"

namespace {

TEST(CameraRacer, AfterALoadTheCameraFramesTheStandingCharacter) {
  auto game = zdtest::MakeGame();
  GameState& gs = *game->gameState;
  zdtest::RunFrames(*game, 100);  // the start routine; a first run goes into location 1
  ASSERT_TRUE(gs.startGameFinished);
  for (int i = 0; i < 240 && (gs.loadLocationCoroutineRunning || !game->data->currentLocation3DObject); ++i)
    zdtest::RunFrames(*game, 1);
  zdtest::RunFrames(*game, 60);
  ASSERT_NE(gs.gameCamera, nullptr);
  ASSERT_NE(gs.play.localRacer, nullptr);
  engine::GameObject* body = gs.play.localRacer->characterObject();
  ASSERT_NE(body, nullptr) << "no character spawned";

  CameraSubject subject;
  ASSERT_TRUE(CameraAbove::defaultReader);
  ASSERT_TRUE(CameraAbove::defaultReader(*gs.play.localRacer->gameObject(), subject));
  const Data::Level* level = game->data->GetCurrentLevel();
  const camera::Pose framing = camera::FlightFraming(level ? level->cameraStyle : cameraStyle::Default,
                                                     gs.gameCamera->targetRotation(), subject.position, subject.up,
                                                     gs.gameCamera->aspectRatio);
  const engine::Vec3 at = gs.gameCamera->gameObject()->position();
  EXPECT_LT(glm::length(at - framing.position), 0.1f) << "the camera settles on the framing";

  engine::Camera* lens = gs.gameCamera->camera();
  ASSERT_NE(lens, nullptr);
  const engine::Vec3 vp = lens->WorldToViewportPoint(body->position());
  EXPECT_GT(vp.z, 0.0f) << "the character is in front of the camera";
  EXPECT_GT(vp.x, 0.0f);
  EXPECT_LT(vp.x, 1.0f);
  EXPECT_GT(vp.y, 0.0f);
  EXPECT_LT(vp.y, 1.0f);

  ASSERT_NE(gs.play.seams.cameras, nullptr);
  gs.play.seams.cameras->ShakeCamera(10, 0.3f, 0.5f);
  EXPECT_TRUE(gs.gameCamera->shake().isShaking);
}

}  // namespace
