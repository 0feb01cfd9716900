#pragma once
// Sits on each muscle's object and hands its contacts to the puppet (added by the puppet).
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {

class Puppet;

class MuscleContactRelay : public Component {
 public:
  MuscleContactRelay() = default;
  MuscleContactRelay(Puppet* puppet, int muscleIndex);
  int muscleIndex() const { return index_; }
  void OnCollisionEnter(const Collision& collision) override;

 private:
  Ref<Puppet> puppet_;
  int index_ = -1;
};

}  // namespace engine
