#pragma once
// Static scenery drawn in few draws: on the root of a subtree that never moves, the solid mesh
// renderers below it are merged into one mesh per look (colour, emission, highlight, shadows,
// sides and layer) and per cell of `cellSize` metres, so a far part can still be culled. The
// merge happens before the first frame that draws the scene after the batch is enabled (a run
// without a renderer never pays for it); the merged meshes are children of the root named
// "Static batch", and the renderers merged stay enabled but are no longer drawn themselves.
// A merged renderer that is disabled or enabled (or its object) makes the batch merge again
// before the next frame; a merged renderer moved or recoloured afterwards does not show.
// Blended renderers (alpha below 1), inactive or disabled ones and those under a canvas are
// left as they are.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {

class GameObject;
class MeshRenderer;

class StaticBatch : public Component {
 public:
  float cellSize = 60.0f;  ///< m, in the root's space

  // Merges now when what is to be merged changed (SceneRenderer calls it before a frame). The
  // number of renderers merged.
  int Combine();
  int draws() const { return static_cast<int>(batches_.size()); }
  // A merged renderer was enabled or disabled: merge again before the next frame.
  void RendererChanged();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  std::vector<MeshRenderer*> Mergeable() const;
  void Release();
  bool combined_ = false;
  std::vector<Ref<MeshRenderer>> merged_;
  std::vector<Ref<GameObject>> batches_;
};

}  // namespace engine
