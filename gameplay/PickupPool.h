#pragma once
// The play's coins: a fixed pool of Pickup objects, placed on the line of a jump and cleared
// between jumps.
#include <array>

#include "engine/core/Math.h"

class Pickup;

struct PickupPool {
  static constexpr int kCount = 10;
  std::array<Pickup*, kCount> items{};

  // Places the first free coin at `_pos` (none free: nothing placed).
  void Add(const engine::Vec3& _pos);
  // Takes every coin off the level.
  void Clear();
};
