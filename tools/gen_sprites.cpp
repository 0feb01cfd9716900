// gen_sprites: draws the HUD's interface sprites (rounded panels, pills, cards, bars, round
// buttons and icons) as anti-aliased RGBA PNGs with gradients, outlines and a soft drop shadow,
// into a folder (default assets/sprites/ui). Stretchable sprites get a <name>.json side file
// with their nine-slice border. Every shape is a signed distance field, so edges are smooth at
// any size; the same program writes the same bytes.
//
//   g++ -std=c++20 -O2 tools/gen_sprites.cpp -o /tmp/gen_sprites && /tmp/gen_sprites assets/sprites/ui
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace {

constexpr float kPi = 3.14159265358979f;

struct V2 {
  float x, y;
};
V2 operator-(V2 a, V2 b) { return {a.x - b.x, a.y - b.y}; }
V2 operator+(V2 a, V2 b) { return {a.x + b.x, a.y + b.y}; }
V2 operator*(V2 a, float s) { return {a.x * s, a.y * s}; }
float Dot(V2 a, V2 b) { return a.x * b.x + a.y * b.y; }
float Len(V2 a) { return std::sqrt(Dot(a, a)); }

struct Rgba {
  float r, g, b, a;
};
Rgba Hex(uint32_t rgb, float a = 1) {
  return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, a};
}
Rgba Mix(Rgba a, Rgba b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// ---------------------------------------------------------------- distance fields (px, y down)
using Sdf = std::function<float(V2)>;

Sdf Circle(V2 c, float r) {
  return [=](V2 p) { return Len(p - c) - r; };
}
Sdf RoundBox(V2 c, V2 half, float r) {
  return [=](V2 p) {
    V2 d{std::fabs(p.x - c.x) - half.x + r, std::fabs(p.y - c.y) - half.y + r};
    V2 o{std::max(d.x, 0.0f), std::max(d.y, 0.0f)};
    return Len(o) + std::min(std::max(d.x, d.y), 0.0f) - r;
  };
}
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
Sdf Subtract(Sdf a, Sdf b) {
  return [=](V2 p) { return std::max(a(p), -b(p)); };
}
Sdf Ring(V2 c, float r, float width) {
  return [=](V2 p) { return std::fabs(Len(p - c) - r) - width * 0.5f; };
}
// A ring from angle a0 to a1 (radians, y down so positive turns clockwise on screen).
Sdf Arc(V2 c, float r, float width, float a0, float a1) {
  return [=](V2 p) {
    V2 d = p - c;
    float ang = std::atan2(d.y, d.x);
    auto inside = [&](float a) {
      float t = std::fmod(a - a0 + 4 * kPi, 2 * kPi);
      return t <= std::fmod(a1 - a0 + 4 * kPi, 2 * kPi);
    };
    if (inside(ang)) return std::fabs(Len(d) - r) - width * 0.5f;
    V2 e0 = c + V2{std::cos(a0), std::sin(a0)} * r, e1 = c + V2{std::cos(a1), std::sin(a1)} * r;
    return std::min(Len(p - e0), Len(p - e1)) - width * 0.5f;
  };
}
std::vector<V2> StarPoints(V2 c, float ro, float ri) {
  std::vector<V2> v;
  for (int i = 0; i < 10; ++i) {
    float a = -kPi / 2 + i * kPi / 5;
    float r = i % 2 ? ri : ro;
    v.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
  }
  return v;
}
Sdf Heart(V2 c, float s) {
  // Two circles over a turned square: a classic heart.
  return Union({Circle({c.x - 0.26f * s, c.y - 0.12f * s}, 0.3f * s), Circle({c.x + 0.26f * s, c.y - 0.12f * s}, 0.3f * s),
                Polygon({{c.x - 0.53f * s, c.y - 0.02f * s}, {c.x + 0.53f * s, c.y - 0.02f * s}, {c.x, c.y + 0.5f * s}})});
}
Sdf Rounded(Sdf f, float r) {
  return [=](V2 p) { return f(p) - r; };
}

// ---------------------------------------------------------------- painting
struct Style {
  Rgba top, bottom;          ///< fill gradient
  Rgba outline{0, 0, 0, 0};  ///< outline colour (alpha 0: none)
  float outlineWidth = 0;    ///< px
  float shadow = 0;          ///< px drop of the soft shadow (0: none)
  float gloss = 0;           ///< strength of the light band on the upper half
};

struct Image {
  int w, h;
  std::vector<Rgba> px;
  Image(int width, int height) : w(width), h(height), px(static_cast<size_t>(width * height), Rgba{0, 0, 0, 0}) {}
  // Source-over blend of a straight-alpha colour.
  void Blend(int x, int y, Rgba c) {
    Rgba& d = px[static_cast<size_t>(y * w + x)];
    float a = c.a + d.a * (1 - c.a);
    if (a <= 0) return;
    d.r = (c.r * c.a + d.r * d.a * (1 - c.a)) / a;
    d.g = (c.g * c.a + d.g * d.a * (1 - c.a)) / a;
    d.b = (c.b * c.a + d.b * d.a * (1 - c.a)) / a;
    d.a = a;
  }
};

float Coverage(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }  // 1 px anti-aliasing band

// Paints `shape` with its style; `y0`, `y1` span the gradient.
void Paint(Image& img, const Sdf& shape, const Style& s, float y0, float y1) {
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x) {
      V2 p{x + 0.5f, y + 0.5f};
      if (s.shadow > 0) {
        float d = shape(p - V2{0, s.shadow}) - s.outlineWidth;
        float a = std::clamp(1.0f - (d + s.shadow * 0.5f) / (s.shadow * 1.5f), 0.0f, 1.0f);
        if (a > 0) img.Blend(x, y, Rgba{0, 0, 0, 0.35f * a * a});
      }
      float d = shape(p);
      if (s.outline.a > 0 && s.outlineWidth > 0) {
        float c = Coverage(d - s.outlineWidth);
        if (c > 0) img.Blend(x, y, Rgba{s.outline.r, s.outline.g, s.outline.b, s.outline.a * c});
      }
      float c = Coverage(d);
      if (c > 0) {
        float t = std::clamp((p.y - y0) / std::max(1.0f, y1 - y0), 0.0f, 1.0f);
        Rgba f = Mix(s.top, s.bottom, t);
        if (s.gloss > 0 && t < 0.45f) f = Mix(f, Rgba{1, 1, 1, f.a}, s.gloss * (1 - t / 0.45f));
        f.a *= c;
        img.Blend(x, y, f);
      }
    }
}

bool Write(const std::string& dir, const std::string& name, const Image& img, int border = -1) {
  std::vector<uint8_t> out(static_cast<size_t>(img.w * img.h * 4));
  for (size_t i = 0; i < img.px.size(); ++i) {
    const Rgba& c = img.px[i];
    out[i * 4 + 0] = static_cast<uint8_t>(std::lround(std::clamp(c.r, 0.0f, 1.0f) * 255));
    out[i * 4 + 1] = static_cast<uint8_t>(std::lround(std::clamp(c.g, 0.0f, 1.0f) * 255));
    out[i * 4 + 2] = static_cast<uint8_t>(std::lround(std::clamp(c.b, 0.0f, 1.0f) * 255));
    out[i * 4 + 3] = static_cast<uint8_t>(std::lround(std::clamp(c.a, 0.0f, 1.0f) * 255));
  }
  const std::string path = dir + "/" + name + ".png";
  if (!stbi_write_png(path.c_str(), img.w, img.h, 4, out.data(), img.w * 4)) {
    std::fprintf(stderr, "gen_sprites: cannot write %s\n", path.c_str());
    return false;
  }
  if (border >= 0) {
    FILE* f = std::fopen((dir + "/" + name + ".json").c_str(), "w");
    if (!f) return false;
    std::fprintf(f, "{\"border\": [%d, %d, %d, %d]}\n", border, border, border, border);
    std::fclose(f);
  }
  return true;
}

// ---------------------------------------------------------------- the sprites
const Rgba kInk = Hex(0x1b1530);  // outline of every icon

Style Icon(uint32_t top, uint32_t bottom) { return Style{Hex(top), Hex(bottom), kInk, 5, 4, 0.25f}; }

// A stretchable rounded panel (nine-sliced), `r` px corner radius.
bool Panel(const std::string& dir, const std::string& name, int w, int h, float r, Style s) {
  Image img(w, h);
  float m = s.outlineWidth + s.shadow + 1;
  Paint(img, RoundBox({w / 2.0f, h / 2.0f - s.shadow / 2}, {w / 2.0f - m, h / 2.0f - m}, r), s, m, h - m);
  return Write(dir, name, img, static_cast<int>(r + m + 2));
}

bool IconSprite(const std::string& dir, const std::string& name, const Sdf& shape, Style s, int size = 128) {
  Image img(size, size);
  Paint(img, shape, s, size * 0.15f, size * 0.85f);
  return Write(dir, name, img);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string dir = argc > 1 ? argv[1] : "assets/sprites/ui";
  std::filesystem::create_directories(dir);
  bool ok = true;
  const float S = 128, C = S / 2;

  // Panels, pills, cards and bars (nine-sliced).
  ok &= Panel(dir, "panel_dark", 96, 96, 28, Style{Hex(0x2b2350, 0.92f), Hex(0x17122e, 0.92f), Hex(0xffffff, 0.18f), 3, 0, 0});
  ok &= Panel(dir, "panel_light", 96, 96, 30, Style{Hex(0xfdfbff), Hex(0xe4def5), kInk, 5, 6, 0.2f});
  ok &= Panel(dir, "pill_blue", 128, 96, 40, Style{Hex(0x4fc3ff), Hex(0x1f6fe0), kInk, 5, 5, 0.35f});
  ok &= Panel(dir, "pill_purple", 128, 96, 40, Style{Hex(0xc07bff), Hex(0x7434d6), kInk, 5, 5, 0.35f});
  ok &= Panel(dir, "pill_gold", 128, 96, 40, Style{Hex(0xffe07a), Hex(0xffa21f), kInk, 5, 5, 0.4f});
  ok &= Panel(dir, "pill_green", 128, 96, 40, Style{Hex(0x8cf06a), Hex(0x2fae3c), kInk, 5, 5, 0.35f});
  ok &= Panel(dir, "pill_red", 128, 96, 40, Style{Hex(0xff8a7a), Hex(0xe0333a), kInk, 5, 5, 0.35f});
  ok &= Panel(dir, "card_blue", 96, 96, 22, Style{Hex(0x3a4fa8, 0.95f), Hex(0x25306e, 0.95f), Hex(0x0e1233), 4, 4, 0.12f});
  ok &= Panel(dir, "card_purple", 96, 96, 22, Style{Hex(0x7a3fb0, 0.95f), Hex(0x4a2375, 0.95f), Hex(0x1a0c2e), 4, 4, 0.12f});
  ok &= Panel(dir, "bar_bg", 96, 64, 24, Style{Hex(0x141029, 0.85f), Hex(0x251d45, 0.85f), kInk, 4, 0, 0});
  ok &= Panel(dir, "bar_fill", 96, 64, 20, Style{Hex(0xffe58a), Hex(0xff9a1f), Style{}.outline, 0, 0, 0.45f});

  // Round buttons.
  ok &= IconSprite(dir, "button_round", Circle({C, C - 2}, 54), Style{Hex(0xffffff), Hex(0xd9d2f0), kInk, 6, 5, 0.25f});
  ok &= IconSprite(dir, "button_round_blue", Circle({C, C - 2}, 54), Style{Hex(0x5fd0ff), Hex(0x1d66d8), kInk, 6, 5, 0.35f});

  // Icons.
  ok &= IconSprite(dir, "pause", Union({RoundBox({C - 17, C}, {11, 34}, 5), RoundBox({C + 17, C}, {11, 34}, 5)}), Icon(0xffffff, 0xdcd6ee));
  ok &= IconSprite(dir, "play", Rounded(Polygon({{C - 22, C - 34}, {C + 34, C}, {C - 22, C + 34}}), 5), Icon(0xffffff, 0xdcd6ee));
  ok &= IconSprite(dir, "home",
                   Subtract(Rounded(Polygon({{C, C - 40}, {C + 42, C - 2}, {C + 30, C - 2}, {C + 30, C + 36}, {C - 30, C + 36},
                                             {C - 30, C - 2}, {C - 42, C - 2}}),
                                    3),
                            RoundBox({C, C + 22}, {10, 16}, 4)),
                   Icon(0xffd36b, 0xff8f1f));
  ok &= IconSprite(dir, "arrow",
                   Rounded(Polygon({{C - 14, C - 44}, {C + 14, C - 44}, {C + 14, C + 2}, {C + 36, C + 2}, {C, C + 44},
                                    {C - 36, C + 2}, {C - 14, C + 2}}),
                           3),
                   Icon(0xffe45c, 0xff7b1c));
  ok &= IconSprite(dir, "star", Rounded(Polygon(StarPoints({C, C + 4}, 52, 24)), 4), Icon(0xfff07a, 0xffa41c));
  ok &= IconSprite(dir, "star_empty", Rounded(Polygon(StarPoints({C, C + 4}, 52, 24)), 4),
                   Style{Hex(0x4a4468), Hex(0x2e2948), kInk, 5, 4, 0.1f});
  {
    // A coin with an inner ring and a stamped star.
    Image img(128, 128);
    Paint(img, Circle({C, C}, 46), Icon(0xffe680, 0xf5a623), 18, 110);
    Paint(img, Ring({C, C}, 33, 4), Style{Hex(0xc27a0e, 0.7f), Hex(0xc27a0e, 0.7f)}, 0, 128);
    Paint(img, Polygon(StarPoints({C, C + 2}, 22, 10)), Style{Hex(0xfff4b8), Hex(0xffd24a)}, 40, 88);
    ok &= Write(dir, "coin", img);
  }
  ok &= IconSprite(dir, "bone",
                   Union({Circle({C - 36, C - 12}, 15), Circle({C - 36, C + 12}, 15), Circle({C + 36, C - 12}, 15),
                          Circle({C + 36, C + 12}, 15), RoundBox({C, C}, {38, 12}, 6)}),
                   Icon(0xffffff, 0xe6dcc6));
  ok &= IconSprite(dir, "heart", Heart({C, C + 4}, 104), Icon(0xff7a8a, 0xe0263f));
  ok &= IconSprite(dir, "heart_lost", Heart({C, C + 4}, 104), Style{Hex(0x5a5470), Hex(0x3a3552), kInk, 5, 4, 0.1f});
  ok &= IconSprite(dir, "skull",
                   Subtract(Union({Circle({C, C - 8}, 40), RoundBox({C, C + 30}, {24, 16}, 6)}),
                            Union({Circle({C - 16, C - 6}, 11), Circle({C + 16, C - 6}, 11),
                                   Polygon({{C, C + 8}, {C + 7, C + 20}, {C - 7, C + 20}}), RoundBox({C - 8, C + 44}, {3, 8}, 1),
                                   RoundBox({C + 8, C + 44}, {3, 8}, 1)})),
                   Icon(0xffffff, 0xd9d4e6));
  // Flip directions: a ring arc with an arrow head, clockwise (front) and counter-clockwise (back).
  for (int dirSign : {1, -1}) {
    const float r = 34, a0 = dirSign > 0 ? -kPi * 0.95f : -kPi * 0.05f, a1 = dirSign > 0 ? kPi * 0.45f : kPi * 0.55f;
    const float tip = dirSign > 0 ? a1 : a0;
    V2 e{C + r * std::cos(tip), C + r * std::sin(tip)};
    V2 t{-std::sin(tip) * dirSign, std::cos(tip) * dirSign};  // direction of travel at the end
    V2 n{std::cos(tip), std::sin(tip)};
    Sdf head = Polygon({e + t * 24, e + n * 18, e - n * 18});
    if (dirSign < 0) head = Polygon({e - t * 24, e - n * 18, e + n * 18});
    Sdf arc = Arc({C, C}, r, 16, dirSign > 0 ? a0 : a0 + 0.35f, dirSign > 0 ? a1 - 0.35f : a1);
    ok &= IconSprite(dir, dirSign > 0 ? "flip_front" : "flip_back", Union({arc, Rounded(head, 2)}),
                     dirSign > 0 ? Icon(0x8ff0ff, 0x2f9be0) : Icon(0xffa7e0, 0xd23c9a));
  }
  ok &= IconSprite(dir, "tap", Union({Ring({C, C}, 40, 10), Circle({C, C}, 18)}), Icon(0xffffff, 0xe8e2f7));
  std::printf("gen_sprites: %s\n", ok ? "done" : "some sprites failed");
  return ok ? 0 : 1;
}
