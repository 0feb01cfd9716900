/*
 * Gathers a camera's settings and its object's pose into plain values, and turns those into view
 * and projection matrices. Of copies the values but points at the sky inside the Skybox component,
 * so that component must outlive the setup's use. A disabled Skybox counts as none.
 */
#include "engine/render/ViewSetup.h"

#include <algorithm>

#include "engine/render/Skybox.h"
#include "engine/scene/GameObject.h"

namespace engine {

ViewSetup ViewSetup::Of(const Camera& camera) {
  ViewSetup v;
  const GameObject* o = camera.gameObject();
  v.eye = o->position();
  v.rotation = o->rotation();
  v.orthographic = camera.orthographic;
  v.fieldOfView = camera.fieldOfView;
  v.orthographicSize = camera.orthographicSize;
  v.nearClip = camera.nearClipPlane;
  v.farClip = camera.farClipPlane;
  v.clear = camera.clearFlags;
  v.background = camera.backgroundColor;
  const Skybox* own = o->GetComponent<Skybox>();
  v.sky = own && own->enabled() ? &own->sky : nullptr;
  v.cullingMask = camera.cullingMask;
  return v;
}

Mat4 ViewSetup::ViewMatrix() const {
  Mat4 world = glm::translate(Mat4(1.0f), eye) * glm::mat4_cast(rotation);
  // The engine looks along +z and OpenGL along -z, so z is flipped after the inverse.
  return glm::scale(Mat4(1.0f), Vec3(1, 1, -1)) * glm::inverse(world);
}

Mat4 ViewSetup::ProjectionMatrix(float aspect) const {
  // These clamps keep near above zero and far beyond near, which the projection divides by.
  float n = std::max(nearClip, 1e-4f);
  float f = std::max(farClip, n + 1e-3f);
  if (orthographic) return glm::ortho(-orthographicSize * aspect, orthographicSize * aspect, -orthographicSize,
                                      orthographicSize, n, f);
  return glm::perspective(glm::radians(std::clamp(fieldOfView, 1e-2f, 179.0f)), aspect, n, f);
}

}  // namespace engine
