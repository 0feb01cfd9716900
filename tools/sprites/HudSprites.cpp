// HUD sprites: rounded panels, pills, cards and bars (nine-sliced), round buttons and icons,
// painted with gradients, outlines and a soft drop shadow.
#include <cmath>
#include <string>

#include "Draw.h"
#include "Sprites.h"

namespace sprites {
namespace {

Sdf Heart(V2 c, float s) {
  // Two circles over a turned square: a classic heart.
  return Union({Circle({c.x - 0.26f * s, c.y - 0.12f * s}, 0.3f * s), Circle({c.x + 0.26f * s, c.y - 0.12f * s}, 0.3f * s),
                Polygon({{c.x - 0.53f * s, c.y - 0.02f * s}, {c.x + 0.53f * s, c.y - 0.02f * s}, {c.x, c.y + 0.5f * s}})});
}

// Writes `<name>.png`, and its nine-slice side file when `border` is not negative.
bool Write(const std::string& dir, const std::string& name, const Canvas& img, int border = -1) {
  bool ok = img.WritePng(dir + "/" + name + ".png");
  // `&=` does not short-circuit, so the side file is attempted even when the PNG failed, and
  // either failure makes the result false.
  if (border >= 0) ok &= WriteBorder(dir, name, border, border, border, border);
  return ok;
}

const Rgba kInk = Hex(0x1b1530);  // outline of every icon

// The trailing numbers are outline width 5, shadow drop 4 and gloss 0.25, in the field order of
// Style.
Style Icon(uint32_t top, uint32_t bottom) { return Style{Hex(top), Hex(bottom), kInk, 5, 4, 0.25f}; }

// A stretchable rounded panel (nine-sliced), `r` px corner radius.
bool Panel(const std::string& dir, const std::string& name, int w, int h, float r, Style s) {
  Canvas img(w, h);
  // The margin leaves room for the outline and the shadow's drop, and the box moves up by half the
  // drop to balance it. For panel_light this gives m = 5 + 6 + 1 = 12, a 72 px box centred at (48,
  // 45).
  float m = s.outlineWidth + s.shadow + 1;
  img.Paint(RoundBox({w / 2.0f, h / 2.0f - s.shadow / 2}, {w / 2.0f - m, h / 2.0f - m}, r), s, m, h - m);
  // The border must reach past the margin and the corner curve, or stretching would distort the
  // corners. For panel_light it is 30 + 12 + 2 = 44, which leaves 8 of the 96 px to stretch.
  return Write(dir, name, img, static_cast<int>(r + m + 2));
}

bool IconSprite(const std::string& dir, const std::string& name, const Sdf& shape, Style s, int size = 128) {
  Canvas img(size, size);
  // The gradient runs over the middle 70% of the canvas, rows 19.2 to 108.8 at size 128; rows
  // beyond hold the end colours.
  img.Paint(shape, s, size * 0.15f, size * 0.85f);
  return Write(dir, name, img);
}

}  // namespace

bool WriteHudSprites(const std::string& dir) {
  // Each result is and-ed in without stopping, so one failed file does not keep the later sprites
  // from being written.
  bool ok = true;
  // S must match the default size of IconSprite, since the shapes below are placed around its
  // centre C.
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
  // `Style{}.outline` borrows the default outline with alpha 0, so Paint skips the outline and the
  // margin in Panel shrinks to 1 px.
  ok &= Panel(dir, "bar_fill", 96, 64, 20, Style{Hex(0xffe58a), Hex(0xff9a1f), Style{}.outline, 0, 0, 0.45f});

  // Round buttons.
  ok &= IconSprite(dir, "button_round", Circle({C, C - 2}, 54), Style{Hex(0xffffff), Hex(0xd9d2f0), kInk, 6, 5, 0.25f});
  ok &= IconSprite(dir, "button_round_blue", Circle({C, C - 2}, 54), Style{Hex(0x5fd0ff), Hex(0x1d66d8), kInk, 6, 5, 0.35f});

  // Icons.
  ok &= IconSprite(dir, "pause", Union({RoundBox({C - 17, C}, {11, 34}, 5), RoundBox({C + 17, C}, {11, 34}, 5)}), Icon(0xffffff, 0xdcd6ee));
  ok &= IconSprite(dir, "play", Grow(Polygon({{C - 22, C - 34}, {C + 34, C}, {C - 22, C + 34}}), 5), Icon(0xffffff, 0xdcd6ee));
  // The door is cut after Grow, so it keeps its own 20 px width. The outline also follows the cut
  // edge, taking 5 px from each side and leaving 10 px clear.
  ok &= IconSprite(dir, "home",
                   Subtract(Grow(Polygon({{C, C - 40}, {C + 42, C - 2}, {C + 30, C - 2}, {C + 30, C + 36}, {C - 30, C + 36},
                                             {C - 30, C - 2}, {C - 42, C - 2}}),
                                    3),
                            RoundBox({C, C + 22}, {10, 16}, 4)),
                   Icon(0xffd36b, 0xff8f1f));
  ok &= IconSprite(dir, "arrow",
                   Grow(Polygon({{C - 14, C - 44}, {C + 14, C - 44}, {C + 14, C + 2}, {C + 36, C + 2}, {C, C + 44},
                                    {C - 36, C + 2}, {C - 14, C + 2}}),
                           3),
                   Icon(0xffe45c, 0xff7b1c));
  // The centre sits 4 px low because a star reaches further up than down: the top tip is 52 px
  // away, the bottom tips about 42. The extents become C - 48 and C + 46 before growing.
  ok &= IconSprite(dir, "star", Grow(Polygon(StarPoints({C, C + 4}, 52, 24)), 4), Icon(0xfff07a, 0xffa41c));
  // Same geometry as `star`, so the two line up when one replaces the other. Change both together.
  ok &= IconSprite(dir, "star_empty", Grow(Polygon(StarPoints({C, C + 4}, 52, 24)), 4),
                   Style{Hex(0x4a4468), Hex(0x2e2948), kInk, 5, 4, 0.1f});
  {
    // A coin with an inner ring and a stamped star.
    Canvas img(128, 128);
    // Rows 18 and 110 are the circle's own top and bottom, 64 - 46 and 64 + 46, so the whole
    // gradient falls on the coin.
    img.Paint(Circle({C, C}, 46), Icon(0xffe680, 0xf5a623), 18, 110);
    // Equal top and bottom colours make the ring flat whatever the rows. Ring and star leave
    // outline and shadow at their zero defaults, so they look stamped into the coin.
    img.Paint(Ring({C, C}, 33, 4), Style{Hex(0xc27a0e, 0.7f), Hex(0xc27a0e, 0.7f)}, 0, 128);
    img.Paint(Polygon(StarPoints({C, C + 2}, 22, 10)), Style{Hex(0xfff4b8), Hex(0xffd24a)}, 40, 88);
    ok &= Write(dir, "coin", img);
  }
  ok &= IconSprite(dir, "bone",
                   Union({Circle({C - 36, C - 12}, 15), Circle({C - 36, C + 12}, 15), Circle({C + 36, C - 12}, 15),
                          Circle({C + 36, C + 12}, 15), RoundBox({C, C}, {38, 12}, 6)}),
                   Icon(0xffffff, 0xe6dcc6));
  ok &= IconSprite(dir, "heart", Heart({C, C + 4}, 104), Icon(0xff7a8a, 0xe0263f));
  ok &= IconSprite(dir, "heart_lost", Heart({C, C + 4}, 104), Style{Hex(0x5a5470), Hex(0x3a3552), kInk, 5, 4, 0.1f});
  // The eyes, nose and tooth gaps are subtracted before painting, so the outline runs round each
  // hole as well as round the head.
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
    // The base is centred on the ring's middle line and runs along the radius, 18 px each way.
    // That makes it 36 px wide against a band of 16.
    Sdf head = Polygon({e + t * 24, e + n * 18, e - n * 18});
    if (dirSign < 0) head = Polygon({e - t * 24, e - n * 18, e + n * 18});
    // The arc is shortened at the end that carries the head. At radius 34, 0.35 rad is about 12
    // px, of which the round cap takes back 8.
    Sdf arc = Arc({C, C}, r, 16, dirSign > 0 ? a0 : a0 + 0.35f, dirSign > 0 ? a1 - 0.35f : a1);
    // Joining arc and head before painting gives them one shared outline, shadow and gradient.
    ok &= IconSprite(dir, dirSign > 0 ? "flip_front" : "flip_back", Union({arc, Grow(head, 2)}),
                     dirSign > 0 ? Icon(0x8ff0ff, 0x2f9be0) : Icon(0xffa7e0, 0xd23c9a));
  }
  // The ring's inner edge is at 35 px and the dot's edge at 18; with 5 px of outline on each, a 7
  // px clear gap remains.
  ok &= IconSprite(dir, "tap", Union({Ring({C, C}, 40, 10), Circle({C, C}, 18)}), Icon(0xffffff, 0xe8e2f7));
  return ok;
}

}  // namespace sprites
