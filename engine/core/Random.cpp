/*
 * Turns one generator's output into ranged numbers; an empty range returns lo without advancing
 * the generator.
 */
#include "engine/core/Random.h"

namespace engine {

int Random::Range(int lo, int hiExclusive) {
  if (hiExclusive <= lo) return lo;
  // This distribution includes both ends, so Range(0, 3) yields 0, 1 or 2.
  std::uniform_int_distribution<int> d(lo, hiExclusive - 1);
  return d(gen_);
}

float Random::Range(float lo, float hi) {
  if (hi <= lo) return lo;
  std::uniform_real_distribution<float> d(lo, hi);
  return d(gen_);
}

uint64_t Random::EntropySeed() {
  std::random_device device;
  return (static_cast<uint64_t>(device()) << 32) ^ static_cast<uint64_t>(device());
}

Random& Random::Global() {
  static Random global;
  return global;
}

}  // namespace engine
