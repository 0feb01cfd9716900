/*
 * Builds shapes as closures that return a signed distance for a point, and turns those distances
 * into pixels. The shape functions capture their arguments by value, so shapes nest freely and
 * outlive the code that made them. Fill and Paint sample a shape at each pixel centre, convert the
 * distance to coverage and hand the colour to Blend, which mixes it into the float pixels. Later
 * calls therefore land on top of earlier ones, and rounding to bytes waits until WritePng.
 */
#include "Draw.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace sprites {

float Dot(V2 a, V2 b) { return a.x * b.x + a.y * b.y; }
float Len(V2 a) { return std::sqrt(Dot(a, a)); }

Rgba Hex(uint32_t rgb, float a) {
  return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, a};
}
Rgba Mix(Rgba a, Rgba b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// ---------------------------------------------------------------- distance fields
Sdf Circle(V2 c, float r) {
  return [=](V2 p) { return Len(p - c) - r; };
}
// `half` includes the rounded corners: the box is shrunk by r, measured, then grown back. With
// half {10, 6} and r 2, a point 12 px right of the centre gives d = {4, -4}, so 4 + 0 - 2 = 2 px
// outside.
Sdf RoundBox(V2 c, V2 half, float r) {
  return [=](V2 p) {
    V2 d{std::fabs(p.x - c.x) - half.x + r, std::fabs(p.y - c.y) - half.y + r};
    V2 o{std::max(d.x, 0.0f), std::max(d.y, 0.0f)};
    return Len(o) + std::min(std::max(d.x, d.y), 0.0f) - r;
  };
}
Sdf Segment(V2 a, V2 b, float r) {
  return [=](V2 p) {
    V2 pa = p - a, ba = b - a;
    float h = std::clamp(Dot(pa, ba) / Dot(ba, ba), 0.0f, 1.0f);
    return Len(pa - ba * h) - r;
  };
}
// Keeps the smallest squared distance to an edge and takes one root at the end. The sign starts as
// outside and flips at each edge crossed by a horizontal ray, so winding order does not matter.
// Needs at least one point, and neighbouring points must differ because each edge divides by its
// squared length.
Sdf Polygon(std::vector<V2> v) {
  return [v](V2 p) {
    float d = Dot(p - v[0], p - v[0]);
    float s = 1;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
      V2 e = v[j] - v[i], w = p - v[i];
      V2 b = w - e * std::clamp(Dot(w, e) / Dot(e, e), 0.0f, 1.0f);
      d = std::min(d, Dot(b, b));
      bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
      if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
  };
}
Sdf Union(std::vector<Sdf> parts) {
  return [parts](V2 p) {
    float d = 1e9f;
    for (auto& f : parts) d = std::min(d, f(p));
    return d;
  };
}
Sdf Union(Sdf a, Sdf b) {
  return [=](V2 p) { return std::min(a(p), b(p)); };
}
Sdf Subtract(Sdf a, Sdf b) {
  return [=](V2 p) { return std::max(a(p), -b(p)); };
}
Sdf Grow(Sdf f, float r) {
  return [=](V2 p) { return f(p) - r; };
}
Sdf Ring(V2 c, float r, float width) {
  return [=](V2 p) { return std::fabs(Len(p - c) - r) - width * 0.5f; };
}
Sdf Arc(V2 c, float r, float width, float a0, float a1) {
  return [=](V2 p) {
    V2 d = p - c;
    float ang = std::atan2(d.y, d.x);
    auto inside = [&](float a) {
      // fmod keeps the sign of its argument, so two extra turns are added to make it positive.
      // From a0 = -0.95 pi to a1 = 0.45 pi the sweep is 1.4 pi; a point at 0.9 pi gives 1.85 pi
      // and is outside.
      float t = std::fmod(a - a0 + 4 * kPi, 2 * kPi);
      return t <= std::fmod(a1 - a0 + 4 * kPi, 2 * kPi);
    };
    if (inside(ang)) return std::fabs(Len(d) - r) - width * 0.5f;
    // Beyond the sweep the nearest part is an end point, which gives the arc round caps of half
    // the width.
    V2 e0 = c + V2{std::cos(a0), std::sin(a0)} * r, e1 = c + V2{std::cos(a1), std::sin(a1)} * r;
    return std::min(Len(p - e0), Len(p - e1)) - width * 0.5f;
  };
}
float StarCornerAngle(int i) { return -kPi / 2 + i * kPi / 5; }
std::vector<V2> StarPoints(V2 c, float outer, float inner, StarAngle angle) {
  std::vector<V2> v;
  for (int i = 0; i < 10; ++i) {
    float a = angle(i);
    float r = i % 2 ? inner : outer;
    v.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
  }
  return v;
}

// ---------------------------------------------------------------- canvas
namespace {
float Coverage(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }  // 1 px anti-aliasing band
uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }
}  // namespace

Canvas::Canvas(int width, int height)
    : w_(width), h_(height), px_(static_cast<size_t>(width * height), Rgba{0, 0, 0, 0}) {}

// Does no bounds check, so x and y must lie on the canvas. Half-transparent white over opaque
// black gives alpha 0.5 + 0.5 = 1 and a channel of 0.5.
void Canvas::Blend(int x, int y, Rgba c) {
  Rgba& d = px_[static_cast<size_t>(y * w_ + x)];
  float a = c.a + d.a * (1 - c.a);
  // Both colours are fully transparent here, and the divisions below would be by zero.
  if (a <= 0) return;
  d.r = (c.r * c.a + d.r * d.a * (1 - c.a)) / a;
  d.g = (c.g * c.a + d.g * d.a * (1 - c.a)) / a;
  d.b = (c.b * c.a + d.b * d.a * (1 - c.a)) / a;
  d.a = a;
}

void Canvas::Fill(const Sdf& shape, Rgba c, const std::function<float(float)>& shade) {
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      float cover = Coverage(shape({x + 0.5f, y + 0.5f}));
      if (cover <= 0) continue;
      Rgba s = c;
      if (shade) {
        float k = shade((y + 0.5f) / h_);
        s.r *= k, s.g *= k, s.b *= k;
      }
      s.a = cover * c.a;
      Blend(x, y, s);
    }
}

void Canvas::Paint(const Sdf& shape, const Style& s, float y0, float y1) {
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      V2 p{x + 0.5f, y + 0.5f};
      if (s.shadow > 0) {
        float d = shape(p - V2{0, s.shadow}) - s.outlineWidth;
        // Full strength up to half the drop inside the shifted edge, zero one drop outside it. For
        // a shadow of 4, d = -2 gives 1 and d = 4 gives 0; squaring softens the tail.
        float a = std::clamp(1.0f - (d + s.shadow * 0.5f) / (s.shadow * 1.5f), 0.0f, 1.0f);
        if (a > 0) Blend(x, y, Rgba{0, 0, 0, 0.35f * a * a});
      }
      float d = shape(p);
      if (s.outline.a > 0 && s.outlineWidth > 0) {
        // Covers the whole grown shape, not just a rim, so a translucent fill lets the outline
        // colour show through.
        float c = Coverage(d - s.outlineWidth);
        if (c > 0) Blend(x, y, Rgba{s.outline.r, s.outline.g, s.outline.b, s.outline.a * c});
      }
      float c = Coverage(d);
      if (c > 0) {
        float t = std::clamp((p.y - y0) / std::max(1.0f, y1 - y0), 0.0f, 1.0f);
        Rgba f = Mix(s.top, s.bottom, t);
        // Strongest at y0 and gone at 45% of the span: gloss 0.25 at t = 0.225 mixes in 0.125 of
        // white, leaving alpha alone.
        if (s.gloss > 0 && t < 0.45f) f = Mix(f, Rgba{1, 1, 1, f.a}, s.gloss * (1 - t / 0.45f));
        f.a *= c;
        Blend(x, y, f);
      }
    }
}

bool Canvas::WritePng(const std::string& path) const {
  std::vector<uint8_t> out(static_cast<size_t>(w_ * h_ * 4));
  for (size_t i = 0; i < px_.size(); ++i) {
    out[i * 4 + 0] = Byte(px_[i].r);
    out[i * 4 + 1] = Byte(px_[i].g);
    out[i * 4 + 2] = Byte(px_[i].b);
    out[i * 4 + 3] = Byte(px_[i].a);
  }
  if (!stbi_write_png(path.c_str(), w_, h_, 4, out.data(), w_ * 4)) {
    std::fprintf(stderr, "gen_sprites: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

bool WriteBorder(const std::string& dir, const std::string& name, int left, int bottom, int right, int top) {
  const std::string path = dir + "/" + name + ".json";
  FILE* f = std::fopen(path.c_str(), "w");
  if (!f) {
    std::fprintf(stderr, "gen_sprites: cannot write %s\n", path.c_str());
    return false;
  }
  std::fprintf(f, "{\"border\": [%d, %d, %d, %d]}\n", left, bottom, right, top);
  std::fclose(f);
  return true;
}

}  // namespace sprites
