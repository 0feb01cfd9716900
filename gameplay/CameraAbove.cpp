#include "gameplay/CameraAbove.h"

#include "content/Data.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

void CameraAbove::ReadFields(const engine::FieldReader& f) {
  target.Reset(f.Object("target"));
  offset = f.Vector3("offset", offset);
  layerMask = f.Int("layerMask", layerMask);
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
  const CameraSubjectReader& r = reader ? reader : defaultReader;
  return r && r(*target, out) && out.hasCharacter;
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
  if (subject.collided) {
    const camera::Pose hips = camera::HipsFraming(style, targetRotation_, subject.hips);
    self->SetRotation(hips.rotation);
    self->SetPosition(glm::mix(self->position(), hips.position, camera::HipsFollowFraction(dt)));
  } else {
    self->SetPosition(glm::mix(self->position(), flight.position, camera::FollowFraction(snap, subject.jumped, dt)));
  }

  self->SetPosition(self->position() + shake_.Advance(dt));
  snap = false;
}
