/*
 * Builds the scene and canvas renderers from one set of options and runs them in turn for each
 * frame. The scene goes first: the canvas is drawn over it and is handed the scene renderer with
 * that frame's meshes and render targets.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Log.h"
#include "engine/render/GlDevice.h"

namespace engine {

std::unique_ptr<Renderer> Renderer::Create(const RendererOptions& options, std::string* error) {
  std::unique_ptr<Renderer> r(new Renderer());
  r->options_ = options;
  r->sceneRenderer_.shadowMapSize = options.shadowMapSize;
  std::string why;
  r->canvasRenderer_ = std::make_unique<CanvasRenderer>(options.spriteDirectory, options.fontDirectory);
  // Stops at the first failure, so the reason logged belongs to the renderer that failed.
  if (!r->sceneRenderer_.Init(&why) || !r->canvasRenderer_->Init(&why)) {
    log::Error("renderer: {}", why);
    if (error) *error = why;
    return nullptr;
  }
  gpu::ReleaseShaderCompiler();
  log::Debug("renderer on {}", gpu::DeviceDescription());
  return r;
}

Renderer::~Renderer() = default;

void Renderer::RenderFrame(Scene& scene, int width, int height, unsigned framebuffer) {
  sceneRenderer_.Render(scene, framebuffer, width, height);
  canvasRenderer_->Render(scene, sceneRenderer_, framebuffer, width, height);
  gpu::CheckError("Renderer::RenderFrame");
}

}  // namespace engine
