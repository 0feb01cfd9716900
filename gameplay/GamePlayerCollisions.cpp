// What the character's contacts mean: a safe landing on the feet, a trampoline bounce, or a crash
// that goes limp, costs a life and breaks bones.
#include <algorithm>
#include <cmath>

#include "content/Data.h"
#include "content/Balance.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/puppet/FootIK.h"
#include "engine/puppet/PoseAnimator.h"
#include "engine/puppet/Puppet.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"
#include "gameplay/GamePlayer.h"
#include "gameplay/LevelLayers.h"
#include "gameplay/RacerCameras.h"
#include "gameplay/RacerListener.h"
#include "services/SoundManager.h"

// With a puppet, an index outside its muscles, such as -1, is not a foot.
bool GamePlayer::IsFootMuscle(int _muscleIndex) const {
  if (engine::Puppet* p = character.pmaster.get())
    return _muscleIndex >= 0 && _muscleIndex < p->muscleCount() &&
           p->muscles()[static_cast<size_t>(_muscleIndex)].group == engine::MuscleGroup::Foot;
  return _muscleIndex == kPlainBodyFoot;
}

void GamePlayer::MuscleCollided(int _muscleIndex, const engine::Collision& _collision) {
  MuscleCollided(_muscleIndex, _collision, IsFootMuscle(_muscleIndex));
}

// Contacts are only stored here. ResolveCollisionsEndOfFrame judges them together, so their order
// of arrival cannot make a hand count before a foot.
void GamePlayer::MuscleCollided(int _muscleIndex, const engine::Collision& _collision, bool _foot) {
  if (_collision.contactCount == 0) {
    engine::log::Debug("Ignoring collision with 0 contacts! collider_name:{}",
                       _collision.collider ? _collision.collider->gameObject()->name() : std::string());
    return;
  }
  MuscleCollision mc;
  mc.muscleIndex = _muscleIndex;
  mc.collider = _collision.collider;
  mc.contactsLength = _collision.contactCount;
  mc.magnitude = glm::length(_collision.relativeVelocity);
  mc.foot = _foot;
  muscleCollisions_.push_back(mc);
}

// Impacts count only after a crash. The end-of-frame step calls this after the contacts are
// judged, so the very hit that caused the crash counts too.
float GamePlayer::ResolveBoneCollision(int _muscleIndex, float _magnitude) const {
  return crashed() && jumpDuration > 0.5f ? _magnitude : 0.0f;
}

void GamePlayer::ResolveMuscleCollision(int _muscleIndex, engine::Collider* _collider, int _contactsLength) {
  // The first contact that lands or crashes the racer moves the phase on from Flying, so the
  // remaining contacts of that frame return here. A contact at exactly 0.5 s is still ignored.
  if (phase_ != RacerPhase::Flying || !(jumpDuration > 0.5f) || !_collider) return;
  const std::string& tag = _collider->gameObject()->tag;
  if (tag == level_tags::kDontCrash) return;
  engine::Rigidbody* rb = rbody.get();
  engine::GameObject* body = character.body.get();
  if (!rb || !body) return;
  const float now = static_cast<float>(time().time);

  if (tag == level_tags::kTrampoline) {
    // Within the cooldown a trampoline is neither a bounce nor ground: the contact is ignored.
    // (0 is "no bounce yet this jump", also in the first second of a run.)
    if (lastTrampolineCollisionTime_ != 0 && now - lastTrampolineCollisionTime_ <= scoring::kTrampolineCooldown)
      return;
    // The vertical speed is read before the velocity is cleared, because the bounce force is
    // computed from it. Clearing both velocities keeps the old motion out of the bounce.
    const float v = rb->velocity().y;
    rb->SetVelocity(engine::Vec3(0));
    rb->SetAngularVelocity(engine::Vec3(0));
    // The bounce follows the angle of the launch aim, not the body's tilt at the moment of
    // contact.
    const engine::Vec3 u = engine::AngleAxis(aimAngle_, gameObject()->right()) * engine::kUp;
    rb->AddForceAtPosition(scoring::TrampolineForce(v) * rb->mass() * u, body->position() + engine::kUp,
                           engine::ForceMode::Force);
    lastTrampolineCollisionTime_ = now;
    if (engine::GameObject* parent = _collider->gameObject()->parent())
      engine::tween::PunchScale(parent, engine::Vec3(0.2f), 0.5f, 7, 0.5f);
    // The phase stays Flying and collisionTime_ is untouched, so a later contact can still land or
    // crash the racer.
    return;
  }

  const bool foot = IsFootMuscle(_muscleIndex);

  // The crash tag is tested before the foot's tilt, so even an upright foot contact with such a
  // collider crashes.
  if (tag == level_tags::kCrash || !foot) {
    Crash();
  } else if (!(std::fabs(SignedTilt(body)) < 35.0f) || _contactsLength <= 0) {
    engine::log::Debug("angle too big or no contact points");
    Crash();
  } else {
    // The ray starts one unit above the midpoint of the physical feet, along the body's up, and is
    // two units long. Upright with the feet at height 3, it runs from 4 to 2, so ground up to one
    // unit below the feet is found. With a foot missing, the body's position is used.
    engine::Vec3 from = body->position();
    if (character.leftFootPmaster && character.rightFootPmaster)
      from = 0.5f * (character.leftFootPmaster->position() + character.rightFootPmaster->position());
    from += body->up();
    engine::RaycastHit hit;
    const bool found = engine::PhysicsWorld::Of(scene()).Raycast(from, -2.0f * body->up(), hit, 2.0f, footCollisionLayer);
    if (!found) {
      engine::log::Debug("no hit point found");
      Crash();
    } else if (std::isnan(hit.point.x) || std::isnan(hit.point.y) || std::isnan(hit.point.z)) {
      engine::log::Debug("Raycasting against a large collider has produced a NaN hit point.");
      Crash();
    } else {
      SafeLanding(hit.point);
    }
  }

  character.SetBool(CharacterBool::Spinning, false);
  // Crash plays the landing sound itself, so only a safe landing plays it here.
  if (!crashed()) {
    if (particlesHolder) {
      particlesHolder->SetPosition(body->position() + 0.1f * engine::kUp);
      particlesHolder->SetActive(true);
    }
    if (SoundManager* sm = SoundManager::Instance()) PlaySound(sm->sfx_land, pitchVariance::Mild, Volume());
  }
  collisionTime_ = static_cast<float>(time().unscaledTime);
}

void GamePlayer::SafeLanding(const engine::Vec3& _point) {
  engine::Rigidbody* rb = rbody.get();
  EnterPhase(RacerPhase::TouchingDown);
  // The velocities are cleared before the body turns kinematic, so the fall leaves no speed
  // behind.
  rb->SetConstraints(engine::FreezePositionX | engine::FreezePositionZ | engine::FreezeRotation);
  rb->SetVelocity(engine::Vec3(0));
  rb->SetAngularVelocity(engine::Vec3(0));
  rb->SetIsKinematic(true);
  // A flight of exactly 2.3 s still takes the softer landing.
  character.SetTrigger(jumpDuration > 2.3f ? CharacterTrigger::LandedHard : CharacterTrigger::Landed);
  if (isLocal) Play().seams.cameras->ShakeCamera(10, 0.3f, 0.5f);
  collisionPosition_ = _point;
  // The base point is the pivot the body is tilted around while aiming, so it moves to where the
  // feet now stand.
  if (basePoint) basePoint->SetPosition(_point);
}

void GamePlayer::Crash() {
  // This guard makes a crash cost one life however many contacts or volumes report it.
  if (crashed()) return;
  PlayResults& results = Results();
  RacerListener& hud = Hud();
  if (isLocal) hud.ShowPauseButton(false);
  if (SoundManager* sm = SoundManager::Instance()) {
    PlaySound(sm->sfx_land, pitchVariance::Mild, Volume());
    if (isLocal) StartRoutine(JingleCoroutine(sm->sfx_loseJingle));
  }
  EnterPhase(RacerPhase::Crashed);
  targetDistance = std::numeric_limits<float>::max();
  SetPinWeights(0);
  engine::Puppet* puppet = character.pmaster.get();
  if (puppet) puppet->Freeze();
  if (auto* ik = character.ik.get()) ik->SetEnabled(false);
  if (auto* anim = character.anim.get()) anim->SetEnabled(false);
  if (engine::GameObject* root = character.root.get()) root->SetParent(nullptr, true);
  SetContinuous(true);
  SetCrashGravity(true);
  // With a puppet the limp muscles tumble and the root body stays put; a plain body is its own
  // ragdoll and keeps falling.
  if (puppet && rbody) rbody->SetIsKinematic(true);
  TintZones(-1);
  // The clamp keeps lives between 0 and 10: 3 becomes 2, and 0 stays 0.
  results.lives = std::clamp(results.lives - 1, 0, 10);
  if (CurrentLevelType() == levelType::PirateWorld) hud.OnLifeLost();
  hud.OnLivesChanged();
  results.jumpScore = 0;
  hud.OnScoreChanged();
}

void GamePlayer::SetCrashGravity(bool _on) {
  engine::GameObject* root = character.root.get();
  if (!root) return;
  std::vector<engine::Rigidbody*> bodies = root->GetComponentsInChildren<engine::Rigidbody>(true);
  // The racer's body is added only when it is not among the root's descendants, so it is covered
  // without being listed twice.
  if (engine::Rigidbody* rb = rbody.get(); rb && std::find(bodies.begin(), bodies.end(), rb) == bodies.end())
    bodies.push_back(rb);
  for (engine::Rigidbody* rb : bodies) {
    if (_on) rb->SetGravityOverride(engine::Vec3(0, scoring::kCrashGravity, 0));
    else rb->ClearGravityOverride();
  }
}

void GamePlayer::FellOutOfBounds(double _unscaledTime) {
  // collided() is true from touchdown onwards, so a racer that has landed or crashed is left
  // alone.
  if (Play().localRacer != this || collided()) return;
  // Crash does not set the collision time, so it is recorded here; for contacts,
  // ResolveMuscleCollision records it.
  collisionTime_ = static_cast<float>(_unscaledTime);
  Crash();
}

void GamePlayer::ResolveCollisionsEndOfFrame() {
  // Feet first: a foot and a hand touching in the same frame land safely.
  for (int pass = 0; pass < 2 && character.valid(); ++pass)
    for (size_t i = 0; i < muscleCollisions_.size(); ++i) {
      // Reading by index and copying the entry keeps it usable even if the list grows while a
      // contact is being resolved.
      const MuscleCollision mc = muscleCollisions_[i];
      if (mc.foot != (pass == 0)) continue;
      ResolveMuscleCollision(mc.muscleIndex, mc.collider.get(), mc.contactsLength);
    }
  brokenBoneImpact_ = 0;
  // Only the strongest hit of the frame counts: impacts of 4, 9 and 6 give 9. Without a crash the
  // result stays 0.
  for (const MuscleCollision& mc : muscleCollisions_)
    brokenBoneImpact_ = std::max(brokenBoneImpact_, ResolveBoneCollision(mc.muscleIndex, mc.magnitude));
  PlayResults& results = Results();
  const float now = static_cast<float>(time().time);
  const scoring::BoneCount count = scoring::CountBones(brokenBoneImpact_, results.bonesBroken, now - lastBrokenBoneTime_);
  if (count.counted) {
    if (count.firstBone) {
      PlaySound(VoiceClip(true), pitchVariance::Mild, Volume());
      Hud().OnLandingMessage(DrawTerm(scoring::CrashTerms()));
    }
    // A counted impact may add no bones, yet it still restarts the timer below.
    if (count.added > 0) {
      results.bonesBroken = AddToBalance(results.bonesBroken, count.added);
      Data& d = Content();
      Data::Level* l = d.GetCurrentLevel();
      // On a pirate level the bones are still added to the results, but the HUD is not told.
      if (!(l && l->isPirateLevel)) Hud().OnBoneBroken(isLocal);
    }
    lastBrokenBoneTime_ = now;
  }
  // Clearing the list last means each stored contact is judged in one frame only.
  muscleCollisions_.clear();
}
