// Drawing kit of the sprite generator: 2D points, colours, shapes as signed distance fields
// (negative inside, in pixels, y down), an RGBA float canvas with anti-aliased fills, styled
// paint (gradient, outline, soft drop shadow, gloss) and PNG / nine-slice side-file writing.
// Every shape is a distance field, so edges are smooth at any size; the same calls write the
// same bytes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace sprites {

constexpr float kPi = 3.14159265358979f;

struct V2 {
  float x, y;
};
inline V2 operator-(V2 a, V2 b) { return {a.x - b.x, a.y - b.y}; }
inline V2 operator+(V2 a, V2 b) { return {a.x + b.x, a.y + b.y}; }
inline V2 operator*(V2 a, float s) { return {a.x * s, a.y * s}; }
float Dot(V2 a, V2 b);
float Len(V2 a);

/// Straight (not premultiplied) colour, each channel 0..1.
struct Rgba {
  float r, g, b, a;
};
Rgba Hex(uint32_t rgb, float a = 1);
Rgba Mix(Rgba a, Rgba b, float t);

// ---------------------------------------------------------------- distance fields
using Sdf = std::function<float(V2)>;

Sdf Circle(V2 c, float r);
Sdf RoundBox(V2 c, V2 half, float r);
/// A capsule around the segment a-b, `r` px thick on each side.
Sdf Segment(V2 a, V2 b, float r);
Sdf Polygon(std::vector<V2> v);
Sdf Union(std::vector<Sdf> parts);
Sdf Union(Sdf a, Sdf b);
Sdf Subtract(Sdf a, Sdf b);
/// The shape grown outwards by `r` px, its corners rounded.
Sdf Grow(Sdf f, float r);
Sdf Ring(V2 c, float r, float width);
/// A ring from angle a0 to a1 (radians, y down so positive turns clockwise on screen).
Sdf Arc(V2 c, float r, float width, float a0, float a1);
/// Angle (radians) of a star's corner `i` (0..9, tips even, 0 the top tip).
using StarAngle = float (*)(int i);
float StarCornerAngle(int i);  ///< -pi/2 + i * pi/5
/// The ten corners of a five-pointed star pointing up, tips `outer` and notches `inner` px
/// from `c`. A sprite set whose look was tuned on its own float spelling of the corner angles
/// passes that as `angle`, so its pixels stay the same.
std::vector<V2> StarPoints(V2 c, float outer, float inner, StarAngle angle = StarCornerAngle);

// ---------------------------------------------------------------- painting
/// Look of a styled shape painted with Canvas::Paint.
struct Style {
  Rgba top, bottom;          ///< fill gradient
  Rgba outline{0, 0, 0, 0};  ///< outline colour (alpha 0: none)
  float outlineWidth = 0;    ///< px
  float shadow = 0;          ///< px drop of the soft shadow (0: none)
  float gloss = 0;           ///< strength of the light band on the upper half
};

class Canvas {
 public:
  Canvas(int width, int height);
  int w() const { return w_; }
  int h() const { return h_; }

  /// Source-over blend of a straight-alpha colour into one pixel.
  void Blend(int x, int y, Rgba c);
  /// Fills a shape with a flat colour; `shade(y01)` scales the colour from the canvas top (0)
  /// to its bottom (1).
  void Fill(const Sdf& shape, Rgba c, const std::function<float(float)>& shade = nullptr);
  /// Paints a shape with its style: shadow, outline, then the gradient fill spanning rows
  /// `y0` to `y1`.
  void Paint(const Sdf& shape, const Style& s, float y0, float y1);
  /// Writes the canvas as an 8-bit RGBA PNG; false when the file cannot be written.
  bool WritePng(const std::string& path) const;

 private:
  int w_, h_;
  std::vector<Rgba> px_;
};

/// Writes `<dir>/<name>.json` with the nine-slice border of a stretchable sprite.
bool WriteBorder(const std::string& dir, const std::string& name, int left, int bottom, int right, int top);

}  // namespace sprites
