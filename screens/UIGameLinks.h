#pragma once
// The seams between the HUD and the subsystems it drives or reads: the local racer, the pause
// dialogue and the tutorial overlay of the screens, the replay recorder, the way home, and the
// gameplay camera. Each is optional; an empty link is skipped (the pause dialogue then simply
// shows and hides its object).
#include <functional>

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

// What the HUD reads of the local racer.
struct HudRacer {
  bool present = false;  ///< there is a local racer
  bool jumped = false;
  bool aiming = false;
  bool crashed = false;
  int jumpsCount = 0;
};

struct UIGameLinks {
  // ---- the local racer
  std::function<HudRacer()> racer;
  std::function<void()> changeTrick;        ///< ChangePlayerTrick, then ReadyPlayerToJump(true)
  std::function<void()> ignoreNextRelease;  ///< sets the racer's ignoreNextMouseButtonUp
  std::function<void(bool spin)> debugJump;  ///< the debug buttons: the racer jumps by itself
  // ---- dialogues of the screens (UIDialogue Show and Close); default: activate / deactivate
  std::function<void(engine::GameObject& dialogue)> showDialogue;
  std::function<void(engine::GameObject& dialogue)> closeDialogue;
  // ---- the tutorial overlay: shown at a step (negative: keep its step), or hidden
  std::function<void(int step)> showTutorial;
  std::function<void()> hideTutorial;
  // ---- replay recorder
  std::function<void()> startRecording;
  std::function<void()> stopRecording;
  // ---- after the home button: the screen state machine goes to the world map
  std::function<void()> goHome;
  // ---- the camera the target arrow projects with (default: the gameplay camera's, else the
  // main camera)
  std::function<engine::Camera*()> gameplayCamera;
};
