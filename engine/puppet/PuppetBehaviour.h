#pragma once
// Base of the behaviours that listen to a puppet (the game's collision behaviour is one). A
// behaviour registers with its puppet while it is enabled: the `puppet` field, or else the
// first Puppet found on its object, its parents or their children.
#include "engine/puppet/PuppetTypes.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {

class Puppet;

class PuppetBehaviour : public Component {
 public:
  Puppet* puppet() const { return puppet_.get(); }
  // Moves the behaviour to another puppet (or none).
  void SetPuppet(Puppet* puppet);

  // Once, when the puppet has collected its muscles (at once if it already has).
  virtual void OnInitiate(Puppet& puppet) {}
  // Every fixed step of an initiated puppet, after its muscles were driven (before the step).
  virtual void OnPuppetFixedStep(Puppet& puppet) {}
  // A muscle touched something outside the puppet.
  virtual void OnMuscleCollision(const MuscleCollision& collision) {}

  // Layout field "puppet" (path to the object that carries the Puppet).
  void ReadFields(const FieldReader& fields) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Puppet* FindPuppet() const;
  Ref<Puppet> puppet_;
  bool registered_ = false;
};

}  // namespace engine
