/*
 * Turns sprite names into GPU textures, reading each file once and remembering failures as well as
 * successes. Get and Meta both go through Load, which checks the name, decodes the PNG,
 * premultiplies it, shrinks it to the texture limit, uploads it and reads the optional border. An
 * entry without a texture marks a sprite that failed, for which Get gives the shared white texture
 * and Meta gives false.
 */
#include "engine/render/SpriteCache.h"

#include <nlohmann/json.hpp>

#include <filesystem>

#include "engine/core/BoundedInput.h"

#include "engine/core/Log.h"
#include "engine/render/ImageFile.h"

namespace engine {

SpriteCache::SpriteCache(std::string directory) : directory_(std::move(directory)) {}
SpriteCache::~SpriteCache() = default;

// Slashes inside a name are allowed, so "ui/button" passes. Two dots are refused anywhere, even in
// "a..b", and a zero byte because it would end the path early in C file calls.
bool SpriteCache::ValidName(const std::string& name) {
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return false;
  if (name.find("..") != std::string::npos) return false;
  return name.find('\0') == std::string::npos;
}

const gpu::Texture& SpriteCache::White() {
  if (!white_.valid()) {
    const uint8_t px[4] = {255, 255, 255, 255};
    white_.Create(1, 1, px, false);
  }
  return white_;
}

// The returned reference survives later loads, since an unordered_map does not move its elements
// when it grows, but not SetTextureLimit, which clears the map.
SpriteCache::Entry& SpriteCache::Load(const std::string& name) {
  auto it = sprites_.find(name);
  if (it != sprites_.end()) return it->second;
  // The entry is made before anything can fail, so a bad name or file is found in the map next
  // time and is neither read nor logged again.
  Entry& e = sprites_[name];
  if (!ValidName(name)) {
    log::Error("sprite '{}': not a sprite name", name);
    return e;
  }
  std::string base = directory_ + "/" + name;
  bool hasExt = name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0;
  std::string path = hasExt ? base : base + ".png";
  ImageRgba img;
  std::string error;
  if (!LoadImageFile(path, img, &error)) {
    log::Error("sprite '{}': {}", name, error);
    return e;
  }
  // Stored premultiplied, as the canvas shader expects.
  for (size_t i = 0; i + 3 < img.pixels.size(); i += 4) {
    // Adding 127 rounds to the nearest value: 200 at alpha 128 gives (25600 + 127) / 255 = 100.
    // This comes before the halving, so that colours of transparent pixels carry no weight in it.
    unsigned a = img.pixels[i + 3];
    for (size_t k = 0; k < 3; ++k) img.pixels[i + k] = static_cast<uint8_t>((img.pixels[i + k] * a + 127) / 255);
  }
  // Taken before the halving: a 256 pixel wide sprite at limit 1 has a 128 pixel texture but still
  // reports 256, the unit its border is given in.
  e.meta.size = Vec2(static_cast<float>(img.width), static_cast<float>(img.height));
  // Interface art ("ui/...") is drawn at the size it was made for and has no smaller levels, so
  // texture quality leaves it sharp; pictures of the world (the level previews) follow it.
  const bool interfaceArt = name.rfind("ui/", 0) == 0;
  for (int i = 0; !interfaceArt && i < textureLimit_ && (img.width > 1 || img.height > 1); ++i) img = HalveImage(img);
  e.texture = std::make_unique<gpu::Texture>();
  e.texture->Create(img.width, img.height, img.pixels.data(), true, true);
  const std::string sidePath = hasExt ? base.substr(0, base.size() - 4) + ".json" : base + ".json";
  std::error_code ec;
  // The overload with an error code does not throw; a side file that cannot be looked up counts as
  // absent.
  if (std::filesystem::exists(sidePath, ec)) {
    const nlohmann::json j = ReadJsonFile(sidePath, kContentLimits).value_or(nlohmann::json());
    // `contains` must come first, because operator[] on a const json object is undefined for a
    // missing key. A bad side file costs only the border; the texture is already in place.
    const auto* border = j.is_object() && j.contains("border") ? &j["border"] : nullptr;
    if (border && border->is_array() && border->size() == 4 && (*border)[0].is_number() && (*border)[1].is_number() &&
        (*border)[2].is_number() && (*border)[3].is_number()) {
      e.meta.border = Vec4((*border)[0].get<float>(), (*border)[1].get<float>(), (*border)[2].get<float>(),
                           (*border)[3].get<float>());
    } else {
      log::Error("sprite '{}': its .json needs \"border\": [left, bottom, right, top]", name);
    }
  }
  return e;
}

void SpriteCache::SetTextureLimit(int limit) {
  if (limit < 0) limit = 0;
  if (limit == textureLimit_) return;
  textureLimit_ = limit;
  // This destroys the textures, so references from Get must not be held across a change of limit.
  // Failed sprites are forgotten too and tried again.
  sprites_.clear();
}

const gpu::Texture& SpriteCache::Get(const std::string& name) {
  if (name.empty()) return White();
  Entry& e = Load(name);
  return e.texture ? *e.texture : White();
}

bool SpriteCache::Meta(const std::string& name, SpriteMeta& out) {
  if (name.empty()) return false;
  Entry& e = Load(name);
  if (!e.texture) return false;
  out = e.meta;
  return true;
}

}  // namespace engine
