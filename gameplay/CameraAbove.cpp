#include "gameplay/CameraAbove.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "content/Data.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

void CameraAbove::ReadFields(const engine::FieldReader& f) {
  target.Reset(f.Object("target"));
  offset = f.Vector3("offset", offset);
  layerMask = static_cast<uint32_t>(f.Int("layerMask", static_cast<int>(layerMask)));
}

engine::Camera* CameraAbove::camera() const { return gameObject()->GetComponent<engine::Camera>(); }

void CameraAbove::Start() {
  const auto& screen = engine::Screen::Current();
  aspectRatio = camera::AspectRatio(screen.width, screen.height);
  engine::log::Debug("aspect ratio: {}", aspectRatio);
}

void CameraAbove::Reset(int _trick) {
  if (!target) return;
  targetRotation_ = camera::ReferenceRotation(target->rotation(), _trick);
}

void CameraAbove::Shake(float frequency, float bounds, float duration) {
  shake_.Start(frequency, bounds, duration, random ? *random : engine::Random::Global());
}

cameraStyle CameraAbove::CurrentStyle() const {
  const Data* data = Data::Instance();
  const Data::Level* level = data ? data->GetCurrentLevel() : nullptr;
  return level ? level->cameraStyle : cameraStyle::Default;
}

bool CameraAbove::ReadSubject(CameraSubject& out) const {
  if (!target) return false;
  // The camera's own reader wins over defaultReader; with neither set, the result is false.
  const CameraSubjectReader& r = reader ? reader : defaultReader;
  return r && r(*target, out) && out.hasCharacter;
}

engine::Vec3 CameraAbove::ClearLineOfSight(const engine::Vec3& look, const engine::Vec3& wanted) const {
  const engine::Vec3 line = wanted - look;
  const float length = glm::length(line);
  if (!(length > 1e-4f)) return wanted;
  const engine::Vec3 dir = line / length;
  const auto& world = engine::PhysicsWorld::Of(scene());
  // The line itself: nothing may be skipped past it.
  engine::RaycastHit hit;
  const float reach = length + camera::kSightMargin;
  const float ray = world.Raycast(look, dir, hit, reach, layerMask) ? hit.distance : reach;
  // A body lying on the ground or against a wall leaves no room for the sphere where it starts:
  // the sweep then starts a little further along the line, out of that contact (never past what
  // the line meets).
  for (float start = 0; start < std::min({length, ray, 3 * camera::kSightRadius}); start += camera::kSightRadius) {
    if (!world.SphereCast(look + dir * start, camera::kSightRadius, dir, hit, reach - start, layerMask))
      return camera::PulledIn(look, wanted, ray);
    // A touch where the sweep starts counts only when the surface faces the way it goes.
    const bool atStart = hit.distance < camera::kSightMargin;
    if (!atStart || glm::dot(hit.normal, dir) < -0.5f) return camera::PulledIn(look, wanted, start + hit.distance);
  }
  return camera::PulledIn(look, wanted, ray);
}

engine::Vec3 CameraAbove::KeepInView(const engine::Quat& rotation, const engine::Vec3& position,
                                     const WorldBox& body) const {
  const engine::Camera* cam = camera();
  if (!cam || body.empty) return position;
  const camera::Pose pose{rotation, position};
  const camera::Lens lens{std::tan(glm::radians(cam->fieldOfView) * 0.5f), cam->aspect()};
  engine::Vec3 corners[8];
  body.Corners(corners);
  return position - pose.forward() * camera::StepBackToFrame(pose, lens, corners, 8);
}

engine::Quat CameraAbove::AimedAtBody(const engine::Quat& rotation, const engine::Vec3& position,
                                      const WorldBox& body) const {
  const engine::Camera* cam = camera();
  if (!cam || body.empty) return rotation;
  const camera::Lens lens{std::tan(glm::radians(cam->fieldOfView) * 0.5f), cam->aspect()};
  engine::Vec3 corners[8];
  body.Corners(corners);
  if (camera::StepBackToFrame(camera::Pose{rotation, position}, lens, corners, 8) <= 0) return rotation;
  return camera::TurnedTowards(rotation, body.centre() - position);
}

void CameraAbove::LateUpdate() {
  const float dt = time().deltaTime;
  shake_.CountDown(dt);

  CameraSubject subject;
  if (!ReadSubject(subject)) return;

  const cameraStyle style = CurrentStyle();
  engine::GameObject* self = gameObject();
  const camera::Pose flight = camera::FlightFraming(style, targetRotation_, subject.position, subject.up, aspectRatio);
  self->SetRotation(flight.rotation);
  // The follow runs on its own point, before the corrections for the view below, so a swing or a
  // pull-in never feeds back into it; a camera moved from outside starts the follow there.
  if (!placed_ || self->position() != placedAt_) follow_ = self->position();
  if (subject.collided) {
    const camera::Pose hips = camera::HipsFraming(style, targetRotation_, subject.hips);
    self->SetRotation(hips.rotation);
    follow_ = glm::mix(follow_, hips.position, camera::HipsFollowFraction(dt));
  } else {
    follow_ = glm::mix(follow_, flight.position, camera::FollowFraction(snap, subject.jumped, dt));
  }
  follow_ += shake_.Advance(dt);
  // The line of sight runs from the body itself (the framing's centre may lie below a body that
  // flies upside down).
  const engine::Vec3 look = subject.body.empty ? subject.hips : subject.body.centre();

  const engine::Vec3 position = KeepInView(self->rotation(), follow_, subject.body);
  if (!drawn) {
    Place(position);
    return;
  }
  // Where the body lies behind geometry, the camera swings up over it about the body (position
  // and rotation turned together, so the body keeps its place in the view), and down again once
  // the lower view is clear; what still blocks the line pulls the camera in.
  const engine::Vec3 offset = position - look;
  const float maxLift = std::max(0.0f, engine::Angle(offset, engine::kUp) - camera::kMaxLiftGap);
  // Each lift's line of sight is cast once a frame: the place finally taken is one of the lifts
  // already tried (the world does not change in between, so the answer is the same).
  struct Sight {
    float lift;
    engine::Vec3 at;
  };
  std::array<Sight, 8> sights;
  size_t sightCount = 0;
  auto sight = [&](float lift) {
    for (size_t i = 0; i < std::min(sightCount, sights.size()); ++i)
      if (sights[i].lift == lift) return sights[i].at;
    const engine::Vec3 at = ClearLineOfSight(look, look + camera::LiftTurn(offset, lift) * offset);
    sights[sightCount++ % sights.size()] = Sight{lift, at};
    return at;
  };
  auto clearance = [&](float lift) { return glm::length(sight(lift) - look); };
  const float enough = camera::kBlockedShare * glm::length(offset);
  auto blocked = [&](float lift) { return clearance(lift) < enough; };
  lift_ = std::min(lift_, maxLift);
  if (blocked(lift_)) {
    // Up at once to the lowest lift that clears the line (the geometry forces it); where none
    // does, the one that leaves the most room.
    float best = lift_, bestRoom = clearance(lift_);
    for (float up = lift_; bestRoom < enough && up < maxLift;) {
      up = std::min(up + camera::kLiftSearchStep, maxLift);
      const float room = clearance(up);
      if (room > bestRoom) best = up, bestRoom = room;
    }
    lift_ = best;
  } else if (lift_ > 0) {
    const float down = std::max(0.0f, lift_ - camera::kLiftSpeed * dt);
    if (!blocked(down)) lift_ = down;
  }
  const engine::Quat turn = camera::LiftTurn(offset, lift_);
  const engine::Vec3 placed = sight(lift_);
  // A body pressed against geometry on every side the camera could stand leaves no room at all
  // (nowhere clear a little way out, only a place the sweep reached from inside geometry, or a
  // place pulled in so far that part of the body comes nearer than kFrameNearest, or behind the
  // camera): the camera then holds where it last stood, if that is still clear, rather than dive
  // into it or through the body.
  const auto& world = engine::PhysicsWorld::Of(scene());
  auto clear = [&](const engine::Vec3& p) { return world.OverlapSphere(p, camera::kClearRadius, layerMask).empty(); };
  const engine::Quat placedRotation = turn * self->rotation();
  engine::Vec3 corners[8];
  subject.body.Corners(corners);
  const float nearest = subject.body.empty ? glm::length(placed - look)
                                           : camera::NearestDepth(camera::Pose{placedRotation, placed}, corners, 8);
  const bool noRoom = nearest < camera::kFrameNearest || !clear(placed);
  if (noRoom && placed_ && !snap && clear(placedAt_)) {
    self->SetRotation(AimedAtBody(placedRotation_, placedAt_, subject.body));
  } else {
    self->SetRotation(AimedAtBody(placedRotation, placed, subject.body));
    placedAt_ = placed;
  }
  Place(placedAt_);
}

void CameraAbove::Place(const engine::Vec3& at) {
  placedAt_ = at;
  placedRotation_ = gameObject()->rotation();
  placed_ = true;
  gameObject()->SetPosition(placedAt_);
  snap = false;
}
