#pragma once
// Sprite textures by name, loaded on first use from <directory>/<name>.png and kept. A sprite
// may have a side file <name>.json with {"border": [left, bottom, right, top]} in pixels for
// nine-slicing. A missing or unreadable sprite is logged once and drawn as plain white (tinted
// by its element's colour), as an element without a sprite is.
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/GlDevice.h"
#include "engine/ui/CanvasRenderList.h"

namespace engine {

class SpriteCache {
 public:
  explicit SpriteCache(std::string directory);
  ~SpriteCache();

  // The texture of a sprite; the white texture for "" and for sprites that cannot be had.
  const gpu::Texture& Get(const std::string& name);
  const gpu::Texture& White();
  // Size and border of a sprite, for the render list's nine-slicing.
  bool Meta(const std::string& name, SpriteMeta& out);
  // Halves each sprite `limit` times on each side as it is loaded (RenderSettings::textureLimit),
  // but for interface art (names under "ui/"), which stays whole; a change drops the sprites
  // loaded so far, to be loaded again. Sizes and borders stay those of the file.
  void SetTextureLimit(int limit);
  int textureLimit() const { return textureLimit_; }
  // A safe sprite name: relative, no "..", no backslashes.
  static bool ValidName(const std::string& name);

 private:
  struct Entry {
    std::unique_ptr<gpu::Texture> texture;  ///< none: the sprite could not be had
    SpriteMeta meta;
  };
  Entry& Load(const std::string& name);
  std::string directory_;
  std::unordered_map<std::string, Entry> sprites_;
  gpu::Texture white_;
  int textureLimit_ = 0;
};

}  // namespace engine
