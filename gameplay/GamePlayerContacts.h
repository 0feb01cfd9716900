#pragma once
// How a character's contacts reach its racer. GamePlayerContacts is the puppet behaviour that
// hands every new muscle contact to the racer (continuing contacts are not passed on);
// GamePlayerBodyContacts does the same for a plain body without a puppet (a collider tagged
// "Foot" counts as a foot).
#include "engine/puppet/PuppetBehaviour.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

class GamePlayer;

class GamePlayerContacts : public engine::PuppetBehaviour {
 public:
  engine::Ref<GamePlayer> player;
  void OnMuscleCollision(const engine::MuscleCollision& collision) override;
};

class GamePlayerBodyContacts : public engine::Component {
 public:
  engine::Ref<GamePlayer> player;
  void OnCollisionEnter(const engine::Collision& collision) override;
};
