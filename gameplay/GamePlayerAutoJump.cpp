// The CPU racer: aims at its first landing zone by the ballistic arc, swings the aim for the
// matching time, launches at the aim's speed and spins for a time set by the drop.
#include <cmath>

#include "content/Data.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "content/PlayerProfile.h"
#include "gameplay/GamePlayer.h"
#include "gameplay/Jump.h"
#include "gameplay/LaunchArc.h"
#include "gameplay/MultiJump.h"
#include "gameplay/RacerListener.h"
#include "services/SoundManager.h"

// Stopping the earlier routine first keeps two of them from swinging and launching the same
// character. The kept handle is what lets a later call cut this one short.
void GamePlayer::AutoJump(bool _spin, float _delay) {
  StopRoutine(autoJumpCoroutine_);
  autoJumpCoroutine_ = StartRoutine(AutoJumpCoroutine(_spin, _delay));
}

// One routine plays the whole jump over many frames: prepare, wait, pick the target, swing,
// launch, then spin if asked. The character can disappear during a wait, so its validity is tested
// again before later steps use it.
engine::Routine GamePlayer::AutoJumpCoroutine(bool _spin, float _delay) {
  Data& d = Content();
  ReadyPlayerToJump(true);
  if (!character.valid()) co_return;
  EnterPhase(RacerPhase::Aiming);
  aimStartTime_ = static_cast<float>(time().unscaledTime);
  playTimeStart_ = aimStartTime_;
  aimDuration_ = 0;
  SetPuppetMode(engine::PuppetMode::Active);
  Hud().ShowTrickButton(false);
  double startTime = time().time;
  while (time().time - startTime < _delay) co_await engine::WaitForFrame();
  if (!character.valid()) co_return;

  // The line of the jump.
  engine::GameObject* jumpStart = nullptr;
  engine::GameObject* jumpFinish = nullptr;
  // In multiplayer the arc starts at the racer's own body and ends at the first zone of its
  // playerOrder; otherwise both ends come from the jump. An empty zone list leaves jumpFinish
  // null, which the check below catches.
  if (CurrentLevelType() == levelType::Multiplayer) {
    jumpStart = character.body.get();
    if (MultiJump* mj = d.GetCurrentMultiJump()) {
      const auto& zones = mj->ZonesOf(playerOrder);
      if (!zones.empty()) jumpFinish = zones[0];
    }
  } else if (Jump* j = d.GetCurrentJump()) {
    jumpStart = j->start;
    if (!j->finish.empty()) jumpFinish = j->finish[0];
  }
  if (!jumpStart || !jumpFinish) {
    engine::log::Error("AutoJump: no start or landing zone on the current jump");
    // Going back to Ready keeps the racer from staying in Aiming with no routine left to launch
    // it.
    EnterPhase(RacerPhase::Ready);
    co_return;
  }
  const engine::Vec3 S = jumpStart->position(), F = jumpFinish->position();
  const float g = std::fabs(engine::PhysicsWorld::Of(scene()).gravity().y);
  // The last argument depends on the drop: from height 8 to 3 the drop is 5 and gives 0.3, from 8
  // to 2 it is 6 and gives 0. A target above the start has a negative drop and also gets 0.3.
  const float a = launch::ArcAim(S, F, launch::kSpeed, g, S.y - F.y <= 5.5f ? 0.3f : 0.0f);
  const float A = scoring::CpuAimAngle(a, minAngle_, maxAngle_, Rng().Range(0.0f, 1.0f));
  aimAngle_ = A;

  const float span = std::fabs(maxAngle_ - minAngle_);
  // The absolute values keep the fraction positive when the range is signed the other way, and an
  // empty range gives 0 instead of a division by zero. With the range 5 to 45, an aim of 20 gives
  // 20 / 40 = 0.5, which the inverse curve turns into a time.
  const float fraction = span > 0 ? std::fabs(A) / span : 0.0f;
  const float targetAimDuration = 3.0f * scoring::InverseCurve(aimingAngleCurve, fraction);
  engine::log::Debug("targetAimDuration: {} from value: {}", targetAimDuration, fraction);
  character.SetTrigger(CharacterTrigger::Aim);
  float tempAimAngle = 0;
  const float aimingSpeed = Profile().aimingSpeed;
  const int trick = Trick();
  // One swing at most: a curve longer than the swing would ask for a time the swing, which
  // starts over at aimSpeed, never reaches.
  bool swingEnded = false;
  while (aimDuration_ < targetAimDuration && !swingEnded) {
    const float dt = time().deltaTime;
    aimDuration_ += dt * aimingSpeed;
    if (aimDuration_ > aimSpeed_) {
      aimDuration_ -= aimSpeed_;
      swingEnded = true;
    }
    const float h = aimingAngleCurve.Evaluate(std::clamp(aimDuration_ / aimSpeed_, 0.0f, 1.0f));
    // The displayed angle covers a fifth of the remaining distance each frame: towards 25 it goes
    // 0, 5, 9. It only moves the body and the arrow; the launch uses A.
    tempAimAngle += (minAngle_ + (maxAngle_ - minAngle_) * std::clamp(h, 0.0f, 1.0f) - tempAimAngle) * 0.2f;
    character.SetFloat(CharacterFloat::TrickAiming, engine::Lerp(character.GetFloat(CharacterFloat::TrickAiming), trick ? h + 2.0f : h, dt * 3));
    if (basePoint) RotateAroundAbsolute(character.body.get(), basePoint->position(), tempAimAngle * 0.5f, 1);
    if (arrow) arrow->SetLocalRotation(engine::AngleAxis(trick == 1 ? tempAimAngle * 0.7f : tempAimAngle, engine::kRight));
    co_await engine::WaitForFrame();
    if (!character.valid()) co_return;
  }

  // Launch.
  engine::Rigidbody* rb = rbody.get();
  if (arrow) arrow->SetActive(false);
  if (character.arrowRail) character.arrowRail->SetActive(false);
  rb->SetIsKinematic(false);
  rb->WakeUp();
  SetContinuous(true);
  // T is used only in the debug line below. The clamp keeps the drop from going negative when the
  // target is higher than the start of the arc.
  const float T = scoring::TimeOfFlight(launch::kSpeed, A, std::max(0.0f, S.y + launch::kArcStartHeight - F.y), g);
  PlaySound(VoiceClip(false), pitchVariance::Mild, Volume());
  startTime = time().time;
  character.SetFloat(CharacterFloat::FlyingStyle, 0);
  // The rotated up vector keeps length 1, so the launch speed is kPush times one fixed step
  // whatever the angle. It is set as a velocity, so the body's mass plays no part.
  const engine::Vec3 v = engine::AngleAxis(A, gameObject()->right()) * engine::kUp * launch::kPush * engine::Time::kFixedStep;
  rb->SetVelocity(v);
  engine::log::Debug("VELOCITY: ({}, {}, {}) magnitude:{}, jump should last {} seconds", v.x, v.y, v.z, glm::length(v), T);

  while (time().time - startTime < 0.07) co_await engine::WaitForFrame();
  jumpFinished_ = true;
  co_await engine::WaitForFrame();
  if (!character.valid()) co_return;
  MarkLaunched();

  if (!_spin) co_return;
  const float spinTime = scoring::CpuSpinTime(S.y - F.y);
  const double jumpStartTime = time().unscaledTime;
  while (time().unscaledTime - jumpStartTime < spinTime) {
    const float dt = time().deltaTime;
    character.SetBool(CharacterBool::Spinning, true);
    // After touchdown the torque stops, because the body is then held by the landing or limp from
    // a crash.
    if (!collided()) ApplySpinTorque(dt);
    Results().jumpScore += dt * scoring::kSpinScorePerSecond;
    Hud().OnScoreChanged();
    spinDuration_ += dt;
    co_await engine::WaitForFrame();
    if (!character.valid()) co_return;
  }
  character.SetBool(CharacterBool::Spinning, false);
}
