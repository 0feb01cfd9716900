/*
 * Fires template balls on a timer of unscaled time. Update checks the time since the last shot and
 * calls Fire, which can also be called directly without disturbing the timer.
 */
#include "gameplay/Cannon.h"

#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Templates.h"
#include "engine/time/Time.h"

void Cannon::ReadFields(const engine::FieldReader& fields) {
  interval = fields.Float("interval", interval);
  force = fields.Float("force", force);
  cannonBall = fields.Object("cannonBall");
  cannonBallTemplate = fields.String("cannonBallTemplate", cannonBallTemplate);
  barrel = fields.Object("barrel");
  startPosition = fields.Vector3("startPosition", startPosition);
}

void Cannon::Start() {
  if (cannonBall) cannonBall->SetActive(false);
  // Counting from now makes the first shot wait a full interval.
  lastTime = static_cast<float>(time().unscaledTime);
}

void Cannon::Update() {
  float now = static_cast<float>(time().unscaledTime);
  if (now - lastTime <= interval) return;
  // Set before firing and to the current time, so a failed shot waits a full interval too, and a
  // long frame brings no burst: with interval 1.5, a gap of 5 s gives one shot.
  lastTime = now;
  Fire();
}

engine::GameObject* Cannon::Fire() {
  // The marker is hidden but still supplies the parent, position and rotation of the shot.
  engine::GameObject* marker = cannonBall ? cannonBall : gameObject();
  engine::GameObject* ball = nullptr;
  try {
    ball = engine::Templates::Global().Instantiate(scene(), cannonBallTemplate, marker->parent(), marker->position(),
                                                   marker->rotation());
  } catch (const engine::ContentError& e) {
    engine::log::Error("Cannon '{}': {}", gameObject()->name(), e.what());
    return nullptr;
  }
  ball->SetActive(true);
  engine::GameObject* aim = barrel ? barrel : gameObject();
  if (auto* rb = ball->GetComponent<engine::Rigidbody>()) rb->AddForce(aim->forward() * force, engine::ForceMode::Impulse);
  return ball;
}
