// What the cameras show of the character, drawn as the game draws it at 540 x 960:
// - a flight at its highest point (mid-flip): the whole body on screen and no visible HUD piece
//   over it (screenshots/flight-apex.png);
// - the game-over screen's live view after crashes on several levels: the body inside the view
//   of the preview camera (screenshots/gameover-crash-<level>.png).
// The body is the box of its drawn pieces, projected by the camera that films it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "ShotFixture.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "gameplay/CameraAbove.h"
#include "gameplay/CharacterBounds.h"
#include "gameplay/GamePlayer.h"
#include "screens/UIGameOver.h"
#include "support/BodyInView.h"

namespace {

using namespace shots;

using zdtest::Project;
using zdtest::ViewBox;

class CameraShots : public ShotTest {
 protected:
  GamePlayer& racer() const { return *game->gameState->play.localRacer; }
  const engine::Camera& gameCamera() const { return *game->gameState->gameCamera->camera(); }
  WorldBox Body() const { return DrawnBounds(*racer().character.root); }
  // A returning player's level `levelIndex` of the first location, settled before the touch.
  void Enter(int levelIndex) {
    StartOnTheMap(dir.path());
    if (HasFatalFailure()) return;
    LoadLevel(levelIndex);
    if (HasFatalFailure()) return;
    for (int i = 0; i < 40; ++i) Step();
  }
  void Press() {
    Step([this](engine::Input& in) { in.OnPointerDown(finger.x, finger.y); });
  }
  void Release() {
    Step([this](engine::Input& in) { in.OnPointerUp(finger.x, finger.y); });
  }
  // Visible HUD pieces (images and texts drawn with some opacity, groups' fades included) whose
  // screen rectangle overlaps `r`.
  std::vector<std::string> HudOver(const PixelRect& r) const {
    std::vector<std::string> out;
    std::function<void(engine::GameObject*)> walk = [&](engine::GameObject* o) {
      if (!o->activeInHierarchy()) return;
      auto* g = o->GetComponent<engine::Graphic>();
      if (g && g->enabled() && g->color.a * engine::GroupStateOf(o).alpha > 0.05f) {
        const PixelRect e = ScreenRectOf(o);
        const bool overlaps = e.x0 < r.x1 && r.x0 < e.x1 && e.y0 < r.y1 && r.y0 < e.y1;
        if (overlaps && !e.empty()) out.push_back(o->name() + " at " + ToString(e));
      }
      for (auto* c : o->children()) walk(c);
    };
    walk(ui()->UIGame.get());
    return out;
  }

  zdtest::TempDir dir{"camera-shots"};
  const engine::Vec2 finger{kW * 0.5f, kH * 0.7f};
};

// Level 2 of the first location: aim for half a second, let go, hold the spin; the frame where
// the body stops rising.
TEST_F(CameraShots, AtTheTopOfAFlightTheWholeBodyIsOnScreenWithNoHudOverIt) {
  Enter(1);
  if (HasFatalFailure() || IsSkipped()) return;
  Press();
  for (int i = 0; i < 30; ++i) Step();
  Release();
  ASSERT_TRUE(racer().jumped()) << "the release did not launch";
  for (int i = 0; i < 5; ++i) Step();
  Press();
  engine::Rigidbody* body = racer().character.rbody.get();
  ASSERT_NE(body, nullptr);
  int frames = 0;
  while (body->velocity().y > 0 && frames < 300 && !racer().collided()) Step(), ++frames;
  ASSERT_FALSE(racer().collided()) << "the racer came down before the top";
  ASSERT_LT(frames, 300) << "the body never stopped rising";
  Capture("flight-apex");
  const ViewBox v = Project(gameCamera(), Body());
  EXPECT_TRUE(v.Inside()) << "the body at the top: " << v.ToString();
  const PixelRect onScreen{static_cast<int>(v.x0 * kW), static_cast<int>((1 - v.y1) * kH),
                           static_cast<int>(v.x1 * kW + 0.5f), static_cast<int>((1 - v.y0) * kH + 0.5f)};
  for (const std::string& piece : HudOver(onScreen))
    ADD_FAILURE() << "the HUD piece " << piece << " covers the body at " << ToString(onScreen);
  Release();
}

// Levels 2 to 5 of the first location, each crashed by holding the spin to the ground: the
// game-over screen's live view has the whole body in its camera's view.
TEST_F(CameraShots, TheGameOverLiveViewFramesTheCrashedBody) {
  int crashes = 0;
  for (int level : {1, 2, 3, 4}) {
    SCOPED_TRACE("level index " + std::to_string(level));
    if (!game) {
      Enter(level);
    } else {
      LoadLevel(level);  // from the game-over screen, as its Next would
      for (int i = 0; i < 40; ++i) Step();
    }
    if (HasFatalFailure() || IsSkipped()) return;
    Press();
    for (int i = 0; i < 20; ++i) Step();
    Release();
    ASSERT_TRUE(racer().jumped());
    for (int i = 0; i < 3; ++i) Step();
    Press();  // held to the end: the body over-turns
    ASSERT_TRUE(StepUntil([] { return GameState::currentGameState == gameState::GameOver; }, 1500))
        << "the play did not end";
    if (!racer().crashed()) {  // it landed after all: the finger comes up for the next level
      Step([this](engine::Input& in) { in.OnPointerUp(finger.x, finger.y); });
      continue;
    }
    ++crashes;
    for (int i = 0; i < 60; ++i) Step();
    UIGameOver* over = ui()->gameOver();
    ASSERT_NE(over, nullptr);
    ASSERT_TRUE(over->cameraPreview && over->cameraPreview->activeInHierarchy()) << "no live view";
    const auto* cam = over->cameraPreview->GetComponent<engine::Camera>();
    ASSERT_NE(cam, nullptr);
    Capture("gameover-crash-" + game->data->GetCurrentLevel()->uid);
    const ViewBox v = Project(*cam, Body());
    EXPECT_TRUE(v.Inside()) << "the live view of " << game->data->GetCurrentLevel()->uid << ": " << v.ToString();
    Step([this](engine::Input& in) { in.OnPointerUp(finger.x, finger.y); });
  }
  EXPECT_GE(crashes, 3) << "too few of the plays crashed to show the live view";
}

}  // namespace
