#pragma once
// Conversions between the engine's glm types and Bullet's, and world poses in one value.
#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"

namespace engine::physics_detail {

// Marks Bullet objects made by this layer (user index 2): user index 1 is a collider's own
// object, 2 a rigid body.
inline constexpr int kOwnerMagic = 0x5A445048;
inline constexpr int kColliderObject = 1;
inline constexpr int kBodyObject = 2;

inline btVector3 ToBt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 ToVec3(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quat ToQuat(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform MakeTransform(const Vec3& p, const Quat& q) { return btTransform(ToBt(q), ToBt(p)); }

inline bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool Finite(const Quat& q) { return std::isfinite(q.w) && Finite(Vec3(q.x, q.y, q.z)); }

struct Pose {
  Vec3 position{0};
  Quat rotation{1, 0, 0, 0};
  Vec3 scale{1};
  bool operator==(const Pose& o) const {
    return position == o.position && rotation == o.rotation && scale == o.scale;
  }
};

// The object's world pose, as its transform caches it.
inline Pose WorldPose(const GameObject& go) { return Pose{go.position(), go.rotation(), go.lossyScale()}; }

// Puts the object at a world position and rotation, as SetPosition then SetRotation do, given its
// parent's world pose already taken; returns the object's new world pose (the one its transform
// will cache).
inline Pose PlaceInParent(GameObject& go, const Vec3& position, const Quat& rotation, const Pose* parent) {
  if (!parent) {
    go.SetLocalPosition(position);
    go.SetLocalRotation(rotation);
    return Pose{go.localPosition(), go.localRotation(), go.localScale()};
  }
  Vec3 v = glm::inverse(parent->rotation) * (position - parent->position);
  for (int i = 0; i < 3; ++i) v[i] = std::fabs(parent->scale[i]) > 1e-9f ? v[i] / parent->scale[i] : 0.0f;
  go.SetLocalPosition(v);
  go.SetLocalRotation(glm::normalize(glm::inverse(parent->rotation) * rotation));
  return Pose{parent->position + parent->rotation * (parent->scale * go.localPosition()), parent->rotation * go.localRotation(),
              parent->scale * go.localScale()};
}

// `child` expressed in the rotation-and-translation frame of `frame`; the scale stays world scale.
inline Pose RelativePose(const Pose& frame, const Pose& child) {
  Quat inv = glm::inverse(frame.rotation);
  return Pose{inv * (child.position - frame.position), inv * child.rotation, child.scale};
}

}  // namespace engine::physics_detail
