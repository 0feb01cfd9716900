#pragma once
// A camera: what it sees of the scene and where it draws it (the window or a named render
// target that a RawImage shows). Cameras draw in ascending `depth`.
//
// Screen points are pixels of what the camera draws into, origin at the top left, y down (as
// engine/input gives pointer positions); viewport points run from (0, 0) at the bottom left to
// (1, 1) at the top right. The z of both is the distance in front of the camera along its
// forward axis. The camera looks along its object's +z with +y up.
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

enum class CameraClear : uint8_t {
  Sky,         ///< the sky gradient (the camera's Skybox, else the scene's)
  SolidColor,  ///< backgroundColor
  DepthOnly,   ///< keeps the colour drawn before, clears depth
  Nothing,
};

struct Ray {
  Vec3 origin{0, 0, 0};
  Vec3 direction{0, 0, 1};  ///< unit length
};

class Camera : public Component {
 public:
  float fieldOfView = 60.0f;  ///< vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  bool orthographic = false;
  float orthographicSize = 5.0f;  ///< half the view height, m
  float depth = 0.0f;
  CameraClear clearFlags = CameraClear::Sky;
  Vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  Vec4 viewportRect{0, 0, 1, 1};  ///< x, y, width, height as fractions; y from the bottom
  uint32_t cullingMask = 0xffffffffu;  ///< bit per layer
  std::string targetTexture;  ///< render target name; empty draws to the window
  int targetWidth = 512;      ///< px, for a render target
  int targetHeight = 512;

  // Pixels of the rectangle this camera draws: the target's size, else the screen
  // (engine::Screen::Current()) times the viewport rectangle.
  Vec2 pixelSize() const;
  float aspect() const;

  Mat4 ViewMatrix() const;        ///< world -> view (OpenGL view space, looking down -z)
  Mat4 ProjectionMatrix() const;  ///< view -> clip, for aspect()
  Mat4 ProjectionMatrix(float aspect) const;
  Mat4 ViewProjection() const { return ProjectionMatrix() * ViewMatrix(); }

  Vec3 WorldToViewportPoint(const Vec3& world) const;
  Vec3 WorldToScreenPoint(const Vec3& world) const;
  Vec3 ViewportToWorldPoint(const Vec3& viewport) const;
  Vec3 ScreenToWorldPoint(const Vec3& screen) const;
  Ray ViewportPointToRay(const Vec2& viewport) const;
  Ray ScreenPointToRay(const Vec2& screen) const;

  // The active camera tagged "MainCamera" drawing to the window, else the first active camera
  // drawing to the window, else none.
  static Camera* Main(Scene& scene);

  void ReadFields(const FieldReader& f) override;
  void OnEnable() override;
  void OnDisable() override;
};

bool ParseCameraClear(const std::string& name, CameraClear& out);

}  // namespace engine
