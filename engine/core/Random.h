#pragma once
// A seeded random source. The game draws from Random::Global(), seeded once at start-up from the
// system's entropy unless `--seed` or a test fixes it;
// code that needs its own stream makes its own Random.
#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  explicit Random(uint64_t seed = 0x5eed) : gen_(seed) {}

  void Seed(uint64_t seed) { gen_.seed(seed); }
  // Uniform int in [lo, hiExclusive); returns lo when the range is empty.
  int Range(int lo, int hiExclusive);
  // Uniform float in [lo, hi].
  float Range(float lo, float hi);
  // Uniform float in [0, 1].
  float Value() { return Range(0.0f, 1.0f); }
  uint64_t Next() { return gen_(); }

  static Random& Global();
  // A seed from the system's entropy (a new one each call), for a run that is not to repeat.
  static uint64_t EntropySeed();

 private:
  std::mt19937_64 gen_;
};

}  // namespace engine
