#pragma once
// The look of the scene that no single object owns: the sky of the current location, the
// ambient light, the fog and the texture quality. Each scene has one (RenderWorld::Of(scene).settings).
#include "engine/core/Math.h"

namespace engine {

// A vertical gradient: `top` straight up, `horizon` level, `bottom` straight down.
struct SkyGradient {
  Vec4 top{0.33f, 0.58f, 0.92f, 1};
  Vec4 horizon{0.78f, 0.88f, 0.97f, 1};
  Vec4 bottom{0.55f, 0.62f, 0.68f, 1};
};

// The sky's colour seen along `direction` (need not be normalised); the sky shader does the
// same sum per pixel.
Vec4 SkyColor(const SkyGradient& sky, const Vec3& direction);

struct RenderSettings {
  SkyGradient sky;
  Vec3 ambientSky{0.42f, 0.46f, 0.55f};     ///< ambient light from above
  Vec3 ambientGround{0.25f, 0.23f, 0.22f};  ///< ambient light from below
  bool fog = false;
  Vec3 fogColor{0.78f, 0.88f, 0.97f};
  float fogStart = 40.0f;  ///< m from the camera
  float fogEnd = 160.0f;   ///< m
  // Texture quality: how many times the textures read from files (sprites) are halved on each
  // side before they are drawn; 0 full resolution, 1 half. Their layout size stays the same.
  int textureLimit = 0;
};

}  // namespace engine
