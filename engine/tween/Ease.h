#pragma once
// Easing curves: progress t in [0, 1] to eased progress (which may leave [0, 1] for back and
// elastic curves). Every curve gives 0 at t = 0 and 1 at t = 1.
namespace engine {

enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InSine,
  OutSine,
  InOutSine,
  InExpo,
  OutExpo,
  InBack,
  OutBack,
  OutBounce,
  OutElastic,
};

struct EaseParams {
  float overshoot = 1.70158f;  ///< back curves: how far past the end they swing
  float amplitude = 1.0f;      ///< elastic: swing size (values below 1 act as 1)
  float period = 0.3f;         ///< elastic: period of the swing, as a fraction of the duration
};

// The eased progress for t (t is clamped to [0, 1]).
float Evaluate(Ease ease, float t, const EaseParams& params = {});

// The bounce-out curve on its own (four parabolic arcs).
float BounceOut(float t);

// Name of a curve as written in layout files ("OutCubic"); false when unknown.
bool ParseEase(const char* name, Ease& out);

}  // namespace engine
