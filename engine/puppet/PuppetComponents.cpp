/*
 * Fills the ComponentRegistry by name, physics first, so that a file naming one of these types can
 * be turned into the matching class.
 */
#include "engine/puppet/PuppetComponents.h"

#include "engine/physics/PhysicsComponents.h"
#include "engine/scene/Templates.h"

namespace engine {

void RegisterPuppetComponents() {
  RegisterPhysicsComponents();
  ComponentRegistry::Register<Puppet>("Puppet");
  ComponentRegistry::Register<PoseAnimator>("PoseAnimator");
  ComponentRegistry::Register<FootIK>("FootIK");
  ComponentRegistry::Register<CharacterRig>("CharacterRig");
  ComponentRegistry::Register<CharacterSkin>("CharacterSkin");
}

}  // namespace engine
