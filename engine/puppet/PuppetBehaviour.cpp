/*
 * Keeps a behaviour listed with one puppet while it is enabled. The registered_ flag pairs each
 * add with one remove, whether the change comes from enabling, disabling or SetPuppet.
 */
#include "engine/puppet/PuppetBehaviour.h"

#include "engine/puppet/Puppet.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/GameObject.h"

namespace engine {

void PuppetBehaviour::ReadFields(const FieldReader& f) {
  if (f.Has("puppet")) puppet_.Reset(f.ComponentRef<Puppet>("puppet"));
}

Puppet* PuppetBehaviour::FindPuppet() const {
  for (const GameObject* o = gameObject(); o; o = o->parent())
    if (auto* p = o->GetComponentInChildren<Puppet>(true)) return p;
  return nullptr;
}

void PuppetBehaviour::SetPuppet(Puppet* p) {
  if (registered_ && puppet_) puppet_->RemoveBehaviour(this);
  registered_ = false;
  puppet_.Reset(p);
  if (p && IsActiveAndEnabled()) {
    // Set before AddBehaviour, which may call OnInitiate at once: code running there already finds
    // the behaviour marked as registered.
    registered_ = true;
    p->AddBehaviour(this);
  }
}

void PuppetBehaviour::OnEnable() {
  if (!puppet_) puppet_.Reset(FindPuppet());
  if (puppet_ && !registered_) {
    registered_ = true;
    puppet_->AddBehaviour(this);
  }
}

void PuppetBehaviour::OnDisable() {
  if (registered_ && puppet_) puppet_->RemoveBehaviour(this);
  registered_ = false;
}

}  // namespace engine
