#pragma once
// A rendered frame as RGBA rows from the top, and the pixel measures the screenshot tests ask
// of it: colours in a rectangle, how much two frames differ there, whether a frame is blank.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace shots {

struct Rgb {
  int r = 0, g = 0, b = 0;
};
inline int Distance(Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }
inline Rgb ToRgb(const engine::Vec4& c) {
  auto ch = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return {ch(c.r), ch(c.g), ch(c.b)};
}

// Pixels, top-left origin, y down; x1 and y1 are one past the last column and row.
struct PixelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  int width() const { return x1 - x0; }
  int height() const { return y1 - y0; }
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  // Shrunk by `n` pixels on each side (rounded corners and soft edges of sprites stay out).
  PixelRect Inset(int n) const { return {x0 + n, y0 + n, x1 - n, y1 - n}; }
};

inline std::string ToString(const PixelRect& r) {
  return "[" + std::to_string(r.x0) + "," + std::to_string(r.y0) + " - " + std::to_string(r.x1) + "," +
         std::to_string(r.y1) + "]";
}

struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;

  Rgb At(int x, int y) const {
    const uint8_t* p = rgba.data() + (static_cast<size_t>(y) * width + x) * 4;
    return {p[0], p[1], p[2]};
  }
  PixelRect Bounds() const { return {0, 0, width, height}; }
  PixelRect Clip(const PixelRect& r) const {
    return {std::max(r.x0, 0), std::max(r.y0, 0), std::min(r.x1, width), std::min(r.y1, height)};
  }
  template <class F>
  void ForEach(const PixelRect& area, F&& f) const {
    const PixelRect r = Clip(area);
    for (int y = r.y0; y < r.y1; ++y)
      for (int x = r.x0; x < r.x1; ++x) f(x, y, At(x, y));
  }
};

// Colours seen in a rectangle: their mean, how far apart the extremes lie, how many distinct
// colours (to 1/16 per channel) there are.
struct RegionStats {
  Rgb mean;
  int spread = 0;  ///< largest distance of a pixel from the mean
  int distinct = 0;
  int pixels = 0;
};

inline RegionStats Stats(const Image& img, const PixelRect& area) {
  RegionStats s;
  long sr = 0, sg = 0, sb = 0;
  std::set<int> colours;
  img.ForEach(area, [&](int, int, Rgb c) {
    sr += c.r;
    sg += c.g;
    sb += c.b;
    ++s.pixels;
    colours.insert((c.r >> 4) << 8 | (c.g >> 4) << 4 | (c.b >> 4));
  });
  if (s.pixels == 0) return s;
  s.mean = {static_cast<int>(sr / s.pixels), static_cast<int>(sg / s.pixels), static_cast<int>(sb / s.pixels)};
  img.ForEach(area, [&](int, int, Rgb c) { s.spread = std::max(s.spread, Distance(c, s.mean)); });
  s.distinct = static_cast<int>(colours.size());
  return s;
}

// The share of the rectangle's pixels that differ by more than `threshold` between two frames of
// the same size.
inline double ChangedShare(const Image& a, const Image& b, const PixelRect& area, int threshold = 30) {
  int changed = 0, total = 0;
  a.ForEach(area, [&](int x, int y, Rgb c) {
    ++total;
    if (Distance(c, b.At(x, y)) > threshold) ++changed;
  });
  return total ? static_cast<double>(changed) / total : 0.0;
}

// The share of the rectangle's pixels that `pred` accepts.
template <class F>
double Share(const Image& img, const PixelRect& area, F&& pred) {
  int hit = 0, total = 0;
  img.ForEach(area, [&](int x, int y, Rgb c) {
    ++total;
    if (pred(x, y, c)) ++hit;
  });
  return total ? static_cast<double>(hit) / total : 0.0;
}

// Hue of a colour with its brightness taken out: lit and shaded faces of one material agree.
inline engine::Vec3 Chroma(Rgb c) {
  const float sum = static_cast<float>(c.r + c.g + c.b) + 1e-3f;
  return {c.r / sum, c.g / sum, c.b / sum};
}
inline float ChromaDistance(Rgb a, Rgb b) { return glm::length(Chroma(a) - Chroma(b)); }

}  // namespace shots
