#include "autoplay/AutoplayPilot.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/Data.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/GameState.h"
#include "game/MainScene.h"
#include "gameplay/GamePlayer.h"
#include "engine/time/Time.h"
#include "gameplay/Jump.h"
#include "gameplay/LaunchArc.h"
#include "gameplay/LevelLayers.h"
#include "gameplay/OutOfBoundsArea.h"
#include "gameplay/Scoring.h"
#include "gameplay/Swing.h"
#include "gameplay/Cannon.h"

namespace {
constexpr float kFrameRate = 60.0f;  ///< frames a second: a frame is one fixed step
static_assert(kFrameRate * engine::Time::kFixedStep == 1.0f);
// Frames after the launch before the spin may be pressed (the launch push is still on).
constexpr int kSpinDelay = 8;
// A held aim or bar is let go after this many frames whatever it points at.
constexpr int kAimGiveUp = 600;
// Frames the standing aim waits at most for moving obstacles to leave the arc (the bar's
// release waits its whole search).
constexpr int kClearWaitFrames = 240;
// On the bar: frames of pumping before a release is looked for, and the frames it is looked for.
constexpr int kRailSettleFrames = 60, kRailSearchFrames = 480;
// The racer's body against moving obstacles: from the feet to the head, metres.
constexpr float kBodyReach = 1.7f;
// The cannons' shot (the ball template's mass and size).
constexpr float kCannonBallMass = 3.0f, kCannonBallRadius = 0.25f;
// Frames between touches given to a game that stands still.
constexpr int kNudgeFrames = 4;
// A coast that ends this close to upright needs no spin.
constexpr float kCoastTolerance = 20.0f;
// The surfaces under the arc: searched this far ahead, in steps of this length.
constexpr float kProbeSeconds = 4.0f, kProbeStep = 0.05f;

// The shortest signed turn from one angle to another, degrees in (-180, 180].
float SignedDelta(float from, float to) {
  float d = std::fmod(to - from, 360.0f);
  if (d <= -180.0f) d += 360.0f;
  if (d > 180.0f) d -= 360.0f;
  return d;
}

float Relax(float from, float to, float tau, float t, float* endRate) {
  // Turn over `t` of a rate that relaxes from `from` to `to` with time constant `tau`.
  const float e = tau > 0 ? std::exp(-t / tau) : 0.0f;
  if (endRate) *endRate = to + (from - to) * e;
  return to * t + (from - to) * tau * (1.0f - e);
}
}  // namespace

// Measured on the ragdoll: a held spin runs at the body's top rate (6 rad/s, more the longer it
// is held) within a few frames; let go, the rate falls to the inertia torque's slow turn (80°/s)
// in about a tenth of a second.
// The body's origin is at its feet: a foot touches as it comes a little under the surface.
SpinModel SpinModel::Standing() {
  SpinModel m;
  m.lead = 3;
  m.repress = 10;
  m.lastPress = 0.1f;
  m.coastRate = 80;
  m.coastTime = 0.10f;
  m.holdRate = 344;
  m.holdTime = 0.08f;
  m.rootAboveFeet = -0.2f;
  return m;
}

// Off a bar the spin is an impulse through the bare body's unit inertia: held, the turn only
// creeps up to about 108°/s.
SpinModel SpinModel::Rail() {
  SpinModel m = Standing();
  m.holdRate = 108;
  m.holdTime = 0.13f;
  return m;
}

float AutoplayPilot::ArcAim(const PilotJump& j) {
  // A back flip's range is negative (the racer turned round): the same arc, signed.
  const float sign = j.minAngle < 0 || j.maxAngle < 0 ? -1.0f : 1.0f;
  const float lo = std::min(std::fabs(j.minAngle), std::fabs(j.maxAngle));
  const float hi = std::max(std::fabs(j.minAngle), std::fabs(j.maxAngle));
  if (!j.hasZone) return sign * (lo + hi) * 0.5f;
  // Aim for the best zone, as the CPU racer does: the arc of the launch speed to its centre.
  const float a = launch::ArcAim(j.start, j.target, launch::kSpeed, j.gravity);
  return sign * (std::isfinite(a) ? std::clamp(a, lo, hi) : (lo + hi) * 0.5f);
}

float AutoplayPilot::CoastTurn(const SpinModel& m, float rate, float t) {
  return t > 0 ? Relax(rate, m.coastRate, m.coastTime, t, nullptr) : 0.0f;
}

float AutoplayPilot::HoldTurn(const SpinModel& m, float rate, float hold, float t) {
  hold = std::clamp(hold, 0.0f, std::max(t, 0.0f));
  float end = rate;
  const float held = hold > 0 ? Relax(rate, m.holdRate, m.holdTime, hold, &end) : 0.0f;
  return held + CoastTurn(m, end, t - hold);
}

float AutoplayPilot::ChooseGoal(float coastEnd, float holdEnd, float dir, float margin) {
  // In turns along the flip: the first upright the coast does not pass by more than the
  // tolerance, then as many more as the held spin reaches with the margin in hand.
  const float c = coastEnd * dir, h = holdEnd * dir;
  const float lowest = std::ceil((c - kCoastTolerance) / 360.0f);
  const float highest = std::floor((h - margin) / 360.0f);
  if (highest >= lowest) return dir * 360.0f * highest;
  // Short of the margin: that upright if the hold reaches it at all, else the nearer of it and
  // the one the coast passes (neither lands; the nearer tilts least).
  if (360.0f * lowest <= h + kCoastTolerance) return dir * 360.0f * lowest;
  const float passed = c - 360.0f * (lowest - 1), missed = 360.0f * lowest - h;
  return dir * 360.0f * (passed <= missed ? lowest - 1 : lowest);
}

engine::Vec3 AutoplayPilot::LaunchVelocity(const PilotJump& j, float aim) {
  engine::Vec3 fwd(j.forward.x, 0, j.forward.z);
  fwd = glm::length(fwd) > 1e-4f ? glm::normalize(fwd) : engine::Vec3(0, 0, 1);
  // `forward` is the launch's direction already (a back flip's negative aim goes the same way).
  const float a = glm::radians(std::fabs(aim));
  return launch::kSpeed * (std::cos(a) * engine::kUp + std::sin(a) * fwd);
}

ProbeHit AutoplayPilot::Landing(const PilotJump& j, float aim) { return ArcLanding(j, j.start, LaunchVelocity(j, aim)); }

ProbeHit AutoplayPilot::ArcLanding(const PilotJump& j, const engine::Vec3& from, const engine::Vec3& velocity) {
  ProbeHit none;
  if (!j.probe || glm::length(velocity) < 1e-4f) return none;
  none.bounced = false;
  engine::Vec3 at = from, v = velocity;
  const engine::Vec3 launchDir = glm::normalize(v);
  bool bounced = false;
  for (float t = 0; t < kProbeSeconds; t += kProbeStep) {
    const engine::Vec3 next = at + v * kProbeStep + engine::Vec3(0, -0.5f * j.gravity * kProbeStep * kProbeStep, 0);
    v.y -= j.gravity * kProbeStep;
    ProbeHit hit = j.probe(at, next);
    hit.bounced = bounced;
    if (hit.kind == ProbeHit::Bounce && !bounced) {
      // The pad stops the body and pushes it along the launch's direction for one step.
      bounced = true;
      const float speed = scoring::TrampolineForce(v.y) * engine::Time::kFixedStep;
      v = speed * launchDir;
      at = hit.point + engine::Vec3(0, 0.05f, 0);
      continue;
    }
    if (hit.kind != ProbeHit::None) return hit;
    at = next;
  }
  none.bounced = bounced;
  return none;
}

float AutoplayPilot::ChooseAim(const PilotJump& j) {
  const float plain = ArcAim(j);
  if (!j.probe || !j.hasZone) return plain;
  const float lo = std::min(j.minAngle, j.maxAngle), hi = std::max(j.minAngle, j.maxAngle);
  const float sign = j.minAngle < 0 || j.maxAngle < 0 ? -1.0f : 1.0f;
  // One landing a degree over the range; an aim is good when it and its two neighbours each
  // side come down on safe ground (the release is a frame or two off).
  std::vector<ProbeHit> hits;
  std::vector<float> aims;
  for (float a = std::fabs(lo) < std::fabs(hi) ? lo : hi, k = 0; k < 200; ++k) {
    aims.push_back(a);
    hits.push_back(Landing(j, a));
    a += sign * 1.0f;
    if (a < lo - 1e-3f || a > hi + 1e-3f) break;
  }
  // A trampoline on the way: the bounce carries on to the target, so aim at the middle of the
  // pad (the longest run of aims that come down on it).
  size_t runStart = 0, runLength = 0;
  for (size_t i = 0; i < hits.size();) {
    size_t k = i;
    while (k < hits.size() && hits[k].bounced) ++k;
    if (k - i > runLength) {
      runStart = i;
      runLength = k - i;
    }
    i = k > i ? k : i + 1;
  }
  if (runLength > 0 && !j.throughPoint && !j.targetIsArea) return aims[runStart + runLength / 2];
  float best = plain, bestDist = 1e9f;
  const engine::Vec3 target(j.target.x, 0, j.target.z);
  for (size_t i = 0; i < hits.size(); ++i) {
    bool safe = true;
    // (the ends of the range have no neighbours beyond: they count as unsafe)
    if (j.anyLanding) {
      safe = hits[i].kind != ProbeHit::None;
    } else {
      if (i < 2 || i + 2 >= hits.size()) continue;
      for (size_t k = i - 2; k <= i + 2; ++k) safe = safe && hits[k].kind == ProbeHit::Ground;
    }
    if (!safe) continue;
    const float d = j.throughPoint ? PassDistance(j, aims[i], j.via)
                                   : glm::length(engine::Vec3(hits[i].point.x, 0, hits[i].point.z) - target);
    if (d < bestDist) {
      bestDist = d;
      best = aims[i];
    }
  }
  return best;
}

float AutoplayPilot::PassDistance(const PilotJump& j, float aim, const engine::Vec3& point) {
  engine::Vec3 at = j.start, v = LaunchVelocity(j, aim);
  float nearest = glm::length(at - point);
  for (float t = 0; t < kProbeSeconds; t += kProbeStep) {
    at += v * kProbeStep + engine::Vec3(0, -0.5f * j.gravity * kProbeStep * kProbeStep, 0);
    v.y -= j.gravity * kProbeStep;
    nearest = std::min(nearest, glm::length(at - point));
    if (v.y < 0 && at.y < point.y - 2.0f) break;
  }
  return nearest;
}

void AutoplayPilot::BeginAim(const PilotJump& jump, const PilotBody& body) {
  jump_ = jump;
  if (!modelSet_) model_ = jump.fromRail ? SpinModel::Rail() : SpinModel::Standing();
  targetAim_ = ChooseAim(jump);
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
    if (jump_.probe && aimFrames_ <= kRailSearchFrames) {
      // Let go when the swing's arc (the bar's release adds its share of speed) comes down on
      // the target zone; the plain rule above only once the swing never does.
      go = false;
      // The swing's pitch and rate: the flight must leave time to turn to upright from them.
      const float d = aimFrames_ == 1 ? 0.0f : SignedDelta(lastPitch_, body.pitch);
      pitch_ = aimFrames_ == 1 ? body.pitch : pitch_ + d;
      lastPitch_ = body.pitch;
      if (body.dt > 0) rate_ = d / body.dt;
      if (aimFrames_ > kRailSettleFrames && forward) {
        const engine::Vec3 v0 = body.velocity * launch::kRailReleaseBoost;
        const ProbeHit hit = ArcLanding(jump_, body.position, v0);
        const engine::Vec3 miss = hit.point - jump_.target;
        if (hit.kind == ProbeHit::Ground && std::sqrt(miss.x * miss.x + miss.z * miss.z) < jump_.zoneRadius) {
          const float dir = FlipDirection();
          const float t = launch::TimeToPlane(body.position.y - model_.rootAboveFeet - hit.point.y, v0.y, jump_.gravity);
          const float at = pitch_ * dir, rate = rate_ * dir;
          const float coastEnd = at + CoastTurn(model_, rate, t);
          const float holdEnd = at + HoldTurn(model_, rate, t - model_.lastPress, t);
          const float goal = ChooseGoal(coastEnd, holdEnd, 1.0f, 0.0f);
          go = goal >= coastEnd - kCoastTolerance && goal <= holdEnd &&
               (!jump_.clearNow || jump_.clearNow(body.position, v0));
        }
      }
    }
  } else {
    const float aim = body.aimAngle;
    // The aim swings back and forth: let go as it passes the wanted angle, or at the top of
    // its swing when the wanted angle lies beyond it.
    const bool crossed = (lastAim_ - targetAim_) * (aim - targetAim_) <= 0 && aimFrames_ > 3;
    const bool peaked = aim < lastAim_ && lastAim_ < targetAim_ && lastAim_ > prevAim_ && aimFrames_ > 3;
    prevAim_ = lastAim_;
    lastAim_ = aim;
    go = crossed || peaked || std::fabs(aim - targetAim_) < 0.5f || aimFrames_ > kAimGiveUp;
    // A swinging weight in the way just now: wait for the aim's next pass.
    if (go && aimFrames_ <= kClearWaitFrames && jump_.clearNow && !jump_.clearNow(jump_.start, LaunchVelocity(jump_, aim)))
      go = false;
    // An aim that must be held a while (the first tutorial) stops swinging after it: go then.
    if (jump_.minAimSeconds > 0) {
      const bool held = aimFrames_ > jump_.minAimSeconds * kFrameRate + 2;
      go = held && (go || std::fabs(aim - prevAim_) < 1e-3f);
    }
  }
  if (go) {
    flying_ = true;
    holding_ = false;
    flyFrames_ = 0;
    presses_ = 0;
    rate_ = 0;
    lastVy_ = 0;
    goal_ = 0;
    goalSet_ = false;
  }
  return go;
}

float AutoplayPilot::FlipDirection() const {
  // Turns are counted along the flip: the standing launch's torques turn a front flip's pitch
  // down, the bar's turn it up; a back flip reverses both.
  const bool back = jump_.minAngle < 0 || jump_.maxAngle < 0;
  return (jump_.fromRail ? 1.0f : -1.0f) * (back ? -1.0f : 1.0f);
}

float AutoplayPilot::TimeLeft(const PilotBody& body) const {
  const float ground = body.hasGround ? body.groundY : jump_.target.y;
  return launch::TimeToPlane(body.position.y - model_.rootAboveFeet - ground, body.velocity.y, jump_.gravity);
}

AutoplayPilot::Act AutoplayPilot::FlyFrame(const PilotBody& body) {
  if (!flying_) return Act::None;
  ++flyFrames_;
  // The pitch, unwrapped from the launch, and its rate (smoothed over a few frames).
  if (flyFrames_ == 1) {
    pitch_ = lastPitch_ = body.pitch;
  } else if (body.dt > 0) {
    const float d = SignedDelta(lastPitch_, body.pitch);
    lastPitch_ = body.pitch;
    pitch_ += d;
    rate_ = flyFrames_ == 2 ? d / body.dt : 0.5f * rate_ + 0.5f * (d / body.dt);
  }
  if (body.collided || body.crashed || (!body.jumped && flyFrames_ > kSpinDelay)) {
    flying_ = false;
    if (holding_) {
      holding_ = false;
      return Act::Release;
    }
    return Act::None;
  }
  // The game stands still until it gets a touch (the first tutorial's prompts): give it one.
  if (body.dt <= 0) {
    if (!jump_.tutorial) return Act::None;
    if (++stillFrames_ % kNudgeFrames != 1) return Act::None;
    holding_ = !holding_;
    return holding_ ? Act::Press : Act::Release;
  }
  stillFrames_ = 0;
  if (flyFrames_ < kSpinDelay || !body.jumped) return Act::None;

  const float dir = FlipDirection();
  const float t = TimeLeft(body);
  const float rate = rate_ * dir, at = pitch_ * dir;
  const float coastEnd = at + CoastTurn(model_, rate, t);
  // A bounce (off a pad the probe did not see coming; in flight the fall only ever speeds up):
  // the flight starts anew, and so do the turns.
  if (body.velocity.y > lastVy_ + 1.0f) goalSet_ = false;
  lastVy_ = body.velocity.y;
  // A trampoline on the way: coast onto it, and choose the turns after the bounce.
  if (body.groundBounces) {
    goalSet_ = false;
    if (holding_) {
      holding_ = false;
      return Act::Release;
    }
    return Act::None;
  }
  if (jump_.noSpin) return Act::None;
  // A crash on purpose: the spin held from the launch until the body touches.
  if (jump_.spinOut) {
    if (holding_) return Act::None;
    holding_ = true;
    ++presses_;
    return Act::Press;
  }
  if (!goalSet_) {
    const float holdEnd = at + HoldTurn(model_, rate, t - model_.lastPress, t);
    goal_ = ChooseGoal(coastEnd, holdEnd, 1.0f, jump_.turnMargin < 0 ? model_.margin : jump_.turnMargin);
    if (jump_.headFirst) goal_ = ChooseGoal(coastEnd - 180.0f, holdEnd - 180.0f, 1.0f, 0.0f) + 180.0f;
    goal_ *= dir;
    goalSet_ = true;
  }
  const float goal = goal_ * dir;
  if (holding_) {
    if (coastEnd >= goal - model_.lead) {
      holding_ = false;
      return Act::Release;
    }
  } else if (coastEnd < goal - model_.repress && t > model_.lastPress) {
    holding_ = true;
    ++presses_;
    return Act::Press;
  }
  return Act::None;
}

namespace {
SurfaceProbe LevelProbe(MainScene& game, uint32_t groundMask) {
  engine::Scene* scene = &game.scene();
  return [scene, groundMask](const engine::Vec3& from, const engine::Vec3& to) {
    ProbeHit out;
    const engine::Vec3 step = to - from;
    const float len = glm::length(step);
    if (len < 1e-6f) return out;
    const auto& world = engine::PhysicsWorld::Of(*scene);
    // The out-of-bounds volumes over water and past the landing end the jump, unless the
    // ground (a pad over the water) comes first.
    float outOfBounds = len + 1;
    engine::Vec3 outPoint(0);
    for (const auto& hit : world.RaycastAll(from, step / len, len, engine::kAllLayers, engine::QueryTriggers::Collide)) {
      if (hit.collider && hit.distance < outOfBounds && hit.collider->gameObject()->GetComponent<OutOfBoundsArea>()) {
        outOfBounds = hit.distance;
        outPoint = hit.point;
      }
    }
    engine::RaycastHit hit;
    if (!world.Raycast(from, step / len, hit, len, groundMask) || hit.distance > outOfBounds) {
      if (outOfBounds <= len) {
        out.kind = ProbeHit::OutOfBounds;
        out.point = outPoint;
      }
      return out;
    }
    out.point = hit.point;
    const std::string& tag = hit.collider ? hit.collider->gameObject()->tag : std::string();
    out.kind = tag == level_tags::kTrampoline ? ProbeHit::Bounce
               : tag == level_tags::kCrash    ? ProbeHit::Crash
                                              : ProbeHit::Ground;
    return out;
  };
}

// Where each moving obstacle is at a time to come, and whether an arc from the racer meets
// one: swinging weights (their angle follows the game clock), cannon balls in flight, and each
// cannon's next shot (due after its interval of real time, taken here as game time).
std::function<bool(const engine::Vec3&, const engine::Vec3&)> ObstaclesClear(MainScene& game, const PilotJump& j) {
  struct Weight {
    engine::Vec3 pivot, right, hang;
    float radius;
  };
  struct Ball {
    engine::Vec3 from, velocity;
    float after, radius;  ///< seconds from now it sets off
  };
  std::vector<Weight> weights;
  std::vector<Ball> balls;
  engine::Scene& scene = game.scene();
  const float g = std::fabs(engine::PhysicsWorld::Of(scene).gravity().y);
  for (Swing* swing : scene.FindObjectsOfType<Swing>()) {
    if (!swing->target) continue;
    for (auto* sphere : swing->target->GetComponentsInChildren<engine::SphereCollider>()) {
      const engine::Vec3 pivot = swing->gameObject()->position();
      const float length = glm::length(sphere->gameObject()->position() - pivot);
      weights.push_back({pivot, swing->gameObject()->right(), engine::Vec3(0, -length, 0), sphere->radius()});
    }
  }
  const float nowReal = static_cast<float>(scene.time().unscaledTime);
  for (Cannon* cannon : scene.FindObjectsOfType<Cannon>()) {
    engine::GameObject* marker = cannon->cannonBall ? cannon->cannonBall : cannon->gameObject();
    engine::GameObject* barrel = cannon->barrel ? cannon->barrel : cannon->gameObject();
    const engine::Vec3 v = barrel->forward() * cannon->force / kCannonBallMass;
    const float next = std::max(0.0f, cannon->lastTime + cannon->interval - nowReal);
    balls.push_back({marker->position(), v, next, kCannonBallRadius});
  }
  for (engine::Rigidbody* rb : scene.FindObjectsOfType<engine::Rigidbody>()) {
    if (rb->isKinematic() || rb->gameObject()->name().rfind("CannonBall", 0) != 0) continue;
    if (auto* sphere = rb->gameObject()->GetComponent<engine::SphereCollider>())
      balls.push_back({rb->gameObject()->position(), rb->velocity(), 0.0f, sphere->radius()});
  }
  if (weights.empty() && balls.empty()) return nullptr;
  engine::Scene* s = &scene;
  const float floor = j.target.y - 1.0f;
  return [weights, balls, g, floor, s](const engine::Vec3& from, const engine::Vec3& v0) {
    const float now = static_cast<float>(s->time().time);
    for (float t = 0; t < kProbeSeconds; t += kProbeStep) {
      const engine::Vec3 feet = from + v0 * t + engine::Vec3(0, -0.5f * g * t * t, 0);
      if (feet.y < floor) break;
      // The body turns as it flies: a ball round the feet as far as the head reaches.
      for (const auto& w : weights) {
        const engine::Vec3 c = w.pivot + engine::AngleAxis(Swing::ArmDegrees(now + t), w.right) * w.hang;
        if (glm::length(c - feet) < w.radius + kBodyReach) return false;
      }
      for (const auto& b : balls) {
        const float u = t - b.after;
        if (u < 0) continue;
        const engine::Vec3 c = b.from + b.velocity * u + engine::Vec3(0, -0.5f * g * u * u, 0);
        if (glm::length(c - feet) < b.radius + kBodyReach) return false;
      }
    }
    return true;
  };
}
}  // namespace

PilotJump ReadPilotJump(MainScene& game) {
  PilotJump j;
  GamePlayer* p = game.gameState->play.localRacer;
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
  j.forward = p->gameObject()->forward();
  if (p->minAngle() < 0 || p->maxAngle() < 0) j.forward = -j.forward;  // turned round for a back flip
  j.probe = LevelProbe(game, p->footCollisionLayer);
  if (j.hasZone)
    if (auto* capsule = zones[0]->GetComponent<engine::CapsuleCollider>())
      j.zoneRadius = capsule->radius() * zones[0]->localScale().x;
  j.clearNow = ObstaclesClear(game, j);
  // The first tutorial launches only after the aim has been held a while.
  const Data& d = *game.data;
  const Data::Level* level = d.GetCurrentLevel();
  if (level && !d.tutorialLevelId1.empty() && level->uid == d.tutorialLevelId1) {
    j.tutorial = true;
    j.minAimSeconds = launch::kTutorialAimDuration / std::max(game.gameState->aimingSpeed, 0.01f);
  }
  return j;
}

PilotBody ReadPilotBody(MainScene& game) {
  PilotBody b;
  GamePlayer* p = game.gameState->play.localRacer;
  b.aimAngle = p->aimAngle();
  if (engine::Rigidbody* rb = p->rbody.get()) b.velocity = rb->velocity();
  engine::GameObject* body = p->characterObject();
  if (body) {
    b.position = body->position();
    // The turn in the plane of the jump, signed as the tilt (a turn of the up axis towards the
    // racer's facing makes it negative).
    const engine::Vec3 up = body->up(), fwd = p->gameObject()->forward();
    b.pitch = -glm::degrees(std::atan2(glm::dot(up, fwd), glm::dot(up, engine::kUp)));
  }
  b.jumped = p->jumped();
  b.collided = p->collided();
  b.crashed = p->crashed();
  b.dt = static_cast<float>(game.scene().time().deltaTime);
  // The first surface the arc comes down on.
  if (body && p->jumped()) {
    const SurfaceProbe probe = LevelProbe(game, p->footCollisionLayer);
    const float g = std::fabs(engine::PhysicsWorld::Of(game.scene()).gravity().y);
    engine::Vec3 at = b.position, v = b.velocity;
    for (float t = 0; t < kProbeSeconds; t += kProbeStep) {
      const engine::Vec3 next = at + v * kProbeStep + engine::Vec3(0, -0.5f * g * kProbeStep * kProbeStep, 0);
      v.y -= g * kProbeStep;
      const ProbeHit hit = probe(at, next);
      if (hit.kind != ProbeHit::None) {
        b.hasGround = true;
        b.groundY = hit.point.y;
        b.groundBounces = hit.kind == ProbeHit::Bounce;
        break;
      }
      at = next;
    }
  }
  return b;
}
