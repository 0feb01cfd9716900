/*
 * Makes an object swell while it is pressed. Awake ensures a PointerEvents component exists for
 * Start to listen to, and Start settles the resting scale; a press then runs a routine that writes
 * the scale each frame, while release and disabling stop it and restore the resting scale.
 */
#include "screens/ButtonSquash.h"

#include "engine/time/Time.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "screens/UIEasing.h"

void ButtonSquash::ReadFields(const engine::FieldReader& f) {
  keepStartingScale = f.Bool("keepStartingScale", keepStartingScale);
  startingScale = f.Vector3("startingScale", startingScale);
}

void ButtonSquash::Awake() {
  if (!gameObject()->GetComponent<engine::PointerEvents>()) gameObject()->AddComponent<engine::PointerEvents>();
}

void ButtonSquash::Start() {
  if (auto* events = gameObject()->GetComponent<engine::PointerEvents>()) {
    events->onPointerDown.AddListener([this](engine::PointerEventData&) { Squash(); });
    events->onPointerUp.AddListener([this](engine::PointerEventData&) { UnSquash(); });
  }
  rect_ = gameObject()->GetComponent<engine::RectTransform>();
  if (!keepStartingScale) startingScale = gameObject()->localScale();
}

void ButtonSquash::Squash() {
  // A press during the growth is ignored, so two routines never write the scale together.
  if (animationRunning_ || !gameObject()->activeInHierarchy()) return;
  animationRunning_ = true;
  routineStarted_ = true;
  routine_ = StartRoutine(SquashRoutine());
}

engine::Routine ButtonSquash::SquashRoutine() {
  duration = 0.2f;
  float elapsed = 0.0f;
  while (elapsed < duration) {
    const float s = 0.1f * uiease::BackEaseOut(elapsed, 0.0f, 1.0f, duration, 5.0f);
    gameObject()->SetLocalScale(engine::Vec3(startingScale.x + s, startingScale.y + s, 1.0f));
    co_await engine::WaitForFrame();
    // Unscaled time lets the squash play on while the game's time scale is 0.
    elapsed += time().unscaledDeltaTime;
  }
  // routineStarted_ stays set after the growth ends, so disabling a still-held button restores its
  // scale.
  animationRunning_ = false;
}

void ButtonSquash::UnSquash() {
  if (routineStarted_) {
    StopRoutine(routine_);
    routineStarted_ = false;
    animationRunning_ = false;
  }
  gameObject()->SetLocalScale(startingScale);
}

void ButtonSquash::OnDisable() {
  if (!routineStarted_) return;
  StopRoutine(routine_);
  routineStarted_ = false;
  gameObject()->SetLocalScale(startingScale);
  animationRunning_ = false;
}
