#pragma once
// Drawing without a visible window: into an off-screen framebuffer of a hidden window's
// context (a display is still needed: a desktop, or Xvfb with Mesa's software renderer), read
// back as RGBA or written as a PNG. For screenshots, tests and benchmarks.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

class Scene;
class Window;

class OffscreenRenderer {
 public:
  // None, with `error` set, when no display or context can be had.
  static std::unique_ptr<OffscreenRenderer> Create(int width, int height, std::string* error = nullptr,
                                                   const RendererOptions& options = {});
  ~OffscreenRenderer();

  // One frame of the scene into the image (the scene is not ticked). Screen::Current() should
  // say the image's size while the game lays out for it; RenderToPng sees to that.
  void Render(Scene& scene);
  void Finish();  ///< waits for the drawing to finish (timing)
  // The image as RGBA8, rows from the top (waits for the drawing to finish).
  const std::vector<uint8_t>& ReadPixels();
  bool WritePng(const std::string& path, std::string* error = nullptr);

  int width() const { return width_; }
  int height() const { return height_; }
  Renderer& renderer() { return *renderer_; }

 private:
  OffscreenRenderer() = default;
  std::unique_ptr<Window> window_;  // first made, last gone: the context outlives the GL objects
  std::unique_ptr<gpu::Framebuffer> target_;
  std::unique_ptr<Renderer> renderer_;
  std::vector<uint8_t> pixels_;
  int width_ = 0, height_ = 0;
};

// Ticks `scene` `frames` times by `frameTime` seconds, drawing each frame at width x height
// pixels, and writes the last one to `path` as a PNG. Screen::Current() reads the image's size
// while it runs and its old size after. False, with the reason logged and in `error`, when no
// context can be had or the file cannot be written.
bool RenderToPng(Scene& scene, int width, int height, const std::string& path, int frames = 1,
                 float frameTime = 1.0f / 60.0f, std::string* error = nullptr);

}  // namespace engine
