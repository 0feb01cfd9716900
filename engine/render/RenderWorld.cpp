/*
 * Finds or creates a scene's RenderWorld, has the waiting static batches merge, and computes the
 * sky's colour for a direction.
 */
#include "engine/render/RenderWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/render/StaticBatch.h"

namespace engine {

RenderWorld& RenderWorld::Of(Scene& scene) {
  if (auto* w = scene.GetSystem<RenderWorld>()) return *w;
  return *scene.AddSystem<RenderWorld>();
}

void RenderWorld::CombineStaticBatches() {
  // Combining adds renderers, never batches; the list is taken first all the same.
  std::vector<StaticBatch*> batches;
  batches.swap(pendingBatches_);
  for (StaticBatch* b : batches) b->Combine();
}

Vec4 SkyColor(const SkyGradient& sky, const Vec3& direction) {
  float len = glm::length(direction);
  float t = len > 0 ? std::clamp(direction.y / len, -1.0f, 1.0f) : 0.0f;
  // The square root makes the colour leave the horizon quickly: at t = 0.25 the blend is already
  // halfway, k = 0.5.
  float k = std::sqrt(std::fabs(t));
  return t >= 0 ? glm::mix(sky.horizon, sky.top, k) : glm::mix(sky.horizon, sky.bottom, k);
}

}  // namespace engine
