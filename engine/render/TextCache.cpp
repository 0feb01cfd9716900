/*
 * Renders strings with SDL_ttf into white premultiplied textures and keeps them for reuse. Get
 * rounds the size to a step, builds a key from all that affects the pixels, and on a miss takes a
 * face from Font, renders, uploads and stores the result. Each use stamps the entry with the frame
 * number; EndFrame, called once a frame, drops entries by memory budget and by age. `bytes_`
 * follows each insertion and removal.
 */
#include "engine/render/TextCache.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/SpriteCache.h"

namespace engine {

namespace {
// 256 KiB, the pixels of a 256 x 256 texture at four bytes each; a larger upload buffer is given
// back after use.
constexpr size_t kKeptPixelBytes = 256u << 10;
}

size_t TextCache::Bytes(const Cached& c) { return static_cast<size_t>(c.width) * static_cast<size_t>(c.height) * 4; }

// If SDL_ttf does not start, the cache still exists but Get returns images without a texture.
TextCache::TextCache(std::string fontDirectory) : directory_(std::move(fontDirectory)) {
  ttfReady_ = TTF_Init() == 0;
  if (!ttfReady_) log::Error("text: {}", TTF_GetError());
}

TextCache::~TextCache() {
  texts_.clear();
  // Faces must be closed before TTF_Quit, and TTF_Quit must only answer a TTF_Init that succeeded.
  for (auto& [name, face] : fonts_)
    if (face.font) TTF_CloseFont(face.font);
  if (ttfReady_) TTF_Quit();
}

// Small text uses whole pixels. Above 12 the nearest power of 1.06 is taken: 40 px lies 20.7 steps
// above 12, so step 21 gives 12 * 1.06^21 = 40.8, rendered at 41.
int TextCache::SizeStep(float pixels) {
  if (pixels <= 12.0f) return std::max(1, static_cast<int>(std::lround(pixels)));
  // Steps of 1.06 from 12 px.
  float k = std::round(std::log(pixels / 12.0f) / std::log(1.06f));
  return static_cast<int>(std::lround(12.0f * std::pow(1.06f, k)));
}

TTF_Font* TextCache::Font(const std::string& name, int size, int outline) {
  // One face per font and outline, set to the size asked for: a face per size held its own
  // tables and glyph cache, about 5 MB over the sizes a screen uses.
  std::string key = name + "|" + std::to_string(outline);
  auto it = fonts_.find(key);
  // A face that could not be opened is stored as null, so the files are not tried and the error
  // not logged for each text. A fallback face is stored under the name asked for.
  if (it == fonts_.end()) {
    TTF_Font* f = nullptr;
    if (SpriteCache::ValidName(name)) f = TTF_OpenFont((directory_ + "/" + name + ".ttf").c_str(), size);
    if (!f) {
      if (name != "DejaVuSans") log::Error("font '{}' not found; DejaVuSans instead", name);
      f = TTF_OpenFont((directory_ + "/DejaVuSans.ttf").c_str(), size);
      if (!f) log::Error("font DejaVuSans: {}", TTF_GetError());
    }
    if (f && outline > 0) TTF_SetFontOutline(f, outline);
    it = fonts_.emplace(key, Face{f, size}).first;
  }
  Face& face = it->second;
  // On failure the recorded size stays as it was, so the next call tries to set it again.
  if (face.font && face.size != size) {
    if (TTF_SetFontSize(face.font, size) != 0) {
      log::Error("font '{}' at {} px: {}", name, size, TTF_GetError());
      return nullptr;
    }
    face.size = size;
  }
  return face.font;
}

TextImage TextCache::Get(const std::string& font, float fontSize, const std::string& text, float wrapWidth,
                         TextAlign align, float outlinePx) {
  TextImage out;
  // Without a font library, text or a visible size the image has no texture, which tells the
  // caller to draw nothing.
  if (!ttfReady_ || text.empty() || fontSize <= 0.5f) return out;
  const int size = SizeStep(fontSize);
  const float scale = fontSize / static_cast<float>(size);
  // Outline and wrap width are converted to pixels of the rendered size. Asked for 40 px the scale
  // is 40 / 41: a wrap of 300 becomes 307, or 311 with an outline of 2. The minimum of 1 keeps a
  // narrow width from becoming 0, which would mean no wrapping.
  const int outline = outlinePx > 0 ? std::max(1, static_cast<int>(std::lround(outlinePx / scale))) : 0;
  // The outlined face measures wider by the outline on each side: its lines break where the
  // body's do, else a word that just fits leaves its edge alone on a line below.
  const int wrap = wrapWidth > 0 ? std::max(1, static_cast<int>(wrapWidth / scale)) + 2 * outline : 0;
  int column = static_cast<int>(align) % 3;  // left, centre, right
  // The key string is a member so that a hit can reuse its memory. The text goes last, so a "|"
  // inside it cannot be taken for a separator.
  key_.clear();
  key_.append(font).append("|").append(std::to_string(size)).append("|").append(std::to_string(outline));
  key_.append("|").append(std::to_string(wrap)).append("|").append(std::to_string(column)).append("|").append(text);
  auto it = texts_.find(key_);
  if (it == texts_.end()) {
    TTF_Font* f = Font(font, size, outline);
    if (!f) return out;
    // Alignment is a setting of the shared face, so it is set before each rendering whatever the
    // last text used.
    TTF_SetFontWrappedAlign(f, column == 0 ? TTF_WRAPPED_ALIGN_LEFT
                                           : column == 1 ? TTF_WRAPPED_ALIGN_CENTER : TTF_WRAPPED_ALIGN_RIGHT);
    SDL_Color white{255, 255, 255, 255};
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white, static_cast<Uint32>(wrap));
    if (!s) {
      log::Error("text '{}': {}", text, TTF_GetError());
      return out;
    }
    // RGBA32 means the bytes lie as R, G, B, A on either byte order, so alpha is at offset 3
    // below.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!rgba) return out;
    auto c = std::make_unique<Cached>();
    c->width = rgba->w;
    c->height = rgba->h;
    c->outline = outline;
    SDL_LockSurface(rgba);
    // White glyphs: premultiplied, each colour channel is the coverage.
    pixels_.resize(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h) * 4);
    // Copied row by row because a surface's pitch may exceed width * 4, while the upload buffer
    // has no gaps.
    for (int y = 0; y < rgba->h; ++y) {
      const uint8_t* src = static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
      uint8_t* dst = pixels_.data() + static_cast<size_t>(y) * rgba->w * 4;
      for (int x = 0; x < rgba->w; ++x) {
        uint8_t a = src[x * 4 + 3];
        dst[x * 4] = dst[x * 4 + 1] = dst[x * 4 + 2] = a;
        dst[x * 4 + 3] = a;
      }
    }
    c->texture.Create(rgba->w, rgba->h, pixels_.data(), true);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    // The driver has its copy: a large text's pixels are not kept for the next one.
    if (pixels_.capacity() > kKeptPixelBytes) std::vector<uint8_t>().swap(pixels_);
    bytes_ += Bytes(*c);
    it = texts_.emplace(key_, std::move(c)).first;
  }
  // Entries are held by pointer, so the texture address given out survives growth of the map; it
  // ends when EndFrame drops the entry.
  Cached& c = *it->second;
  c.lastUsed = frame_;
  out.texture = &c.texture;
  out.size = Vec2(static_cast<float>(c.width), static_cast<float>(c.height)) * scale;
  // The outline widens the texture on each side, so it starts that much to the left of and above
  // the text.
  out.offset = Vec2(static_cast<float>(-c.outline)) * scale;
  return out;
}

void TextCache::EndFrame(int frames, size_t budgetBytes) {
  auto erase = [&](auto it) {
    bytes_ -= Bytes(*it->second);
    return texts_.erase(it);
  };
  if (bytes_ > budgetBytes) {
    // `byAge_` points at keys inside the map, which stay put until their own entry is erased.
    // Sorting puts the oldest frame first, and entries used this frame are left out even if the
    // budget stays exceeded.
    byAge_.clear();
    for (const auto& [key, c] : texts_)
      if (c->lastUsed < frame_) byAge_.emplace_back(c->lastUsed, &key);
    std::sort(byAge_.begin(), byAge_.end());
    for (size_t i = 0; i < byAge_.size() && bytes_ > budgetBytes; ++i) erase(texts_.find(*byAge_[i].second));
    byAge_.clear();
  }
  ++frame_;
  // The age sweep runs every 30th frame, so a text can outlive its limit a little: last used in
  // frame 5 with a limit of 120, it survives the sweep at 120 and goes at 150.
  if (frame_ % 30 != 0) return;
  for (auto it = texts_.begin(); it != texts_.end();)
    it = frame_ - it->second->lastUsed > static_cast<uint64_t>(frames) ? erase(it) : std::next(it);
}

}  // namespace engine
