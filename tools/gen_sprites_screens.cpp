// gen_sprites_screens: draws the sprites of the menus and dialogs (panels, pills, badges, stars,
// icons) as antialiased shapes from signed distances and writes them as PNG files, with a
// nine-slice side file for the stretchable ones, into a folder (default
// assets/sprites/ui/screens). Deterministic: the same program writes the same bytes.
//
//   g++ -std=c++20 -O2 tools/gen_sprites_screens.cpp -o /tmp/gen_sprites_screens
//   /tmp/gen_sprites_screens assets/sprites/ui/screens
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

// Channels run from 0 to 1, and the colour is not premultiplied by alpha.
struct Rgba {
  float r, g, b, a;
};
// A point or offset in pixels, with y growing downwards as in the image rows.
struct Vec {
  float x, y;
};
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec operator*(Vec a, float s) { return {a.x * s, a.y * s}; }
float Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
float Len(Vec a) { return std::sqrt(Dot(a, a)); }

// Signed distances (negative inside), in pixels.
using Sdf = std::function<float(Vec)>;

Sdf Circle(Vec c, float r) {
  return [=](Vec p) { return Len(p - c) - r; };
}
// `half` includes the rounded corners, so r must not exceed its smaller side. For half 62 by 62
// and r 40, the centre gives d = -22 on both axes and a result of -22 - 40 = -62, the distance to
// the nearest side.
Sdf RoundBox(Vec c, Vec half, float r) {
  return [=](Vec p) {
    Vec d{std::fabs(p.x - c.x) - half.x + r, std::fabs(p.y - c.y) - half.y + r};
    Vec o{std::max(d.x, 0.0f), std::max(d.y, 0.0f)};
    return Len(o) + std::min(std::max(d.x, d.y), 0.0f) - r;
  };
}
Sdf Segment(Vec a, Vec b, float r) {
  return [=](Vec p) {
    Vec pa = p - a, ba = b - a;
    // Clamping the projection to the segment gives round ends. r is half the stroke width, and a
    // must differ from b or this divides by zero.
    float h = std::clamp(Dot(pa, ba) / Dot(ba, ba), 0.0f, 1.0f);
    return Len(pa - ba * h) - r;
  };
}
// The corners may run in either direction and the outline may be concave, but the list must not be
// empty or repeat a corner next to itself. The lambda keeps its own copy of the list.
Sdf Polygon(std::vector<Vec> v) {
  return [v](Vec p) {
    float d = Dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
      Vec e = v[j] - v[i], w = p - v[i];
      Vec b = w - e * std::clamp(Dot(w, e) / Dot(e, e), 0.0f, 1.0f);
      d = std::min(d, Dot(b, b));
      bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
      // The sign flips for each edge that a horizontal ray from p crosses, so an odd count means
      // inside. Pairing >= with < counts a corner shared by two edges only once.
      if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
  };
}
Sdf Union(Sdf a, Sdf b) {
  return [=](Vec p) { return std::min(a(p), b(p)); };
}
Sdf Subtract(Sdf a, Sdf b) {
  return [=](Vec p) { return std::max(a(p), -b(p)); };
}
// Moves the edge outwards by r pixels. The ink outlines come from painting the grown shape first
// and the plain shape over it.
Sdf Grow(Sdf a, float r) {
  return [=](Vec p) { return a(p) - r; };
}

std::vector<Vec> Star(Vec c, float outer, float inner) {
  std::vector<Vec> v;
  for (int i = 0; i < 10; ++i) {
    // Starts straight up and turns 36 degrees a step, alternating outer and inner radius.
    // Star({64, 68}, 60, 27) therefore begins at (64, 8).
    float ang = -1.5707963f + i * 0.62831853f;
    float r = i % 2 ? inner : outer;
    v.push_back({c.x + r * std::cos(ang), c.y + r * std::sin(ang)});
  }
  return v;
}

// Starts fully transparent and layers each Fill over the earlier ones, so call order is stacking
// order. Pixels stay floating point until Write rounds them to 8 bits.
class Canvas {
 public:
  Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w * h), Rgba{0, 0, 0, 0}) {}
  // Paints a shape; `shade(y01)` scales the colour from top (0) to bottom (1).
  void Fill(const Sdf& sdf, Rgba c, const std::function<float(float)>& shade = nullptr) {
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) {
        float d = sdf({x + 0.5f, y + 0.5f});
        // Turns distance into a one-pixel soft edge: d = -0.5 covers fully, 0 covers half and 0.5
        // nothing. This works only if the field is measured in pixels near the edge.
        float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
        if (cover <= 0) continue;
        Rgba s = c;
        if (shade) {
          // The shade position is relative to the whole canvas, not to the shape. Alpha is left
          // alone.
          float k = shade((y + 0.5f) / h_);
          s.r *= k, s.g *= k, s.b *= k;
        }
        Blend(px_[static_cast<size_t>(y * w_ + x)], s, cover * c.a);
      }
  }
  bool Write(const std::string& path) const {
    std::vector<unsigned char> out(static_cast<size_t>(w_ * h_ * 4));
    for (size_t i = 0; i < px_.size(); ++i) {
      const Rgba& p = px_[i];
      out[i * 4 + 0] = static_cast<unsigned char>(std::lround(std::clamp(p.r, 0.0f, 1.0f) * 255));
      out[i * 4 + 1] = static_cast<unsigned char>(std::lround(std::clamp(p.g, 0.0f, 1.0f) * 255));
      out[i * 4 + 2] = static_cast<unsigned char>(std::lround(std::clamp(p.b, 0.0f, 1.0f) * 255));
      out[i * 4 + 3] = static_cast<unsigned char>(std::lround(std::clamp(p.a, 0.0f, 1.0f) * 255));
    }
    return stbi_write_png(path.c_str(), w_, h_, 4, out.data(), w_ * 4) != 0;
  }
  int w() const { return w_; }
  int h() const { return h_; }

 private:
  // Source-over blending where `a` is the complete opacity and s.a is ignored. Dividing by outA
  // keeps the colour unmixed over an empty pixel: a 0.25 white stays white with alpha 0.25.
  static void Blend(Rgba& d, Rgba s, float a) {
    float outA = a + d.a * (1 - a);
    if (outA <= 0) return;
    d.r = (s.r * a + d.r * d.a * (1 - a)) / outA;
    d.g = (s.g * a + d.g * d.a * (1 - a)) / outA;
    d.b = (s.b * a + d.b * d.a * (1 - a)) / outA;
    d.a = outA;
  }
  int w_, h_;
  std::vector<Rgba> px_;
};

const Rgba kWhite{1, 1, 1, 1};
const Rgba kInk{0.13f, 0.09f, 0.25f, 1};
const Rgba kGold{1.0f, 0.80f, 0.18f, 1};
const Rgba kOrange{0.95f, 0.55f, 0.12f, 1};

// A soft bevel: lighter at the top, darker at the bottom.
float Bevel(float y) { return y < 0.78f ? 1.0f - 0.06f * y : 0.80f; }

struct Writer {
  std::string dir;
  int count = 0;
  void Png(const std::string& name, const Canvas& c) {
    if (!c.Write(dir + "/" + name + ".png")) std::fprintf(stderr, "cannot write %s\n", name.c_str());
    ++count;
  }
  // Writes the four insets in the order l, b, r, t, in pixels of the sprite.
  void Border(const std::string& name, int l, int b, int r, int t) {
    FILE* f = std::fopen((dir + "/" + name + ".json").c_str(), "w");
    if (!f) return;
    std::fprintf(f, "{\"border\": [%d, %d, %d, %d]}\n", l, b, r, t);
    std::fclose(f);
  }
};

// Paints from back to front: a shadow 6 pixels lower, a white disc, then the coloured disc, whose
// smaller radius (62 against 74) leaves a 12-pixel rim.
void Badge(Writer& w, const std::string& name, Rgba fill) {
  Canvas c(160, 160);
  c.Fill(Circle({80, 84}, 74), {0, 0, 0, 0.25f});
  c.Fill(Circle({80, 78}, 74), kWhite);
  c.Fill(Circle({80, 78}, 62), fill, Bevel);
  // Cutting a lower, larger circle from this one leaves a crescent of gloss, 10 pixels thick at
  // its middle (y 12 to 22).
  c.Fill(Subtract(Circle({80, 60}, 48), Circle({80, 74}, 52)), {1, 1, 1, 0.25f});
  w.Png(name, c);
}

}  // namespace

int main(int argc, char** argv) {
  Writer w{argc > 1 ? argv[1] : "assets/sprites/ui/screens"};
  // Must come before the first sprite, as writing a file does not create its folder.
  std::filesystem::create_directories(w.dir);

  {  // panel: a rounded card with a rim, nine-sliced
    Canvas c(128, 128);
    c.Fill(RoundBox({64, 66}, {62, 62}, 40), {0, 0, 0, 0.18f});
    c.Fill(RoundBox({64, 63}, {62, 62}, 40), {0.86f, 0.82f, 0.92f, 1});
    // Radius and half size both shrink by 6, so the corners follow the rim. Sitting 2 pixels
    // higher makes the rim 4 pixels thick at the top and 8 at the bottom.
    c.Fill(RoundBox({64, 61}, {56, 56}, 34), kWhite);
    w.Png("panel", c);
    // The corner curves end by pixel 44, inside the 48-pixel border, so stretching the 32-pixel
    // middle does not distort them.
    w.Border("panel", 48, 48, 48, 48);
  }
  {  // pill: a capsule with a bevel, nine-sliced
    Canvas c(128, 128);
    c.Fill(RoundBox({64, 68}, {62, 58}, 56), {0, 0, 0, 0.22f});
    // On this 128-pixel canvas Bevel drops from about 0.95 to 0.80 at row 100, which draws the
    // darker lower lip.
    c.Fill(RoundBox({64, 62}, {62, 58}, 56), kWhite, Bevel);
    c.Fill(RoundBox({64, 34}, {46, 12}, 12), {1, 1, 1, 0.35f});
    w.Png("pill", c);
    w.Border("pill", 60, 60, 60, 60);
  }
  {  // circle
    Canvas c(128, 128);
    c.Fill(Circle({64, 68}, 60), {0, 0, 0, 0.22f});
    c.Fill(Circle({64, 62}, 60), kWhite, Bevel);
    w.Png("circle", c);
  }
  {  // shade: a plain white square for backdrops and tinted fills
    Canvas c(8, 8);
    // A constant distance well below zero covers every pixel fully, leaving no soft edge to show
    // when the square is stretched.
    c.Fill([](Vec) { return -10.0f; }, kWhite);
    w.Png("shade", c);
  }
  {  // stars
    Canvas full(128, 128), empty(128, 128);
    auto star = Polygon(Star({64, 68}, 60, 27));
    full.Fill(Grow(star, 5), kInk);
    full.Fill(star, kGold, [](float y) { return y < 0.55f ? 1.0f : 0.88f; });
    full.Fill(Polygon(Star({58, 56}, 22, 10)), {1, 1, 0.8f, 0.5f});
    empty.Fill(Grow(star, 5), {kInk.r, kInk.g, kInk.b, 0.55f});
    // Both layers are translucent, so the ink shows through and the body ends at alpha 0.6 + 0.55
    // * 0.4 = 0.82.
    empty.Fill(star, {0.55f, 0.5f, 0.7f, 0.6f});
    w.Png("star_full", full);
    w.Png("star_empty", empty);
  }
  {  // coin
    Canvas c(128, 128);
    c.Fill(Circle({64, 64}, 60), kInk);
    c.Fill(Circle({64, 64}, 54), kOrange);
    // The gold disc sits 4 pixels higher, leaving 2 pixels of orange above it and 10 below, like a
    // thick edge.
    c.Fill(Circle({64, 60}, 48), kGold);
    c.Fill(RoundBox({64, 60}, {8, 26}, 6), kOrange);
    w.Png("coin", c);
  }
  {  // energy: a lightning bolt
    Canvas c(128, 128);
    auto bolt = Polygon({{74, 6}, {26, 72}, {58, 72}, {46, 122}, {102, 50}, {68, 50}, {84, 6}});
    c.Fill(Grow(bolt, 6), kInk);
    c.Fill(bolt, {1.0f, 0.86f, 0.2f, 1}, [](float y) { return y < 0.5f ? 1.0f : 0.9f; });
    w.Png("energy", c);
  }
  {  // icons, white to be tinted or laid on coloured buttons
    Canvas x(96, 96), play(96, 96);
    auto cross = Union(Segment({22, 22}, {74, 74}, 10), Segment({74, 22}, {22, 74}, 10));
    x.Fill(Grow(cross, 4), kInk);
    x.Fill(cross, kWhite);
    auto tri = Polygon({{28, 14}, {28, 82}, {84, 48}});
    play.Fill(Grow(tri, 6), kInk);
    play.Fill(tri, kWhite);
    w.Png("icon_close", x);
    w.Png("icon_play", play);
  }
  {  // level kinds: one ramp, or a chain of hops
    Canvas one(96, 96), many(96, 96);
    auto ramp = Polygon({{10, 80}, {86, 80}, {86, 30}});
    one.Fill(Grow(ramp, 4), kInk);
    one.Fill(ramp, kWhite);
    Sdf hops = Circle({18, 60}, 11);
    // Union captures copies of its arguments, so assigning the result back to hops does not make
    // it refer to itself.
    hops = Union(hops, Circle({48, 44}, 11));
    hops = Union(hops, Circle({78, 28}, 11));
    many.Fill(Grow(hops, 4), kInk);
    many.Fill(hops, kWhite);
    w.Png("kind_single", one);
    w.Png("kind_multi", many);
  }
  Badge(w, "level_unlocked", {0.36f, 0.80f, 0.30f, 1});
  Badge(w, "level_pink", {0.96f, 0.42f, 0.70f, 1});
  Badge(w, "level_locked", {0.55f, 0.53f, 0.62f, 1});
  Badge(w, "level_active", {1.0f, 0.62f, 0.18f, 1});
  {  // lock
    Canvas c(96, 112);
    // The subtraction leaves a closed ring with 12-pixel sides. Its lower end is hidden because
    // the body is painted later, over it.
    auto shackle = Subtract(RoundBox({48, 40}, {28, 32}, 28), RoundBox({48, 44}, {16, 26}, 16));
    auto body = RoundBox({48, 76}, {36, 28}, 10);
    c.Fill(Grow(Union(shackle, body), 5), kInk);
    c.Fill(shackle, {0.8f, 0.8f, 0.86f, 1});
    c.Fill(body, kGold, Bevel);
    c.Fill(Circle({48, 72}, 8), kInk);
    w.Png("lock", c);
  }
  std::printf("%d sprites in %s\n", w.count, w.dir.c_str());
  return 0;
}
