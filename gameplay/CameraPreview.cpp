/*
 * Places the preview camera each late update from the target's current position and a reference
 * rotation stored by Reset or FollowBody, so a target that turns afterwards moves the camera but
 * does not turn it.
 */
#include "gameplay/CameraPreview.h"

#include "engine/platform/Screen.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/GameObject.h"
#include "gameplay/CameraFraming.h"

void CameraPreview::ReadFields(const engine::FieldReader& f) { target.Reset(f.Object("target")); }

void CameraPreview::Start() {
  const auto& screen = engine::Screen::Current();
  aspectRatio = camera::AspectRatio(screen.width, screen.height);
}

void CameraPreview::Reset() {
  // Ends an earlier FollowBody. Without a target the last reference rotation is kept.
  body_ = false;
  if (target) targetRotation_ = target->rotation();
}

void CameraPreview::FollowBody(engine::GameObject& _body, const engine::Quat& _heading) {
  target.Reset(&_body);
  targetRotation_ = _heading;
  body_ = true;
}

void CameraPreview::LateUpdate() {
  if (!target) return;
  const camera::Pose p = body_ ? camera::BodyPreviewFraming(targetRotation_, target->position(), aspectRatio)
                               : camera::PreviewFraming(targetRotation_, target->position(), target->up(), aspectRatio);
  gameObject()->SetRotation(p.rotation);
  gameObject()->SetPosition(p.position);
}
