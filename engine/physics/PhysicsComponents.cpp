/*
 * Binds the names used in scene and template files to component types. It has to run before
 * anything is looked up by these names, and each string must keep matching the files that use it.
 */
#include "engine/physics/PhysicsComponents.h"

#include "engine/scene/Templates.h"

namespace engine {

void RegisterPhysicsComponents() {
  ComponentRegistry::Register<Rigidbody>("Rigidbody");
  ComponentRegistry::Register<BoxCollider>("BoxCollider");
  ComponentRegistry::Register<SphereCollider>("SphereCollider");
  ComponentRegistry::Register<CapsuleCollider>("CapsuleCollider");
  ComponentRegistry::Register<MeshCollider>("MeshCollider");
  ComponentRegistry::Register<HingeJoint>("HingeJoint");
  ComponentRegistry::Register<CharacterJoint>("CharacterJoint");
  ComponentRegistry::Register<ConfigurableJoint>("ConfigurableJoint");
}

}  // namespace engine
