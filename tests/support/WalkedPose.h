#pragma once
// An object's world pose walked up its parents from the local fields on every call, to hold the
// transform's cached pose against: the two must agree bit for bit.
#include <cstring>
#include <string>

#include "engine/scene/GameObject.h"

namespace zdtest {

struct WalkedPose {
  engine::Vec3 position{0};
  engine::Quat rotation{1, 0, 0, 0};
  engine::Vec3 scale{1};
};

inline WalkedPose WalkPose(const engine::GameObject& o) {
  if (!o.parent()) return {o.localPosition(), o.localRotation(), o.localScale()};
  const WalkedPose p = WalkPose(*o.parent());
  return {p.position + p.rotation * (p.scale * o.localPosition()), p.rotation * o.localRotation(),
          p.scale * o.localScale()};
}

template <typename T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Empty when the object's cached pose is the walked one bit for bit, else what differs.
inline std::string CachedPoseFault(const engine::GameObject& o) {
  const WalkedPose w = WalkPose(o);
  std::string out;
  auto vec = [](const engine::Vec3& v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
  };
  if (!SameBits(o.position(), w.position)) out += " position " + vec(o.position()) + " walked " + vec(w.position);
  if (!SameBits(o.rotation(), w.rotation)) out += " rotation differs";
  if (!SameBits(o.lossyScale(), w.scale)) out += " scale " + vec(o.lossyScale()) + " walked " + vec(w.scale);
  return out.empty() ? out : o.Path() + ":" + out;
}

}  // namespace zdtest
