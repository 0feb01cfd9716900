#pragma once
// Where the coin of a jump goes: on an arc from 3 m above the start marker towards landing zone 0,
// either early (20 to 40 % of the way) or late (50 to 80 %), pushed up to 2 m sideways along the
// start marker's forward axis at the middle of the way.
#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Random;
}  // namespace engine
struct PickupPool;

namespace coin_placement {

// The coin's position for a start marker and a zone-0 position.
engine::Vec3 Position(const engine::GameObject& _start, const engine::Vec3& _zone0, engine::Random& _random);
// Clears the play's coin pool and places one coin at Position.
void Place(PickupPool& _pool, const engine::GameObject& _start, const engine::Vec3& _zone0, engine::Random& _random);

}  // namespace coin_placement
