#pragma once
// Simple CPU particles in the element's local space (canvas units): a steady rate and bursts,
// a lifetime, a speed range along a direction with a spread, gravity, and colour and size from
// birth to death. Particles follow the element as it moves.
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/ui/Graphic.h"

namespace engine {

struct Particle {
  Vec2 position{0, 0};
  Vec2 velocity{0, 0};
  float age = 0.0f;
  float lifetime = 1.0f;
  float life() const { return lifetime > 0 ? age / lifetime : 1.0f; }  ///< 0 at birth, 1 at death
};

class ParticleEmitter : public Graphic {
 public:
  ZD_UI_CLONEABLE(ParticleEmitter)
  ParticleEmitter() { raycastTarget = false; }

  std::string sprite;
  float rate = 10.0f;        ///< particles per second while emitting
  int burst = 0;             ///< particles at each Play
  float duration = 1.0f;     ///< s of emission per Play (for ever while `loop`)
  bool loop = false;
  bool playOnAwake = false;
  bool unscaledTime = false;
  float lifetime = 1.0f;                  ///< s
  float speedMin = 100.0f, speedMax = 200.0f;  ///< canvas units per s
  float direction = 90.0f;                ///< degrees, 90 is up
  float spread = 360.0f;                  ///< degrees, full width of the cone
  Vec2 gravity{0, 0};                     ///< canvas units per s^2
  Vec4 startColor{1, 1, 1, 1}, endColor{1, 1, 1, 0};
  float startSize = 20.0f, endSize = 20.0f;  ///< canvas units
  int maxParticles = 200;
  uint64_t seed = 1;

  void Play();
  void Stop(bool clear = false);  ///< stops emitting; live particles finish unless cleared
  void Clear() { particles_.clear(); }
  void Emit(int count);
  bool IsPlaying() const { return emitting_; }
  bool IsAlive() const { return emitting_ || !particles_.empty(); }
  const std::vector<Particle>& particles() const { return particles_; }
  Vec4 ColorOf(const Particle& p) const;
  float SizeOf(const Particle& p) const;
  // Advances the particles by dt seconds (Update passes the frame's time).
  void Simulate(float dt);

  void Awake() override;
  void Update() override;
  void ReadFields(const FieldReader& f) override;

 private:
  std::vector<Particle> particles_;
  bool emitting_ = false;
  float emitTime_ = 0.0f;
  float carry_ = 0.0f;
  Random random_{1};
};

}  // namespace engine
