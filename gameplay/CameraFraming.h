#pragma once
// Where the gameplay cameras stand, free of scene objects: the framings of the two camera styles
// (flight and after a landing), the preview framing, the follow speed and the shake. The camera
// components apply them each frame; tests check them by table.
//
// q is the jump's reference orientation; f, u and r are q applied to world forward, up and right,
// and (P, Y) are q's x and y Euler angles in degrees. Every framing turns the camera to
// E(P + pitch, Y - 55) and stands it at an offset along f, u and r.
#include "content/Enums.h"
#include "engine/core/Math.h"

namespace engine {
class Random;
}

namespace camera {

using engine::Quat;
using engine::Vec2;
using engine::Vec3;

// Screens taller than this (height / width) bring the flight and preview framings one unit in.
inline constexpr float kTallScreenRatio = 1.8f;
inline constexpr float kSideYaw = -55.0f;  ///< degrees, every framing looks this far off the heading

struct Pose {
  Quat rotation{1, 0, 0, 0};
  Vec3 position{0, 0, 0};
  Vec3 forward() const { return rotation * Vec3(0, 0, 1); }
};

// The offset of one framing: extra pitch, and the steps along f, u and r.
struct Offset {
  float pitch;  ///< degrees added to P
  float f, u, r;
};
// Flight framing (about the character's position + its up axis) and hips framing, per style.
Offset FlightOffset(cameraStyle style);
Offset HipsOffset(cameraStyle style);
inline constexpr Offset kPreviewOffset{40.0f, -1.0f, 2.0f, 2.0f};

// The rotation E(P + pitch, Y - 55) for the reference orientation q.
Quat FramingRotation(const Quat& q, float pitch);
// The pose of an offset about `centre`; on a tall screen (`tallScreen`) it steps one unit along
// the new forward axis.
Pose Frame(const Quat& q, const Offset& o, const Vec3& centre, bool tallScreen);

bool IsTallScreen(float aspectRatio);
// Height / width of a screen of that many pixels (1 for a degenerate size).
float AspectRatio(int width, int height);

// Flight: about the character's position + its up axis, tall screens one unit closer.
Pose FlightFraming(cameraStyle style, const Quat& q, const Vec3& characterPosition, const Vec3& characterUp,
                   float aspectRatio);
// After a landing or crash: about the hips, never adjusted for tall screens.
Pose HipsFraming(cameraStyle style, const Quat& q, const Vec3& hips);
// The preview camera: about the target's position + its up axis, unsmoothed.
Pose PreviewFraming(const Quat& q, const Vec3& targetPosition, const Vec3& targetUp, float aspectRatio);
// The preview camera on a body (a ragdoll's pelvis): the preview offset about the body itself.
Pose BodyPreviewFraming(const Quat& q, const Vec3& body, float aspectRatio);

// The line of sight: a sphere of kSightRadius (wider than the near plane's corners) swept from the
// point the camera films towards where it would stand; the camera stands kSightMargin short of
// the first piece of level geometry the sphere meets.
inline constexpr float kSightRadius = 0.4f;  ///< m
inline constexpr float kSightMargin = 0.1f;  ///< m
// A place counts as clear of geometry when a sphere this wide there touches none.
inline constexpr float kClearRadius = kSightRadius - kSightMargin;  ///< m
// Where the camera stands on the line from `look` to `wanted` when the sweep met geometry after
// its centre travelled `hitDistance`: pulled in by the margin, never past `look`.
Vec3 PulledIn(const Vec3& look, const Vec3& wanted, float hitDistance);

// The swing over what hides the body: while its line of sight would be cut to under
// kBlockedShare of its length, the camera turns up about the body to the lowest clear lift (found
// in kLiftSearchStep steps), no closer than kMaxLiftGap to straight above; it comes down again
// at kLiftSpeed while the lower view is clear.
inline constexpr float kLiftSpeed = 60.0f;      ///< degrees/s
inline constexpr float kLiftSearchStep = 5.0f;  ///< degrees
inline constexpr float kBlockedShare = 0.9f;
inline constexpr float kMaxLiftGap = 10.0f;  ///< degrees
// The turn that swings `offset` (from the body to the camera) `degrees` up towards world up, about
// the horizontal axis square to it; `offset` turned by it.
Quat LiftTurn(const Vec3& offset, float degrees);
inline Vec3 Lifted(const Vec3& offset, float degrees) { return LiftTurn(offset, degrees) * offset; }

// What the camera's lens takes in: tan of half the vertical field of view and width / height.
struct Lens {
  float tanHalfFov = 0.7f;
  float aspect = 0.5625f;
};
// The body stays this share of the half view in from the sides and the bottom...
inline constexpr float kFrameMargin = 0.1f;
// ...below the HUD's top strip (pause, score, level and the bonus that pops up under them), this
// share of the view's height...
inline constexpr float kHudStrip = 0.22f;
// ...and this far in front of the camera (m).
inline constexpr float kFrameNearest = 0.6f;
// How far the camera at `pose` steps back along its forward axis so that each of the `count`
// points lies inside the view, kFrameMargin in from its edges, under the HUD strip and
// kFrameNearest in front; 0 when they all do already.
float StepBackToFrame(const Pose& pose, const Lens& lens, const Vec3* points, int count);
// `rotation` turned by the shortest turn that brings its forward axis onto `direction` (unchanged for
// a direction of zero length).
Quat TurnedTowards(const Quat& rotation, const Vec3& direction);
// How far in front of the camera at `pose` (along its forward axis) the nearest of the `count`
// points lies; negative when one is behind it.
float NearestDepth(const Pose& pose, const Vec3* points, int count);

// Fraction of the way to the flight framing covered this frame: 1 on a snap, else dt x 3 once
// launched or dt x 10 before, clamped to 0..1.
float FollowFraction(bool snap, bool jumped, float dt);
// Fraction towards the hips framing: dt x 3, clamped to 0..1.
float HipsFollowFraction(float dt);

// The jump's reference orientation for the gameplay camera: the racer's rotation, turned 180
// degrees about world up (a local yaw) for a back flip (activeTrick 1).
Quat ReferenceRotation(const Quat& racerRotation, int activeTrick);

// A shake that swings in x and y with a frequency that rises to four times its start and an
// amplitude that falls to zero. Its duration also counts down every frame (CountDown), so a shake
// ends when its timer meets the shrinking duration: after about half the asked time.
struct Shake {
  bool isShaking = false;
  float shakeTimer = 0;     ///< s since the shake began
  float shakeDuration = 0;  ///< s, counted down every frame
  Vec3 shakeOffset{0, 0, 0};
  Vec2 m_shakeStartDir{0, 0};
  float m_shakeFrequency = 0;  ///< starting angular frequency, rad/s
  float m_shakeBounds = 0;     ///< starting amplitude, m

  // Starts (or restarts) a shake: start direction (v x 0.1, -w), v from [0, 1), w from [0.9, 1.1].
  void Start(float frequency, float bounds, float duration, engine::Random& random);
  // Frame step 1: the duration shrinks by dt while above 0, else it is held at 0.
  void CountDown(float dt);
  // Frame step 6: advances the timer and returns the offset of this frame (zero when none runs).
  Vec3 Advance(float dt);
};

}  // namespace camera
