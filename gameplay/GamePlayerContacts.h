#pragma once
// How a character's contacts reach its racer. BehaviourCollision is the puppet behaviour that
// hands every new muscle contact to the racer (continuing contacts are not passed on) and keeps
// an eye on the body's balance; GamePlayerBodyContacts does the same for a plain body without a
// puppet (a collider tagged "Foot" counts as a foot).
//
// Layout block (on the character's behaviours object):
//   {"type": "BehaviourCollision", "groundLayers": [8], "loseBalanceAngle": 60}
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/puppet/CenterOfMassTracker.h"
#include "engine/puppet/PuppetBehaviour.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

class GamePlayer;

class BehaviourCollision : public engine::PuppetBehaviour {
 public:
  engine::CenterOfMassTracker centerOfMass;  ///< the body's balance
  uint32_t groundLayers = 0;                 ///< layers the tracker counts as ground
  // Raised every physics step in which the body leans past loseBalanceAngle.
  std::vector<std::function<void(engine::Puppet& puppet)>> onLoseBalance;
  float loseBalanceAngle = 60.0f;  ///< degrees
  engine::Ref<GamePlayer> player;

  void ReadFields(const engine::FieldReader& fields) override;
  void OnInitiate(engine::Puppet& puppet) override;
  void OnPuppetFixedStep(engine::Puppet& puppet) override;
  void OnMuscleCollision(const engine::MuscleCollision& collision) override;
};

class GamePlayerBodyContacts : public engine::Component {
 public:
  engine::Ref<GamePlayer> player;
  void OnCollisionEnter(const engine::Collision& collision) override;
};
