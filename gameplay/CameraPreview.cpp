/*
 * Places its own object at the preview framing after each update. Position and up axis are read
 * live from the target, but the orientation changes only in Reset, so a target that turns later
 * does not swing the view until Reset runs again.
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
  if (target) targetRotation_ = target->rotation();
}

void CameraPreview::LateUpdate() {
  if (!target) return;
  const camera::Pose p = camera::PreviewFraming(targetRotation_, target->position(), target->up(), aspectRatio);
  gameObject()->SetRotation(p.rotation);
  gameObject()->SetPosition(p.position);
}
