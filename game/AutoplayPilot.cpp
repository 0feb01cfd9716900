#include "game/AutoplayPilot.h"

#include <algorithm>
#include <cmath>

#include "content/Data.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/GameState.h"
#include "game/MainScene.h"
#include "gameplay/GamePlayer.h"
#include "gameplay/Jump.h"
#include "gameplay/Scoring.h"

namespace {
// The share of the CPU racer's spin time the bot holds for: measured over every map level, the
// CPU's full time over-rotates the local racer, whose release adds its own inertia.
constexpr float kSpinShare = 0.7f;
constexpr float kFrameRate = 60.0f;
// Frames after the launch before the spin is pressed.
constexpr int kSpinDelay = 8;
// A held aim or bar is let go after this many frames whatever it points at.
constexpr int kAimGiveUp = 600;
}  // namespace

float AutoplayPilot::ArcAim(const PilotJump& j) {
  const float lo = std::min(j.minAngle, j.maxAngle), hi = std::max(j.minAngle, j.maxAngle);
  if (!j.hasZone) return (lo + hi) * 0.5f;
  // Aim for the best zone, as the CPU racer does: the arc of the launch speed to its centre.
  const engine::Vec3 s = j.start, f = j.target;
  const float dist = std::sqrt((s.x - f.x) * (s.x - f.x) + (s.z - f.z) * (s.z - f.z));
  const float a = 90.0f - scoring::BallsiticArc(dist, f.y - (s.y + 1), j.launchSpeed, j.gravity);
  return std::isfinite(a) ? std::clamp(a, lo, hi) : (lo + hi) * 0.5f;
}

void AutoplayPilot::BeginAim(const PilotJump& jump, const PilotBody& body) {
  jump_ = jump;
  targetAim_ = ArcAim(jump);
  lastAim_ = prevAim_ = body.aimAngle;
  aimFrames_ = 0;
  flyFrames_ = 0;
  flying_ = false;
}

bool AutoplayPilot::AimFrame(const PilotBody& body) {
  ++aimFrames_;
  bool go = false;
  if (jump_.fromRail) {
    // On the bar: pump the swing, let go as it carries the body forward and up.
    engine::Vec3 toTarget = jump_.target - jump_.launchStart;
    toTarget.y = 0;
    const engine::Vec3 v = body.velocity;
    const bool forward = glm::dot(engine::Vec3(v.x, 0, v.z), toTarget) > 0;
    go = (aimFrames_ > 90 && forward && v.y > 0.5f && glm::length(v) > 3.5f) || aimFrames_ > kAimGiveUp;
    if (go) spinFrames_ = static_cast<int>(0.35f * kFrameRate);
  } else {
    const float aim = body.aimAngle;
    // The aim swings back and forth: let go as it passes the wanted angle, or at the top of
    // its swing when the wanted angle lies beyond it.
    const bool crossed = (lastAim_ - targetAim_) * (aim - targetAim_) <= 0 && aimFrames_ > 3;
    const bool peaked = aim < lastAim_ && lastAim_ < targetAim_ && lastAim_ > prevAim_ && aimFrames_ > 3;
    prevAim_ = lastAim_;
    lastAim_ = aim;
    go = crossed || peaked || std::fabs(aim - targetAim_) < 0.5f || aimFrames_ > kAimGiveUp;
    if (go) spinFrames_ = static_cast<int>(scoring::CpuSpinTime(jump_.launchStart.y - jump_.target.y) * kFrameRate * kSpinShare);
  }
  if (go) {
    flying_ = true;
    flyFrames_ = 0;
  }
  return go;
}

AutoplayPilot::Act AutoplayPilot::FlyFrame(const PilotBody& body) {
  if (!flying_) return Act::None;
  ++flyFrames_;
  if (flyFrames_ == kSpinDelay + spinFrames_ || (flyFrames_ > kSpinDelay && body.collided)) {
    flying_ = false;
    return Act::Release;
  }
  if (flyFrames_ == kSpinDelay && body.jumped && !body.collided) return Act::Press;
  return Act::None;
}

PilotJump ReadPilotJump(MainScene& game) {
  PilotJump j;
  GamePlayer* p = game.gameState->player;
  Jump* jump = game.data->GetCurrentJump();
  // From where the racer stands now (a continuous level goes on from the landing place).
  engine::GameObject* start = p->characterObject() ? p->characterObject() : p->CurrentStart();
  const auto zones = p->CurrentZones();
  j.hasZone = start && !zones.empty() && zones[0];
  if (start) j.start = start->position();
  if (j.hasZone) j.target = zones[0]->position();
  // The drop is measured from the jump's start marker; without one, a small drop.
  engine::GameObject* marker = p->CurrentStart();
  j.launchStart = marker ? marker->position() : j.start;
  if (!marker || !j.hasZone) j.launchStart.y = j.target.y + 2;
  j.gravity = std::fabs(engine::PhysicsWorld::Of(game.scene()).gravity().y);
  j.minAngle = p->minAngle();
  j.maxAngle = p->maxAngle();
  j.fromRail = jump && jump->fromRail;
  return j;
}

PilotBody ReadPilotBody(MainScene& game) {
  PilotBody b;
  GamePlayer* p = game.gameState->player;
  b.aimAngle = p->aimAngle();
  if (engine::Rigidbody* rb = p->rbody.get()) b.velocity = rb->velocity();
  b.jumped = p->jumped;
  b.collided = p->collided;
  return b;
}
