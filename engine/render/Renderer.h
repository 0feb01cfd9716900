#pragma once
// The renderer of the game: the scene's cameras (SceneRenderer), then the canvas on top. Made
// once a window's (or an off-screen) OpenGL context is current; main thread only.
#include <memory>
#include <string>

#include "engine/render/CanvasRenderer.h"
#include "engine/render/SceneRenderer.h"

namespace engine {

class Scene;

struct RendererOptions {
  std::string spriteDirectory = "assets/sprites";  ///< sprite "name" is <dir>/name.png
  std::string fontDirectory = "/usr/share/fonts/truetype/dejavu";  ///< font "name" is <dir>/name.ttf
  int shadowMapSize = 1024;                         ///< px
};

class Renderer {
 public:
  // Fails (none, with `error` set) when the shaders do not build on this context.
  static std::unique_ptr<Renderer> Create(const RendererOptions& options = {}, std::string* error = nullptr);
  ~Renderer();

  // One frame of `scene` into `framebuffer` (0: the window) of width x height pixels: the
  // cameras, then the canvases.
  void RenderFrame(Scene& scene, int width, int height, unsigned framebuffer = 0);

  const RenderStats& stats() const { return sceneRenderer_.stats(); }
  const CanvasStats& canvasStats() const { return canvasRenderer_->stats(); }
  SceneRenderer& sceneRenderer() { return sceneRenderer_; }
  CanvasRenderer& canvasRenderer() { return *canvasRenderer_; }
  const RendererOptions& options() const { return options_; }

 private:
  Renderer() = default;
  RendererOptions options_;
  SceneRenderer sceneRenderer_;
  std::unique_ptr<CanvasRenderer> canvasRenderer_;
};

}  // namespace engine
