/*
 * Turns linear progress into eased progress by one formula per curve, and curve names into enum
 * values. Nothing is stored between calls. Several curves treat an end point separately, because
 * their formula only comes close to the exact 0 or 1 there.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {
constexpr float kPiF = 3.14159265358979f;
}

// Does not clamp, so t must already lie in [0, 1]. Each later arc is shifted to its own lowest
// point and raised: at t = 1.5 / 2.75 the second arc gives 0.75. Neighbouring arcs meet at 1.
float BounceOut(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

float Evaluate(Ease ease, float t, const EaseParams& p) {
  t = std::clamp(t, 0.0f, 1.0f);
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return 1.0f - (1.0f - t) * (1.0f - t);
    case Ease::InOutQuad:
      // Both halves give 0.5 at t = 0.5, so the curve has no jump.
      return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) / 2.0f;
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic: {
      float u = 1.0f - t;
      return 1.0f - u * u * u;
    }
    case Ease::InOutCubic:
      return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) / 2.0f;
    case Ease::InSine:
      return t >= 1.0f ? 1.0f : 1.0f - std::cos(t * kPiF / 2.0f);
    case Ease::OutSine:
      return t >= 1.0f ? 1.0f : std::sin(t * kPiF / 2.0f);
    case Ease::InOutSine:
      return t >= 1.0f ? 1.0f : -(std::cos(kPiF * t) - 1.0f) / 2.0f;
    case Ease::InExpo:
      // The power alone would give 2^-10, about 0.001, at t = 0.
      return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * t - 10.0f);
    case Ease::OutExpo:
      return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InBack: {
      float s = p.overshoot;
      // The subtracted term pulls the curve below 0 first, to about -0.1 near t = 0.42 with the
      // default overshoot.
      return (s + 1.0f) * t * t * t - s * t * t;
    }
    case Ease::OutBack: {
      float s = p.overshoot;
      float u = t - 1.0f;
      return u * u * ((s + 1.0f) * u + s) + 1.0f;
    }
    case Ease::OutBounce:
      return BounceOut(t);
    case Ease::OutElastic: {
      if (t <= 0.0f) return 0.0f;
      if (t >= 1.0f) return 1.0f;
      // A period of zero or less cannot divide the phase below, so the default is used.
      float period = p.period > 0.0f ? p.period : 0.3f;
      float a = std::max(1.0f, p.amplitude);
      // Starts the sine at -1/a, which makes the curve begin at 0. With a = 1 and period 0.3 the
      // shift is 0.075. Keeping a at 1 or more keeps asin in its domain.
      float shift = period / (2.0f * kPiF) * std::asin(1.0f / a);
      return a * std::pow(2.0f, -10.0f * t) * std::sin((t - shift) * 2.0f * kPiF / period) + 1.0f;
    }
  }
  return t;
}

bool ParseEase(const char* name, Ease& out) {
  static const struct {
    const char* name;
    Ease ease;
  } kNames[] = {
      {"Linear", Ease::Linear},         {"InQuad", Ease::InQuad},       {"OutQuad", Ease::OutQuad},
      {"InOutQuad", Ease::InOutQuad},   {"InCubic", Ease::InCubic},     {"OutCubic", Ease::OutCubic},
      {"InOutCubic", Ease::InOutCubic}, {"InSine", Ease::InSine},       {"OutSine", Ease::OutSine},
      {"InOutSine", Ease::InOutSine},   {"InExpo", Ease::InExpo},       {"OutExpo", Ease::OutExpo},
      {"InBack", Ease::InBack},         {"OutBack", Ease::OutBack},     {"OutBounce", Ease::OutBounce},
      {"OutElastic", Ease::OutElastic},
  };
  // The match is exact and case-sensitive, and out keeps its value when nothing matches.
  for (const auto& n : kNames)
    if (std::strcmp(n.name, name) == 0) {
      out = n.ease;
      return true;
    }
  return false;
}

}  // namespace engine
