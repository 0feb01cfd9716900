/*
 * Simulates particles on the CPU. Update picks the scaled or unscaled clock and Simulate moves,
 * ages and removes particles before emitting new ones at the set rate. Play restarts the emission
 * clock and fires the burst, while Stop ends emission and lets living particles finish unless told
 * to clear them. Colour and size are worked out from a particle's life on request, not stored.
 */
#include "engine/ui/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Scene.h"
#include "engine/time/Time.h"

namespace engine {

void ParticleEmitter::Awake() {
  // Seeded before Play, since the burst already draws random angles and speeds.
  random_.Seed(seed);
  if (playOnAwake) Play();
}

void ParticleEmitter::Play() {
  emitting_ = true;
  emitTime_ = 0.0f;
  // Drops the fraction owed from an earlier run. Living particles stay and still count towards
  // maxParticles.
  carry_ = 0.0f;
  Emit(burst);
}

void ParticleEmitter::Stop(bool clear) {
  emitting_ = false;
  if (clear) particles_.clear();
}

void ParticleEmitter::Emit(int count) {
  // Particles beyond the cap are dropped, not owed for later.
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
    Particle p;
    // The spread is the full width of the cone: direction 90 with spread 40 gives 70 to 110
    // degrees.
    float angle = (direction + random_.Range(-0.5f, 0.5f) * spread) * kDeg2Rad;
    float speed = random_.Range(std::min(speedMin, speedMax), std::max(speedMin, speedMax));
    p.velocity = Vec2(std::cos(angle), std::sin(angle)) * speed;
    p.lifetime = lifetime;
    particles_.push_back(p);
  }
}

Vec4 ParticleEmitter::ColorOf(const Particle& p) const {
  float t = std::clamp(p.life(), 0.0f, 1.0f);
  // The blend is multiplied by the element's tint, alpha included: fading from 1 to 0, at half
  // life under a tint alpha of 0.5, gives 0.25.
  return (startColor + (endColor - startColor) * t) * color;
}

float ParticleEmitter::SizeOf(const Particle& p) const {
  float t = std::clamp(p.life(), 0.0f, 1.0f);
  return startSize + (endSize - startSize) * t;
}

void ParticleEmitter::Simulate(float dt) {
  if (dt <= 0.0f) return;
  for (auto& p : particles_) {
    p.age += dt;
    // Velocity changes first and the move uses the new value: from rest with gravity -100 and dt
    // 0.1, velocity becomes -10 and the particle moves -1.
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
  }
  // Removed before emitting, so the freed places under the cap can be filled in this same step.
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
                   particles_.end());
  if (!emitting_) return;
  float emitFor = dt;
  if (!loop) {
    // A step that runs past the end emits only for the time left: duration 1, emitTime_ 0.9 and dt
    // 0.5 give 0.1 seconds.
    emitFor = std::min(dt, std::max(0.0f, duration - emitTime_));
  }
  emitTime_ += dt;
  // Keeps the fraction between steps so that low rates still emit: rate 10 over 0.25 s gives 2.5,
  // so 2 now and, with 0.5 carried, 3 next time.
  carry_ += rate * emitFor;
  int n = static_cast<int>(carry_);
  carry_ -= static_cast<float>(n);
  Emit(n);
  if (!loop && emitTime_ >= duration) emitting_ = false;
}

void ParticleEmitter::Update() {
  const Time& t = time();
  Simulate(unscaledTime ? t.unscaledDeltaTime : t.deltaTime);
}

void ParticleEmitter::ReadFields(const FieldReader& f) {
  Graphic::ReadFields(f);
  sprite = f.String("sprite", sprite);
  rate = f.Float("rate", rate);
  burst = f.Int("burst", burst);
  duration = f.Float("duration", duration);
  loop = f.Bool("loop", loop);
  playOnAwake = f.Bool("playOnAwake", playOnAwake);
  unscaledTime = f.Bool("unscaledTime", unscaledTime);
  lifetime = f.Float("lifetime", lifetime);
  speedMin = f.Float("speedMin", speedMin);
  speedMax = f.Float("speedMax", speedMax);
  direction = f.Float("direction", direction);
  spread = f.Float("spread", spread);
  if (f.Has("gravity")) {
    auto g = f.Floats("gravity");
    if (g.size() != 2) f.Fail("gravity", "expected [x, y]");
    gravity = Vec2(g[0], g[1]);
  }
  startColor = f.Color("startColor", startColor);
  endColor = f.Color("endColor", endColor);
  startSize = f.Float("startSize", startSize);
  endSize = f.Float("endSize", endSize);
  maxParticles = f.Int("maxParticles", maxParticles);
  seed = static_cast<uint64_t>(f.Int("seed", static_cast<int>(seed)));
}

}  // namespace engine
