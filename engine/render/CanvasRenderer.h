#pragma once
// Draws the canvases of a scene over the 3D picture: the render list's quads (sprites, fills,
// render targets, particles), texts, lines and models, in list order, in as few draws as the
// textures and clip rectangles allow. Before listing it gives the scene's event system the
// size drawn at, so the canvases lay out for it.
#include <string>
#include <vector>

#include "engine/render/GlDevice.h"
#include "engine/render/SpriteCache.h"
#include "engine/render/TextCache.h"
#include "engine/ui/CanvasRenderList.h"

namespace engine {

class Scene;
class SceneRenderer;

struct CanvasStats {
  int commands = 0;
  int batches = 0;  ///< draw calls
  int quads = 0;
};

class CanvasRenderer {
 public:
  CanvasRenderer(std::string spriteDirectory, std::string fontDirectory);
  bool Init(std::string* error);

  void Render(Scene& scene, SceneRenderer& sceneRenderer, unsigned framebuffer, int width, int height);
  // Draws a list made elsewhere (tests).
  void Draw(const std::vector<DrawCommand>& commands, Scene& scene, SceneRenderer& sceneRenderer, unsigned framebuffer,
            int width, int height);

  const CanvasStats& stats() const { return stats_; }
  SpriteCache& sprites() { return sprites_; }
  TextCache& texts() { return texts_; }

 private:
  struct Batch {
    const gpu::Texture* texture;
    ClipRect clip;
    size_t firstIndex, indexCount;
  };
  void AddQuad(const std::array<Vec2, 4>& corners, const std::array<Vec2, 4>& uvs, const Vec4& color,
               const gpu::Texture* texture, const ClipRect& clip);
  void AddText(const TextCommand& t);
  void AddLine(const LineCommand& l);
  void Flush();
  void DrawModel(const ModelCommand& m, Scene& scene, SceneRenderer& sceneRenderer);
  void BeginState();

  SpriteCache sprites_;
  TextCache texts_;
  gpu::Program program_;
  gpu::StreamBuffer stream_;
  int uTargetSize_ = -1, uTexture_ = -1;
  std::vector<gpu::Vertex2D> vertices_;
  std::vector<uint32_t> indices_;
  std::vector<Batch> batches_;
  std::vector<DrawCommand> commands_;
  CanvasStats stats_;
  unsigned framebuffer_ = 0;
  int width_ = 0, height_ = 0;
};

}  // namespace engine
