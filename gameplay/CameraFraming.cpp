/*
 * Holds the arithmetic of the cameras: framing poses, corrections that keep a body visible, follow
 * speeds and the shake. A framing picks an offset for the style and lets Frame turn it into a pose
 * around a centre point. CameraAbove then smooths towards that pose, steps back, lifts or pulls
 * in, and turns to the body. Apart from Shake, which carries its timer and offset between frames,
 * the functions keep no state.
 */
#include "gameplay/CameraFraming.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/Random.h"

namespace camera {

Offset FlightOffset(cameraStyle style) {
  if (style == cameraStyle::Low) return Offset{15.0f, -1.2f, 1.0f, 3.2f};
  return Offset{40.0f, -1.0f, 2.0f, 3.0f};
}

Offset HipsOffset(cameraStyle style) {
  if (style == cameraStyle::Low) return Offset{15.0f, -1.3f, 1.5f, 3.3f};
  return Offset{40.0f, -2.0f, 3.0f, 3.0f};
}

Quat FramingRotation(const Quat& q, float pitch) {
  Vec3 e = engine::ToEulerDegrees(q);
  // Roll is set to zero, so the horizon stays level however the reference is banked.
  return engine::EulerDegrees(e.x + pitch, e.y + kSideYaw, 0.0f);
}

Pose Frame(const Quat& q, const Offset& o, const Vec3& centre, bool tallScreen) {
  const Vec3 f = q * engine::kForward, u = q * engine::kUp, r = q * engine::kRight;
  Pose p;
  p.rotation = FramingRotation(q, o.pitch);
  // The offset runs along the reference's axes, while the tall-screen step below follows the
  // camera's own view axis and so needs the rotation set first.
  p.position = centre + o.f * f + o.u * u + o.r * r;
  if (tallScreen) p.position -= p.forward();
  return p;
}

bool IsTallScreen(float aspectRatio) { return aspectRatio > kTallScreenRatio; }

float AspectRatio(int width, int height) {
  if (width <= 0 || height <= 0) return 1.0f;
  return static_cast<float>(height) / static_cast<float>(width);
}

Pose FlightFraming(cameraStyle style, const Quat& q, const Vec3& characterPosition, const Vec3& characterUp,
                   float aspectRatio) {
  return Frame(q, FlightOffset(style), characterPosition + characterUp, IsTallScreen(aspectRatio));
}

Pose HipsFraming(cameraStyle style, const Quat& q, const Vec3& hips) {
  return Frame(q, HipsOffset(style), hips, false);
}

Pose PreviewFraming(const Quat& q, const Vec3& targetPosition, const Vec3& targetUp, float aspectRatio) {
  return Frame(q, kPreviewOffset, targetPosition + targetUp, IsTallScreen(aspectRatio));
}

Vec3 PulledIn(const Vec3& look, const Vec3& wanted, float hitDistance) {
  const Vec3 line = wanted - look;
  const float length = glm::length(line);
  if (!(length > 1e-6f)) return wanted;
  // A hit closer than the margin gives `look` itself. ClearLineOfSight passes length plus margin
  // when nothing is hit, which keeps the full length and so gives `wanted`.
  const float keep = std::clamp(hitDistance - kSightMargin, 0.0f, length);
  return look + line * (keep / length);
}

Pose BodyPreviewFraming(const Quat& q, const Vec3& body, float aspectRatio) {
  return Frame(q, kPreviewOffset, body, IsTallScreen(aspectRatio));
}

Quat LiftTurn(const Vec3& offset, float degrees) {
  const Vec3 axis = glm::cross(offset, engine::kUp);
  const float length = glm::length(axis);
  // An offset straight up or down has no axis to swing about, so it is not turned.
  if (!(length > 1e-6f) || degrees == 0) return Quat(1, 0, 0, 0);
  return engine::AngleAxis(degrees, axis / length);
}

float StepBackToFrame(const Pose& pose, const Lens& lens, const Vec3* points, int count) {
  const Quat toCamera = glm::inverse(pose.rotation);
  const float tanDown = lens.tanHalfFov * (1.0f - kFrameMargin);
  // The strip is a share of the full height but the tangent spans half of it, hence the doubling:
  // a strip of 0.1 takes 0.2 off the upper half.
  const float tanUp = lens.tanHalfFov * (1.0f - 2.0f * kHudStrip);
  const float tanSide = lens.tanHalfFov * lens.aspect * (1.0f - kFrameMargin);
  float back = 0;
  for (int i = 0; i < count; ++i) {
    const Vec3 p = toCamera * (points[i] - pose.position);  // x right, y up, z ahead
    const float vertical = p.y > 0 ? p.y / tanUp : -p.y / tanDown;
    // A point fits once its depth times the tangent reaches its sideways distance. With tanSide
    // 0.5, x 2 and z 3, the step is 2 / 0.5 - 3 = 1. Starting from 0 means the camera is never
    // moved forward.
    back = std::max({back, std::abs(p.x) / tanSide - p.z, vertical - p.z, kFrameNearest - p.z});
  }
  return back;
}

Quat TurnedTowards(const Quat& rotation, const Vec3& direction) {
  const float length = glm::length(direction);
  if (!(length > 1e-6f)) return rotation;
  const Vec3 from = rotation * engine::kForward, to = direction / length;
  const Vec3 axis = glm::cross(from, to);
  const float sine = glm::length(axis), cosine = glm::dot(from, to);
  if (!(sine > 1e-6f)) return rotation;  // already along it (or straight away: no one shortest turn)
  // atan2 keeps angles beyond 90 degrees right, where the sine alone would be ambiguous. The axis
  // is in world space, so the turn multiplies from the left.
  return engine::AngleAxis(glm::degrees(std::atan2(sine, cosine)), axis / sine) * rotation;
}

// Needs at least one point; the result is negative when a point lies behind the camera.
float NearestDepth(const Pose& pose, const Vec3* points, int count) {
  assert(count > 0);
  const Vec3 ahead = pose.forward();
  float nearest = glm::dot(points[0] - pose.position, ahead);
  for (int i = 1; i < count; ++i) nearest = std::min(nearest, glm::dot(points[i] - pose.position, ahead));
  return nearest;
}

float FollowFraction(bool snap, bool jumped, float dt) {
  if (snap) return 1.0f;
  // At dt 0.02 this covers 0.2 of the gap, or 0.06 after the jump. The clamp stops a long frame
  // from overshooting the target.
  return std::clamp(dt * (jumped ? 3.0f : 10.0f), 0.0f, 1.0f);
}

float HipsFollowFraction(float dt) { return std::clamp(dt * 3.0f, 0.0f, 1.0f); }

Quat ReferenceRotation(const Quat& racerRotation, int activeTrick) {
  if (activeTrick != 1) return racerRotation;
  // Multiplied on the right, the half turn goes about the racer's own up axis, not the world's.
  return racerRotation * engine::AngleAxis(180.0f, engine::kUp);
}

void Shake::Start(float frequency, float bounds, float duration, engine::Random& random) {
  shakeTimer = 0;
  shakeDuration = duration;
  isShaking = true;
  m_shakeFrequency = frequency;
  m_shakeBounds = bounds;
  float v = random.Range(0.0f, 1.0f);
  if (v >= 1.0f) v = 0.0f;  // the draw is from [0, 1)
  float w = random.Range(0.9f, 1.1f);
  // Mostly vertical: x lies in [0, 0.1) and y between -1.1 and -0.9.
  m_shakeStartDir = Vec2(v * 0.1f, -w);
}

void Shake::CountDown(float dt) {
  if (shakeDuration > 0) shakeDuration -= dt;
  else shakeDuration = 0;
}

Vec3 Shake::Advance(float dt) {
  if (!isShaking) return shakeOffset;
  shakeTimer += dt;
  if (shakeTimer > shakeDuration) {
    isShaking = false;
    // Cleared so that later calls, which return the stored offset, add no movement.
    shakeOffset = Vec3(0);
    return shakeOffset;
  }
  // The guard avoids dividing by zero when a frame of zero length meets a zero duration.
  float p = shakeDuration > 0 ? std::clamp(shakeTimer / shakeDuration, 0.0f, 1.0f) : 1.0f;
  // The swing quickens while it fades: at p 0.5 the frequency is 2.5 times the starting one and
  // the amplitude half the bounds.
  float angle = shakeTimer * engine::Lerp(m_shakeFrequency, 4.0f * m_shakeFrequency, p);
  float amplitude = engine::Lerp(m_shakeBounds, 0.0f, p);
  shakeOffset = Vec3(m_shakeStartDir.x * amplitude * std::sin(angle), m_shakeStartDir.y * amplitude * std::sin(2.0f * angle), 0.0f);
  return shakeOffset;
}

}  // namespace camera
