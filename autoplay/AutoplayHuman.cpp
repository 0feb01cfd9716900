#include "autoplay/AutoplayHuman.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "content/Data.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "game/GameState.h"
#include "game/MainScene.h"
#include "gameplay/GamePlayer.h"
#include "engine/physics/Colliders.h"
#include "gameplay/Jump.h"
#include "gameplay/LevelLayers.h"
#include "screens/GameUI.h"
#include "screens/UITutorial.h"

namespace {
// The tutorial's prompts, as its panel orders them (0 and 1 are its resting states).
constexpr int kKeepHolding = 2, kLetGoOfAim = 3, kHoldToSpin = 4, kLetGoToLand = 5, kTooEarly = 6;
// Seconds of flight before a fall is believed (the launch's first frames jostle the body).
constexpr float kFallSeen = 0.15f;
// Metres a trampoline may lie beside the line to the target and still be on the way.
constexpr float kPadAside = 1.5f;
// Degrees of turn a held spin is given at least: a body nearer than this to its release turn
// is not spun.
constexpr float kLeastHeld = 60.0f;
// Seconds of aim before the arrow's movement is judged (it jumps to the start of its swing).
constexpr float kArrowSettle = 0.25f;

float TurnBetween(float from, float to) {
  float d = std::fmod(to - from, 360.0f);
  if (d <= -180.0f) d += 360.0f;
  if (d > 180.0f) d -= 360.0f;
  return d;
}

// The angle of `dir` from the vertical towards `facing` (level), degrees.
float AngleFromVertical(const engine::Vec3& dir, const engine::Vec3& facing) {
  return glm::degrees(std::atan2(glm::dot(dir, facing), glm::dot(dir, engine::kUp)));
}
}  // namespace

AutoplayHuman::AutoplayHuman(uint64_t seed, const Habits& habits) : habits_(habits), rng_(seed) {
  assert(habits_.reactionMin > 0 && habits_.reactionMax >= habits_.reactionMin);
}

float AutoplayHuman::Reaction() {
  return std::uniform_real_distribution<float>(habits_.reactionMin, habits_.reactionMax)(rng_);
}

void AutoplayHuman::Plan(Act act) {
  planned_ = act;
  lastReaction_ = Reaction();
  due_ = now_ + lastReaction_;
}

void AutoplayHuman::BeginJump() {
  stage_ = Stage::Start;
  planned_ = Act::None;
  tutorial_ = aimJudged_ = spun_ = released_ = padAhead_ = fell_ = bounced_ = false;
  aimGoal_ = releaseGoal_ = aimTime_ = arrowRate_ = turn_ = turnRate_ = 0;
}

float AutoplayHuman::LookedRightAim(const HumanView& v) {
  // The pad in front, else the zone.
  padAhead_ = v.padAhead;
  const engine::Vec3 to = (v.padAhead ? v.pad : v.target) - v.body;
  engine::log::Debug("human: aims {:.2f} m ahead, {:.2f} m up ({})", glm::dot(to, v.facing), to.y, v.padAhead ? "pad" : "zone");
  const float goal = habits_.aimBase + habits_.aimPerMetre * glm::dot(to, v.facing) + habits_.aimPerRise * to.y;
  const float judged = goal + std::normal_distribution<float>(0.0f, habits_.aimSpread)(rng_);
  // Past the end of the swing: let go at its end.
  const float lo = std::min(v.minAim, v.maxAim), hi = std::max(v.minAim, v.maxAim);
  return std::clamp(judged, lo + 1.0f, hi - 1.0f);
}

void AutoplayHuman::Aim(const HumanView& v) {
  if (tutorial_) {
    if (v.hint == kLetGoOfAim) Plan(Act::Release);
    return;
  }
  if (v.onBar) {
    // On the bar: swing a while, then let go as the swing carries the body forward and up.
    if (aimTime_ > habits_.barPump && v.pitch * v.flipSign < lastPitch_ * v.flipSign && v.body.y > lastY_)
      Plan(Act::Release);
    return;
  }
  if (!aimJudged_ && v.hasTarget) {
    aimGoal_ = LookedRightAim(v);
    aimJudged_ = true;
  }
  const float ahead = v.arrowAngle + arrowRate_ * habits_.anticipation;
  const float wasAhead = lastArrow_ + arrowRate_ * habits_.anticipation;
  if (aimTime_ > kArrowSettle && (ahead - aimGoal_) * (wasAhead - aimGoal_) <= 0) Plan(Act::Release);
}

void AutoplayHuman::Fly(const HumanView& v, float dt) {
  if (v.touched) {
    stage_ = Stage::Down;
    if (holding_) Plan(Act::Release);
    Learn(v);
    return;
  }
  if (tutorial_) {
    // The prompts: hold when asked (again, if let go too soon), let go when asked.
    if (holding_ && (v.hint == kLetGoToLand || v.hint == kTooEarly)) Plan(Act::Release);
    else if (!holding_ && v.stopped && (v.hint == kHoldToSpin || v.hint == kKeepHolding)) Plan(Act::Press);
    return;
  }
  const bool falling = flyTime_ > kFallSeen && v.body.y < lastY_ - 1e-4f && dt > 0;
  const bool rising = dt > 0 && v.body.y > lastY_ + 1e-4f;
  // Over a trampoline the spin waits for the bounce: the body falls onto the pad, then rises.
  if (padAhead_ && !bounced_) {
    fell_ = fell_ || falling;
    bounced_ = fell_ && rising;
    return;
  }
  if (!holding_ && !spun_ && falling) {
    spun_ = true;
    // Let go as the body comes round to the learned turn of the flip it is in. Past it already
    // (a long flight has turned the body near upright by itself): no spin, it coasts in.
    const float flipsDone = 360.0f * std::floor(turn_ / 360.0f);
    if (turn_ - flipsDone > habits_.releaseTurn - kLeastHeld) {
      released_ = true;
      return;
    }
    releaseGoal_ = flipsDone + habits_.releaseTurn + std::normal_distribution<float>(0.0f, habits_.releaseSpread)(rng_);
    Plan(Act::Press);
  } else if (holding_ && !released_ && turn_ + turnRate_ * habits_.anticipation >= releaseGoal_) {
    released_ = true;
    Plan(Act::Release);
  }
}

void AutoplayHuman::Learn(const HumanView& v) {
  engine::log::Debug("human: touched down turned {:.0f}° (let go at {:.0f}°), {:.2f} m past the target", turn_,
                     releaseGoal_, v.hasTarget ? glm::dot(v.body - v.target, v.facing) : 0.0f);
  if (tutorial_) return;
  // Where it came down against the target: long means the arrow pointed too low.
  if (v.hasTarget && !v.onBar && !padAhead_) {
    const float miss = glm::dot(v.body - v.target, v.facing);
    habits_.aimBase -= habits_.learnRate * habits_.aimPerMetre * std::clamp(miss, -2.0f, 2.0f);
  }
  // How far past upright it touched: let go that much sooner next time.
  if (released_) {
    const float past = turn_ - 360.0f * std::round(turn_ / 360.0f);
    habits_.releaseTurn = std::clamp(habits_.releaseTurn - habits_.learnRate * past, 90.0f, 330.0f);
  }
}

AutoplayHuman::Act AutoplayHuman::Frame(const HumanView& v, float dt) {
  now_ += dt;
  if (stage_ == Stage::Idle) return Act::None;
  if (v.hint >= kKeepHolding) tutorial_ = true;
  // What was seen: the arrow's and the body's movement (nothing moves while the game stands).
  const float seenDt = v.stopped ? 0.0f : dt;
  if (stage_ == Stage::Aim && holding_ && v.aiming) {
    aimTime_ += seenDt;
    if (seenDt > 0) arrowRate_ = 0.5f * arrowRate_ + 0.5f * (v.arrowAngle - lastArrow_) / seenDt;
  }
  if (stage_ == Stage::Fly) {
    flyTime_ += seenDt;
    const float d = TurnBetween(lastPitch_, v.pitch) * v.flipSign;
    turn_ += d;
    if (seenDt > 0) turnRate_ = 0.5f * turnRate_ + 0.5f * d / seenDt;
  }

  Act out = Act::None;
  if (planned_ != Act::None && now_ >= due_) {
    out = planned_;
    planned_ = Act::None;
    holding_ = out == Act::Press;
    engine::log::Debug("human: {} after {:.0f} ms; turned {:.0f}° (at {:.0f}°/s), arrow {:.1f}° (goal {:.1f}°), prompt {}",
                       out == Act::Press ? "press" : "let go", lastReaction_ * 1000, turn_, turnRate_, v.arrowAngle,
                       aimGoal_, v.hint);
  } else if (planned_ == Act::None) {
    switch (stage_) {
      case Stage::Start:
        if (v.ready && !v.dialog) {
          Plan(Act::Press);
          stage_ = Stage::Aim;
        }
        break;
      case Stage::Aim:
        if (v.launched) {
          stage_ = Stage::Fly;
          turn_ = turnRate_ = flyTime_ = 0;
          launchedFrom_ = v.body;
          lastPitch_ = v.pitch;
        } else if (!holding_) {
          // Let go too soon (the tutorial says to keep holding): hold again.
          if (v.hint == kKeepHolding) Plan(Act::Press);
        } else {
          Aim(v);
        }
        break;
      case Stage::Fly: Fly(v, seenDt); break;
      case Stage::Down:
        if (!holding_) stage_ = Stage::Idle;
        break;
      case Stage::Idle: break;
    }
  }
  lastArrow_ = v.arrowAngle;
  lastPitch_ = v.pitch;
  lastY_ = v.body.y;
  return out;
}

namespace {
bool OnScreen(const engine::GameObject* o) { return o && o->activeInHierarchy(); }
}  // namespace

HumanView ReadHumanView(MainScene& game) {
  HumanView v;
  GamePlayer* p = game.gameState->play.localRacer;
  assert(p);
  v.stopped = game.scene().time().timeScale == 0;
  if (GameUI* ui = GameUI::Instance())
    if (UITutorial* t = ui->tutorial(); t && OnScreen(t->gameObject())) {
      v.dialog = OnScreen(t->characterDialogue.get());
      for (size_t i = 0; i < t->steps.size(); ++i)
        if (OnScreen(t->steps[i].get())) v.hint = static_cast<int>(i);
    }
  v.ready = p->phase() == RacerPhase::Ready && p->characterObject();
  v.aiming = p->aiming();
  v.launched = p->jumped() || p->collided();
  v.touched = p->collided() || p->landed() || p->crashed();
  const Jump* jump = game.data->GetCurrentJump();
  v.onBar = jump && jump->fromRail;
  const bool backFlip = p->minAngle() < 0 || p->maxAngle() < 0;
  v.minAim = std::fabs(p->minAngle());
  v.maxAim = std::fabs(p->maxAngle());
  engine::Vec3 fwd = p->gameObject()->forward();
  fwd.y = 0;
  fwd = glm::length(fwd) > 1e-4f ? glm::normalize(fwd) : engine::Vec3(0, 0, 1);
  // The pose's turn is read against the racer's own facing, as the tilt is signed.
  engine::GameObject* body = p->characterObject();
  if (body) {
    v.body = body->position();
    v.pitch = -AngleFromVertical(body->up(), fwd);
  }
  v.flipSign = (v.onBar ? 1.0f : -1.0f) * (backFlip ? -1.0f : 1.0f);
  v.facing = backFlip ? -fwd : fwd;
  if (OnScreen(p->arrow)) {
    v.arrowShown = true;
    v.arrowAngle = std::fabs(AngleFromVertical(p->arrow->up(), fwd));
  } else if (body) {
    // Without the arrow the lean of the crouch shows the aim: the body leans half the aim.
    v.arrowAngle = std::fabs(2.0f * v.pitch);
  }
  const auto zones = p->CurrentZones();
  v.hasTarget = !zones.empty() && zones[0];
  if (v.hasTarget) v.target = zones[0]->position();
  if (v.hasTarget && body) {
    // A trampoline on the way: in front of the body, short of the target, near the line to it.
    const float away = glm::dot(v.target - v.body, v.facing);
    float nearest = away;
    for (engine::Collider* c : game.scene().FindObjectsOfType<engine::Collider>()) {
      if (c->gameObject()->tag != level_tags::kTrampoline) continue;
      const engine::Vec3 at = c->gameObject()->position();
      const engine::Vec3 to = at - v.body;
      const float along = glm::dot(to, v.facing);
      const float aside = glm::length(to - along * v.facing - engine::kUp * to.y);
      if (along > 0.5f && along < nearest && aside < kPadAside) {
        nearest = along;
        v.padAhead = true;
        v.pad = at;
      }
    }
  }
  return v;
}
