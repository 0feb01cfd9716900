#pragma once
// Every physics component, and their registration for scene and template files.
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

// Registers "Rigidbody", "BoxCollider", "SphereCollider", "CapsuleCollider", "MeshCollider",
// "HingeJoint", "CharacterJoint" and "ConfigurableJoint" with the ComponentRegistry.
void RegisterPhysicsComponents();

}  // namespace engine
