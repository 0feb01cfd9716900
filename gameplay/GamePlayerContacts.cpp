/*
 * Passes physics contacts on to the racer, which queues them for its own end-of-frame judgement.
 * The puppet behaviour also updates a balance tracker each physics step and tells its listeners
 * while the lean exceeds the limit.
 */
#include "gameplay/GamePlayerContacts.h"

#include "engine/physics/Collider.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/GameObject.h"
#include "gameplay/GamePlayer.h"
#include "gameplay/LevelLayers.h"

void BehaviourCollision::ReadFields(const engine::FieldReader& f) {
  engine::PuppetBehaviour::ReadFields(f);
  if (f.Has("groundLayers")) {
    // Cleared first, so layers from the layout replace the default instead of adding to it.
    groundLayers = 0;
    for (int layer : f.Ints("groundLayers")) groundLayers |= engine::LayerBit(layer);
  }
  loseBalanceAngle = f.Float("loseBalanceAngle", loseBalanceAngle);
}

void BehaviourCollision::OnInitiate(engine::Puppet& puppet) { centerOfMass.Initiate(puppet, groundLayers); }

void BehaviourCollision::OnPuppetFixedStep(engine::Puppet& puppet) {
  if (!centerOfMass.initiated()) return;
  centerOfMass.Update();
  if (centerOfMass.angle() > loseBalanceAngle)
    for (const auto& listener : onLoseBalance)
      if (listener) listener(puppet);
}

void BehaviourCollision::OnMuscleCollision(const engine::MuscleCollision& c) {
  if (!enabled() || c.isContinuing) return;
  if (GamePlayer* p = player.get()) p->MuscleCollided(c.muscleIndex, c.collision);
}

void GamePlayerBodyContacts::OnCollisionEnter(const engine::Collision& c) {
  GamePlayer* p = player.get();
  if (!enabled() || !p) return;
  const bool foot = c.thisCollider && c.thisCollider->gameObject()->tag == level_tags::kFoot;
  // The index must say "foot" as well as the flag, because the racer tests the index again when it
  // resolves the contact.
  p->MuscleCollided(foot ? GamePlayer::kPlainBodyFoot : 1, c, foot);
}
