/*
 * Converts points between world, viewport and screen pixels for a camera, and loads its settings
 * from layout fields. Viewport coordinates run from 0 to 1 from the bottom left of the camera's
 * own rectangle, screen pixels from the top left of the whole target. The screen methods only
 * convert to or from the viewport and leave the projection to the viewport methods. A camera is
 * listed in its scene's RenderWorld while enabled, and Main searches that list.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Screen.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/ViewSetup.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {
struct ClearName {
  CameraClear clear;
  const char* name;
};
constexpr ClearName kClearNames[] = {{CameraClear::Sky, "sky"},
                                     {CameraClear::Sky, "skybox"},
                                     {CameraClear::SolidColor, "solidColor"},
                                     {CameraClear::DepthOnly, "depthOnly"},
                                     {CameraClear::Nothing, "nothing"}};

// Size of the whole target before viewportRect is applied. At least 1 pixel each way, since aspect
// and ScreenToViewport divide by sizes derived from it.
Vec2 FullSize(const Camera& cam) {
  if (!cam.targetTexture.empty())
    return Vec2(static_cast<float>(std::max(cam.targetWidth, 1)), static_cast<float>(std::max(cam.targetHeight, 1)));
  const Screen& s = Screen::Current();
  return Vec2(static_cast<float>(std::max(s.width, 1)), static_cast<float>(std::max(s.height, 1)));
}
}  // namespace

bool ParseCameraClear(const std::string& name, CameraClear& out) {
  for (const auto& c : kClearNames)
    if (name == c.name) {
      out = c.clear;
      return true;
    }
  return false;
}

Vec2 Camera::pixelSize() const {
  Vec2 full = FullSize(*this);
  return glm::max(full * Vec2(viewportRect.z, viewportRect.w), Vec2(1.0f));
}

float Camera::aspect() const {
  Vec2 p = pixelSize();
  return p.x / p.y;
}

Mat4 Camera::ViewMatrix() const { return ViewSetup::Of(*this).ViewMatrix(); }
Mat4 Camera::ProjectionMatrix() const { return ProjectionMatrix(aspect()); }
Mat4 Camera::ProjectionMatrix(float aspectRatio) const { return ViewSetup::Of(*this).ProjectionMatrix(aspectRatio); }

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
  glm::vec4 clip = ViewProjection() * glm::vec4(world, 1.0f);
  float w = std::fabs(clip.w) < 1e-7f ? 1e-7f : clip.w;
  Vec3 ndc = Vec3(clip) / w;
  // Distance ahead of the camera in world units, not projected depth. Negative means behind, where
  // a perspective view mirrors x and y, so check z first.
  float z = glm::dot(world - gameObject()->position(), gameObject()->forward());
  return Vec3(ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, z);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
  Vec3 v = WorldToViewportPoint(world);
  Vec2 full = FullSize(*this);
  float x = (viewportRect.x + v.x * viewportRect.z) * full.x;
  float yUp = (viewportRect.y + v.y * viewportRect.w) * full.y;
  // Flips to y down: with a full viewport 1080 pixels high, v.y 0.25 gives yUp 270 and a screen y
  // of 810.
  return Vec3(x, full.y - yUp, v.z);
}

Ray Camera::ViewportPointToRay(const Vec2& viewport) const {
  Mat4 inv = glm::inverse(ViewProjection());
  Vec2 ndc = viewport * 2.0f - Vec2(1.0f);
  // Unprojects the point at depths -1 and 1, taken as the near and far planes. The line through
  // both serves perspective and orthographic views alike.
  glm::vec4 a = inv * glm::vec4(ndc, -1.0f, 1.0f);
  glm::vec4 b = inv * glm::vec4(ndc, 1.0f, 1.0f);
  Vec3 nearP = Vec3(a) / a.w, farP = Vec3(b) / b.w;
  Ray r;
  r.origin = nearP;
  Vec3 d = farP - nearP;
  float len = glm::length(d);
  r.direction = len > 0 ? d / len : gameObject()->forward();
  return r;
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& viewport) const {
  Ray r = ViewportPointToRay(Vec2(viewport));
  Vec3 pos = gameObject()->position(), fwd = gameObject()->forward();
  float along = glm::dot(r.direction, fwd);
  if (std::fabs(along) < 1e-6f) return r.origin;
  // Depth counts along forward, so a slanted ray travels further: for depth 10, an origin 0.5
  // ahead and along 0.8, s is 9.5 / 0.8 = 11.875.
  float s = (viewport.z - glm::dot(r.origin - pos, fwd)) / along;
  return r.origin + r.direction * s;
}

namespace {
Vec2 ScreenToViewport(const Camera& cam, const Vec2& screen) {
  Vec2 full = FullSize(cam);
  const Vec4& vr = cam.viewportRect;
  float fx = screen.x / full.x, fyUp = 1.0f - screen.y / full.y;
  // Not clamped, so pixels outside the rectangle fall outside 0..1. With vr.x and vr.z both 0.5,
  // fx 0.75 gives 0.5.
  return Vec2((fx - vr.x) / std::max(vr.z, 1e-6f), (fyUp - vr.y) / std::max(vr.w, 1e-6f));
}
}  // namespace

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
  Vec2 v = ScreenToViewport(*this, Vec2(screen));
  return ViewportToWorldPoint(Vec3(v, screen.z));
}

Ray Camera::ScreenPointToRay(const Vec2& screen) const { return ViewportPointToRay(ScreenToViewport(*this, screen)); }

Camera* Camera::Main(Scene& scene) {
  Camera* first = nullptr;
  for (Camera* c : RenderWorld::Of(scene).cameras()) {
    // A camera drawing into a texture is never the main one, even when tagged.
    if (!c->targetTexture.empty()) continue;
    if (c->gameObject()->tag == "MainCamera") return c;
    if (!first) first = c;
  }
  return first;
}

void Camera::ReadFields(const FieldReader& f) {
  fieldOfView = f.Float("fieldOfView", fieldOfView);
  nearClipPlane = f.Float("nearClipPlane", nearClipPlane);
  farClipPlane = f.Float("farClipPlane", farClipPlane);
  orthographic = f.Bool("orthographic", orthographic);
  orthographicSize = f.Float("orthographicSize", orthographicSize);
  depth = f.Float("depth", depth);
  if (f.Has("clearFlags")) {
    std::string name = f.String("clearFlags", "sky");
    if (!ParseCameraClear(name, clearFlags))
      f.Fail("clearFlags", "unknown clear '" + name + "' (sky, solidColor, depthOnly, nothing)");
  }
  backgroundColor = f.Color("backgroundColor", backgroundColor);
  if (f.Has("viewportRect")) {
    std::vector<float> r = f.Floats("viewportRect");
    if (r.size() != 4) f.Fail("viewportRect", "expected [x, y, width, height]");
    viewportRect = Vec4(r[0], r[1], r[2], r[3]);
  }
  // The mask passes through a signed int, so all 32 bits set reads as -1 and casts back unchanged.
  cullingMask = static_cast<uint32_t>(f.Int("cullingMask", static_cast<int>(cullingMask)));
  targetTexture = f.String("targetTexture", targetTexture);
  targetWidth = f.Int("targetWidth", targetWidth);
  targetHeight = f.Int("targetHeight", targetHeight);
}

void Camera::OnEnable() { RenderWorld::Of(scene()).Add(this); }
void Camera::OnDisable() { RenderWorld::Of(scene()).Remove(this); }

}  // namespace engine
