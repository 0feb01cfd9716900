#pragma once
#include "engine/core/Math.h"
#include "engine/render/Camera.h"

namespace engine {

class GameObject;
struct SkyGradient;

// Where a view is seen from and how it is cleared: made from a Camera, or from a model view of
// the canvas.
struct ViewSetup {
  Vec3 eye{0, 0, 0};
  Quat rotation{1, 0, 0, 0};  ///< looks along rotation * +z
  bool orthographic = false;
  float fieldOfView = 60.0f;  ///< degrees, vertical
  float orthographicSize = 5.0f;
  float nearClip = 0.3f, farClip = 1000.0f;
  CameraClear clear = CameraClear::Sky;
  Vec4 background{0, 0, 0, 1};
  const SkyGradient* sky = nullptr;  ///< none: the scene's
  uint32_t cullingMask = 0xffffffffu;
  bool shadows = true;
  // Only the meshes at or below this object (a model in the canvas). Without it, meshes below a
  // canvas element are left out.
  const GameObject* subtree = nullptr;

  static ViewSetup Of(const Camera& camera);
  Mat4 ViewMatrix() const;
  Mat4 ProjectionMatrix(float aspect) const;
};

}  // namespace engine
