#pragma once
// What the gameplay camera needs of the racer it films: where its character is, the box its body
// fills, where the hips are (the ragdoll's pelvis, so after a crash the camera follows the body
// itself), and the racer's `jumped` and `collided` flags. The racer's own module supplies the
// reader (CameraSubjectReader); without one the camera finds no character and holds still.
#include <functional>

#include "engine/core/Math.h"
#include "gameplay/CharacterBounds.h"

namespace engine {
class GameObject;
}

struct CameraSubject {
  bool hasCharacter = false;
  engine::Vec3 position{0, 0, 0};  ///< the character's position
  engine::Vec3 up{0, 1, 0};        ///< the character's up axis
  engine::Vec3 hips{0, 0, 0};      ///< the ragdoll's pelvis (the hips without a ragdoll)
  WorldBox body;                   ///< the box the character's drawn pieces fill
  bool jumped = false;
  bool collided = false;
};

// Fills `out` from the racer object `target`; false when it has no character.
using CameraSubjectReader = std::function<bool(const engine::GameObject& target, CameraSubject& out)>;
