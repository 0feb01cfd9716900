// The racer's touch: aim (standing or on the bar), launch, spin; flips and inertia in flight;
// the upright correction after a safe landing.
#include <cmath>

#include "content/Data.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/puppet/Puppet.h"
#include "engine/scene/Scene.h"
#include "content/PlayerProfile.h"
#include "gameplay/GamePlayer.h"
#include "gameplay/LaunchArc.h"
#include "gameplay/RacerListener.h"
#include "gameplay/ReplayRecorder.h"
#include "services/SoundManager.h"

// What a press does depends on the state. After the jump it starts a spin, from Ready it opens an
// aim, and during an aim it leaves the swing's timer alone. In the first tutorial level a press in
// the air counts only once the fall has lasted tutorialFallDuration_; an earlier one freezes time
// at step 6.
void GamePlayer::HandleTouchPressed() {
  ignoreNextMouseButtonUp = false;
  const bool tutorial = FirstTutorialLevel();
  if (jumped()) {
    if (tutorial) {
      if (jumpFallDuration_ >= tutorialFallDuration_) {
        if (!didSpin_) {
          spinDuration_ = 0;
          didSpin_ = true;
        }
        Hud().SetTutorialJumpStep(0);
        scene().time().timeScale = 1;
      } else {
        Hud().SetTutorialJumpStep(6);
        scene().time().timeScale = 0;
      }
    } else {
      spinDuration_ = 0;
      didSpin_ = true;
    }
  } else {
    if (SpinMode() == 2) {
      aimAngle_ = SignedTilt(character.body.get());
      // Tested before EnterPhase below, so the trigger fires on the press that opens the aim and
      // not on a repeated one.
      if (!aiming()) character.SetTrigger(CharacterTrigger::AimRail);
    } else if (!aiming()) {
      character.SetTrigger(CharacterTrigger::Aim);
    }
  }
  if (phase_ == RacerPhase::Ready) {
    Profile().accountDeleted = false;
    EnterPhase(RacerPhase::Aiming);
    // Unscaled, because Outcome() subtracts playTimeStart_ from the unscaled clock.
    aimStartTime_ = static_cast<float>(time().unscaledTime);
    playTimeStart_ = aimStartTime_;
    aimDuration_ = 0;
    SetPuppetMode(engine::PuppetMode::Active);
    Hud().ShowTrickButton(false);
    if (tutorial) Hud().SetTutorialJumpStep(0);
  }
}

void GamePlayer::HandleTouchHeld() {
  ignoreNextMouseButtonUp = false;
  const float dt = time().deltaTime;
  if (aiming()) {
    if (SpinMode() == 2) AimRail(dt);
    else AimStanding(dt);
  } else if (phase_ == RacerPhase::Flying) {
    Spin(dt);
    AddScore(dt * scoring::kSpinScorePerSecond);
  }
}

// aimDuration_ runs from 0 to aimSpeed_ and wraps; its fraction is looked up on the curve, and the
// result picks a goal between minAngle_ and maxAngle_. With angles 10 and 50 and a curve value of
// 0.5 the goal is 30.
void GamePlayer::AimStanding(float dt) {
  const float aimingSpeed = Profile().aimingSpeed;
  const int trick = Trick();
  // Past tutorialAimDuration_ the swing's clock stops, which holds the goal angle until release;
  // HandleTouchReleased launches from the same threshold on.
  if (FirstTutorialLevel() && aimDuration_ >= tutorialAimDuration_) {
    if (tutorialShownStep_ != 3) {
      tutorialShownStep_ = 3;
      Hud().SetTutorialJumpStep(3);
    }
  } else {
    aimDuration_ += dt * aimingSpeed;
  }
  // Subtracting instead of zeroing keeps the overshoot: with aimSpeed_ 2, a duration of 2.1
  // becomes 0.1.
  if (aimDuration_ > aimSpeed_) aimDuration_ -= aimSpeed_;
  const float h = aimingAngleCurve.Evaluate(std::clamp(aimDuration_ / aimSpeed_, 0.0f, 1.0f));
  const float goal = minAngle_ + (maxAngle_ - minAngle_) * h;
  // Each call closes a fifth of the gap: from 20 towards 30 the angle goes to 22, then 23.6.
  aimAngle_ += (goal - aimAngle_) * 0.2f;
  character.SetFloat(CharacterFloat::TrickAiming,
                     engine::Lerp(character.GetFloat(CharacterFloat::TrickAiming), trick ? h + 2.0f : h, dt * 3));
  if (basePoint) RotateAroundAbsolute(character.body.get(), basePoint->position(), aimAngle_ * 0.5f, 1);
  if (arrow) arrow->SetLocalRotation(engine::AngleAxis(trick == 1 ? aimAngle_ * 0.7f : aimAngle_, engine::kRight));
}

// Holding the touch pumps the swing: the body is pushed along its own forward while it is slower
// than 4 units per second. The angle is read from the body here, not from the curve.
void GamePlayer::AimRail(float dt) {
  engine::Rigidbody* rb = rbody.get();
  engine::GameObject* body = character.body.get();
  if (rb && glm::length(rb->velocity()) < 4.0f)
    rb->AddForceAtPosition(body->forward() * 15.0f * 60.0f * dt, body->position(), engine::ForceMode::Acceleration);
  aimAngle_ = SignedTilt(body);
  if (aimAngle_ < 0) aimAngle_ += 360.0f;
  character.SetFloat(CharacterFloat::AimRailBlend, scoring::AimRailBlend(aimAngle_));
}

void GamePlayer::HandleTouchReleased(bool& skip) {
  const bool tutorial = FirstTutorialLevel();
  if (aiming()) {
    if (tutorial) {
      // Released too early: the phase stays Aiming and aimDuration_ keeps its value, so the next
      // hold continues the same swing instead of starting over.
      if (aimDuration_ < tutorialAimDuration_) {
        Hud().SetTutorialJumpStep(2);
        return;
      }
      Hud().SetTutorialJumpStep(0);
    }
    Launch();
  } else if (jumped()) {
    character.SetBool(CharacterBool::Spinning, false);
    if (tutorial) {
      const float jumpAngle = Results().jumpAngle;
      // Time runs on if the fall has not reached the spin lesson or the turn already has
      // tutorialSpinAngle_. In between, letting go freezes the play at step 2 until the next press
      // sets timeScale back to 1.
      if (jumpFallDuration_ < tutorialFallDuration_ || jumpAngle >= tutorialSpinAngle_) {
        Hud().SetTutorialJumpStep(0);
        scene().time().timeScale = 1;
      } else {
        Hud().SetTutorialJumpStep(2);
        scene().time().timeScale = 0;
      }
    }
  } else {
    skip = true;
  }
}

// Without a rigidbody nothing changes and the aim goes on. The body is made dynamic and woken
// before any velocity or force is applied, since a kinematic body does not respond to forces.
void GamePlayer::Launch() {
  engine::Rigidbody* rb = rbody.get();
  if (!rb) return;
  if (arrow) arrow->SetActive(false);
  if (character.arrowRail) character.arrowRail->SetActive(false);
  rb->SetIsKinematic(false);
  rb->WakeUp();
  if (SpinMode() == 2) {
    SetPuppetMode(engine::PuppetMode::Active);
    character.SetFloat(CharacterFloat::FlyingStyle, 0);
    if (auto* hinge = hinge_.get()) hinge->gameObject()->DestroyComponent(hinge);
    hinge_.Reset();
    // The release keeps the direction of the swing and only scales its speed, so aimAngle_ plays
    // no part here.
    rb->SetVelocity(rb->velocity() * launch::kRailReleaseBoost);
  } else {
    SetContinuous(true);
    StartRoutine(JumpCoroutine());
  }
  MarkLaunched();
}

// Pushes once along the up axis tilted by aimAngle_ about the racer's right, then holds
// jumpFinished_ back for 0.07 s. An aimAngle_ of 0 pushes straight up.
engine::Routine GamePlayer::JumpCoroutine() {
  PlaySound(VoiceClip(false), pitchVariance::Mild, 1.0f);
  const double start = time().time;
  character.SetFloat(CharacterFloat::FlyingStyle, 0);
  engine::Rigidbody* rb = rbody.get();
  engine::GameObject* body = character.body.get();
  if (rb && body) {
    const engine::Vec3 u = engine::AngleAxis(aimAngle_, gameObject()->right()) * engine::kUp;
    const engine::Vec3 f = Trick() == 1 ? gameObject()->forward() : -gameObject()->forward();
    const engine::Vec3 at = body->position() + body->up() + 0.03f * (0.5f * (engine::kUp + f));
    // The launch speed whatever the rig's mass (the CPU racer sets the same speed directly).
    rb->AddForceAtPosition(launch::kPush * rb->mass() * u, at, engine::ForceMode::Force);
  }
  while (time().time - start < 0.07) co_await engine::WaitForFrame();
  jumpFinished_ = true;
}

void GamePlayer::ApplySpinTorque(float dt) {
  engine::Rigidbody* rb = rbody.get();
  engine::GameObject* body = character.body.get();
  if (!rb || !body) return;
  const float airSpinSpeed = Profile().airSpinSpeed;
  const int trick = Trick();
  // Both limits grow with the hold. After 1 s the speed cap is 1.2 times airSpinSpeed and the
  // torque is at half strength, reaching full at 2 s.
  rb->SetMaxAngularVelocity(engine::Lerp(1.0f, 1.3f, spinDuration_ / 1.5f) * airSpinSpeed);
  const engine::Vec3 r = trick == 0 ? body->right() : -body->right();
  rb->AddTorque(r * dt * 10000.0f * airSpinSpeed * std::clamp(spinDuration_ * 0.5f, 0.0f, 1.0f),
                engine::ForceMode::Acceleration);
}

void GamePlayer::Spin(float dt) {
  character.SetBool(CharacterBool::Spinning, true);
  if (SpinMode() == 2) {
    engine::Rigidbody* rb = rbody.get();
    engine::GameObject* body = character.body.get();
    if (rb && body) {
      // For tricks 0 and 1 the signs are the reverse of those in ApplySpinTorque.
      const engine::Vec3 r = Trick() == 1 ? body->right() : -body->right();
      rb->AddTorque(r * dt * Profile().airSpinSpeed, engine::ForceMode::Impulse);
    }
    return;
  }
  // Once the lesson's turn is reached no more torque is added; releasing the touch sets time
  // running again.
  if (FirstTutorialLevel() && Results().jumpAngle >= tutorialSpinAngle_) {
    if (tutorialShownStep_ != 5) {
      tutorialShownStep_ = 5;
      Hud().SetTutorialJumpStep(5);
      scene().time().timeScale = 0;
    }
    return;
  }
  ApplySpinTorque(dt);
}

void GamePlayer::CountFlipsThisFrame() {
  PlayResults& results = Results();
  const float tilt = SignedTilt(character.body.get());
  // The angle lives in the play's results; flips_ borrows it for the count and hands it back even
  // when no flip was counted.
  flips_.jumpAngle = results.jumpAngle;
  const bool counted =
      scoring::CountFlips(flips_, previousAngle_, tilt, Trick(), FirstTutorialLevel() ? tutorialSpinAngle_ : -1.0f);
  results.jumpAngle = flips_.jumpAngle;
  if (!counted) return;
  results.jumpScore += scoring::kFlipScore;
  Hud().OnFlipBonus(static_cast<int>(scoring::kFlipScore));
  // The index is 1-based and 0 means no sound: 3 plays clips[2].
  const int sound = scoring::FlipSoundIndex(flips_.frontFlipCount + flips_.backFlipCount);
  if (SoundManager* sm = SoundManager::Instance(); sm && sound > 0) {
    const engine::ClipPtr clips[] = {sm->sfx_flip1, sm->sfx_flip2, sm->sfx_flip3, sm->sfx_flip4, sm->sfx_flip5};
    PlaySound(clips[sound - 1], pitchVariance::None, Volume());
  }
  Hud().OnScoreChanged();
}

void GamePlayer::ApplyInertia(float dt) {
  engine::Rigidbody* rb = rbody.get();
  engine::GameObject* body = character.body.get();
  if (!rb || !body) return;
  // Before the first spin the strength is 1, afterwards the profile's inertiaSpeed.
  const float k = didSpin_ ? Profile().inertiaSpeed : 1.0f;
  const bool front = Trick() == 0;
  const bool plus = SpinMode() == 2 ? !front : front;
  const engine::Vec3 dir = plus ? body->right() : -body->right();
  rb->AddTorque(dir * dt * 1000.0f * k, engine::ForceMode::Acceleration);
}

void GamePlayer::StandUpright(float dt) {
  engine::GameObject* body = character.body.get();
  if (!body) return;
  const float m = SignedTilt(body);
  if (std::fabs(m) > 1.0f) RotateAroundAbsolute(body, body->position(), -scoring::UprightTilt(m, dt), 1);
  // At dt 0.02 a fifth of the gap to collisionPosition_ is closed; the clamp prevents overshoot
  // when dt exceeds 0.1.
  const float f = std::clamp(dt * 10.0f, 0.0f, 1.0f);
  body->SetPosition(body->position() + (collisionPosition_ - body->position()) * f);
}

void GamePlayer::MarkLaunched() {
  character.SetTrigger(CharacterTrigger::Jump);
  jumpDuration = jumpFallDuration_ = spinDuration_ = 0;
  EnterPhase(RacerPhase::Flying);
  if (engine::Rigidbody* rb = rbody.get(); rb && character.jumpCollider) {
    // The standing collider goes; the body keeps its centre of mass.
    const engine::Vec3 com = rb->centerOfMass();
    character.jumpCollider->SetEnabled(false);
    rb->SetCenterOfMass(com);
  }
  Hud().ShowTrickButton(false);
  if (isLocal && Profile().recordReplay) Play().seams.recorder->StartRecording();  // the player's replay
}

// Null without a SoundManager. An index outside the character list falls back to the boy's voice.
engine::ClipPtr GamePlayer::VoiceClip(bool _fall) const {
  SoundManager* sm = SoundManager::Instance();
  if (!sm) return nullptr;
  Data& d = Content();
  bool girl = false;
  if (d.selectedBodyIndex >= 0 && static_cast<size_t>(d.selectedBodyIndex) < d.characters.size())
    girl = d.characters[static_cast<size_t>(d.selectedBodyIndex)]->type != 0;
  if (_fall) return girl ? sm->sfx_fallGirl : sm->sfx_fallBoy;
  return girl ? sm->sfx_jumpGirl : sm->sfx_jumpBoy;
}
