#pragma once
// Text drawn by SDL2_ttf into textures, kept while they are used. A font is a file
// <directory>/<name>.ttf ("DejaVuSans", "DejaVuSans-Bold"); an unknown font falls back to
// DejaVuSans. Sizes are rounded to steps of about 6 % and the texture scaled to the size asked
// for, so a text that grows in a tween does not make a texture per frame. The texture is white
// with its alpha premultiplied (the colour is the quad's); an outline has its own texture.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/GlDevice.h"
#include "engine/ui/Text.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

struct TextImage {
  const gpu::Texture* texture = nullptr;  ///< none: nothing to draw
  Vec2 size{0, 0};    ///< pixels at the size asked for
  Vec2 offset{0, 0};  ///< of the texture's top-left from the text's top-left, pixels (outlines)
};

class TextCache {
 public:
  explicit TextCache(std::string fontDirectory);
  ~TextCache();

  // The text at `fontSize` pixels, lines broken to fit `wrapWidth` pixels (0: only at new
  // lines) and aligned as `align` says; with outlinePx > 0 its outline.
  TextImage Get(const std::string& font, float fontSize, const std::string& text, float wrapWidth, TextAlign align,
                float outlinePx = 0);
  // Drops the textures not used for `frames` frames, and while the textures hold more than
  // `budgetBytes` the ones least recently used (never one used this frame): a text that
  // changes every frame, a score counting up, would otherwise keep a texture per value for
  // `frames` frames. Call once a frame.
  void EndFrame(int frames = 120, size_t budgetBytes = kBudgetBytes);
  size_t textureCount() const { return texts_.size(); }
  size_t textureBytes() const { return bytes_; }
  size_t faceCount() const { return fonts_.size(); }  ///< open faces: one per font and outline
  static constexpr size_t kBudgetBytes = 4u << 20;
  static int SizeStep(float pixels);  ///< the rendered size for a size asked for

 private:
  struct Cached {
    gpu::Texture texture;
    int width = 0, height = 0;
    int outline = 0;
    uint64_t lastUsed = 0;
  };
  TTF_Font* Font(const std::string& name, int size, int outline);
  static size_t Bytes(const Cached& c);
  std::string directory_;
  struct Face {
    TTF_Font* font = nullptr;
    int size = 0;  ///< pixels it is set to now
  };
  std::unordered_map<std::string, Face> fonts_;
  std::unordered_map<std::string, std::unique_ptr<Cached>> texts_;
  std::string key_;
  std::vector<uint8_t> pixels_;
  std::vector<std::pair<uint64_t, const std::string*>> byAge_;
  size_t bytes_ = 0;
  uint64_t frame_ = 0;
  bool ttfReady_ = false;
};

}  // namespace engine
