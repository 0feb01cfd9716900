#include "gameplay/GamePlayerContacts.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "gameplay/GamePlayer.h"
#include "gameplay/LevelLayers.h"

void GamePlayerContacts::OnMuscleCollision(const engine::MuscleCollision& c) {
  if (!enabled() || c.isContinuing) return;
  if (GamePlayer* p = player.get()) p->MuscleCollided(c.muscleIndex, c.collision);
}

void GamePlayerBodyContacts::OnCollisionEnter(const engine::Collision& c) {
  GamePlayer* p = player.get();
  if (!enabled() || !p) return;
  const bool foot = c.thisCollider && c.thisCollider->gameObject()->tag == level_tags::kFoot;
  p->MuscleCollided(foot ? GamePlayer::kPlainBodyFoot : 1, c, foot);
}
