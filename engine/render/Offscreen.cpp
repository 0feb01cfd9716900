/*
 * Renders scenes into a framebuffer that lives in a hidden window's context, and reads the result
 * back. Create builds window, framebuffer and renderer in that order, and the destructor releases
 * them in reverse. Each use makes the window's context current first, because another window's may
 * have been current since. RenderToPng wraps the whole run, from setting the screen size to
 * writing the file.
 */
#include "engine/render/Offscreen.h"

#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/render/GlDevice.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Window.h"
#include "engine/scene/Scene.h"

namespace engine {

std::unique_ptr<OffscreenRenderer> OffscreenRenderer::Create(int width, int height, std::string* error,
                                                             const RendererOptions& options) {
  if (width <= 0 || height <= 0) {
    if (error) *error = "image size must be positive";
    return nullptr;
  }
  // The constructor is private, so make_unique cannot reach it.
  std::unique_ptr<OffscreenRenderer> o(new OffscreenRenderer());
  WindowOptions wo;
  wo.title = "Zandrift (off-screen)";
  // The window only supplies the context; the image's size is that of the framebuffer below.
  wo.width = 64;
  wo.height = 64;
  wo.resizable = false;
  wo.vsync = false;
  wo.hidden = true;
  o->window_ = Window::Open(wo, error);
  if (!o->window_) return nullptr;
  o->target_ = std::make_unique<gpu::Framebuffer>();
  if (!o->target_->CreateColor(width, height)) {
    if (error) *error = "off-screen framebuffer incomplete";
    return nullptr;
  }
  o->renderer_ = Renderer::Create(options, error);
  if (!o->renderer_) return nullptr;
  o->width_ = width;
  o->height_ = height;
  return o;
}

// The GL objects must go while their context is current; `window_` follows as a member after this
// body. It is null when Create failed to open it.
OffscreenRenderer::~OffscreenRenderer() {
  if (window_) window_->MakeCurrent();
  renderer_.reset();
  target_.reset();
}

void OffscreenRenderer::Render(Scene& scene) {
  window_->MakeCurrent();
  renderer_->RenderFrame(scene, width_, height_, target_->id());
}

void OffscreenRenderer::Finish() {
  window_->MakeCurrent();
  gpu::Finish();
}

// The reference is to `pixels_`, which the next call, or WritePng, fills anew.
const std::vector<uint8_t>& OffscreenRenderer::ReadPixels() {
  window_->MakeCurrent();
  target_->ReadPixels(pixels_);
  return pixels_;
}

bool OffscreenRenderer::WritePng(const std::string& path, std::string* error) {
  const auto& px = ReadPixels();
  return engine::WritePng(path, width_, height_, px.data(), error);
}

bool RenderToPng(Scene& scene, int width, int height, const std::string& path, int frames, float frameTime,
                 std::string* error) {
  std::string why;
  Screen& screen = Screen::Current();
  const int oldW = screen.width, oldH = screen.height;
  bool ok = false;
  {
    auto off = OffscreenRenderer::Create(width, height, &why);
    if (off) {
      screen.width = width;
      screen.height = height;
      // At least one frame is ticked and drawn, even for frames = 0, so there is an image to
      // write.
      for (int i = 0; i < std::max(frames, 1); ++i) {
        scene.Tick(frameTime);
        off->Render(scene);
      }
      ok = off->WritePng(path, &why);
    }
  }
  // Restored whether or not the run succeeded, after the block above has destroyed the renderer
  // and its window.
  screen.width = oldW;
  screen.height = oldH;
  if (!ok) {
    log::Error("screenshot {}: {}", path, why);
    if (error) *error = why;
  }
  return ok;
}

}  // namespace engine
