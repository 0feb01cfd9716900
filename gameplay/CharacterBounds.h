#pragma once
// Where a spawned character is, as the cameras need it: the box its drawn pieces fill in the
// world, and the ragdoll's pelvis (the simulated root muscle, which after a crash is where the
// body really is, wherever the animated model or the launch point stayed).
#include "engine/core/Math.h"

namespace engine {
class GameObject;
}
struct GamePlayerCharacter;

struct WorldBox {
  engine::Vec3 min{0, 0, 0};
  engine::Vec3 max{0, 0, 0};
  bool empty = true;

  void Add(const engine::Vec3& p);
  engine::Vec3 centre() const { return 0.5f * (min + max); }
  // The eight corners (all `min` for an empty box).
  void Corners(engine::Vec3 (&out)[8]) const;
};

// The world box around every mesh drawn under `root` (enabled renderers on active objects).
WorldBox DrawnBounds(const engine::GameObject& root);

// The ragdoll's root muscle (its pelvis); the hips (or the root body) without a puppet.
engine::GameObject& RagdollPelvis(const GamePlayerCharacter& character);
