#pragma once
// Value types shared by the physics components and the world: force modes, body constraints,
// materials, contacts, collisions and query hits.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Collider;
class Rigidbody;
class GameObject;

// How AddForce and AddTorque change a body's motion over one fixed step dt:
//   Force           v += F * dt / m          (w += I^-1 * T * dt)
//   Acceleration    v += a * dt              (w += a * dt), whatever the mass and inertia
//   Impulse         v += J / m               (w += I^-1 * J)
//   VelocityChange  v += dv                  (w += dw)
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Every continuous mode uses Bullet's swept-sphere continuous collision.
enum class CollisionDetectionMode { Discrete, Continuous, ContinuousDynamic, ContinuousSpeculative };

// Kept for layouts that set it; poses are written once per fixed step either way.
enum class RigidbodyInterpolation { None, Interpolate, Extrapolate };

// Freezes world axes of a body's motion; combine with |.
enum RigidbodyConstraints : uint32_t {
  ConstraintsNone = 0,
  FreezePositionX = 1u << 1,
  FreezePositionY = 1u << 2,
  FreezePositionZ = 1u << 3,
  FreezeRotationX = 1u << 4,
  FreezeRotationY = 1u << 5,
  FreezeRotationZ = 1u << 6,
  FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
  FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
  FreezeAll = FreezePosition | FreezeRotation,
};
inline RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return RigidbodyConstraints(uint32_t(a) | uint32_t(b));
}

// Whether a query sees trigger colliders.
enum class QueryTriggers { Ignore, Collide };

// Layer masks: bit n stands for layer n (0..31).
inline constexpr uint32_t kAllLayers = 0xffffffffu;
inline constexpr uint32_t LayerBit(int layer) { return layer >= 0 && layer < 32 ? 1u << layer : 0u; }

// Surface of one collider. Pairs combine by the average of both sides.
struct PhysicMaterial {
  float friction = 0.6f;
  float bounciness = 0.0f;
};

struct ContactPoint {
  Vec3 point{0};
  Vec3 normal{0};         ///< points from the other collider towards this one
  float separation = 0;   ///< negative when the shapes overlap
};

// What a component's OnCollisionEnter receives: the other side of the contact.
struct Collision {
  Collider* collider = nullptr;    ///< the other collider
  Rigidbody* rigidbody = nullptr;  ///< the other collider's body, none for a static collider
  GameObject* gameObject = nullptr;
  Collider* thisCollider = nullptr;
  std::vector<ContactPoint> contacts;
  int contactCount = 0;
  Vec3 relativeVelocity{0};  ///< other body's velocity minus this one's, before the step's solver
};

struct RaycastHit {
  Vec3 point{0};
  Vec3 normal{0};
  float distance = 0;
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;
};

}  // namespace engine
