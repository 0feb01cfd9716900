/*
 * Draws one random point on the arc between start marker and landing zone and makes it the pool's
 * sole coin.
 */
#include "gameplay/CoinPlacement.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "gameplay/PickupPool.h"

namespace coin_placement {

engine::Vec3 Position(const engine::GameObject& _start, const engine::Vec3& _zone0, engine::Random& _random) {
  float v = _random.Range(0.0f, 1.0f);
  float t = v > 0.5f ? _random.Range(0.2f, 0.4f) : _random.Range(0.5f, 0.8f);
  engine::Vec3 s = _start.position() + 3.0f * engine::kUp;
  // At t = 0.2 the coin sits a fifth of the way along and about 1.18 m off the straight line.
  return s + std::clamp(t, 0.0f, 1.0f) * (_zone0 - s) + std::sin(t * engine::kPi) * 2.0f * _start.forward();
}

void Place(PickupPool& _pool, const engine::GameObject& _start, const engine::Vec3& _zone0, engine::Random& _random) {
  _pool.Clear();
  _pool.Add(Position(_start, _zone0, _random));
}

}  // namespace coin_placement
