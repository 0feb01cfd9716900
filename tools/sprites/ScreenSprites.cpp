// Menu, dialog and world-map sprites: panels, pills, badges, stars, coin, energy, lock, icons,
// location bands, the gate wall and door, decorations and side-button icons, filled as flat
// or bevelled shapes with an ink outline.
#include <cmath>
#include <string>
#include <vector>

#include "Draw.h"
#include "Sprites.h"

namespace sprites {
namespace {

// Draws each sprite in code on a canvas and writes it as a PNG, with border margins for the few
// that get stretched. WriteScreenSprites is the entry point: it makes one Writer, paints the menu
// and dialog sprites block by block, then hands the same Writer to MapSprites for the world map.
// Shapes are distance functions combined with Union, Subtract and Grow, and y runs downward. Fills
// paint over one another, so their order matters: shadow, grown ink silhouette, body colour, then
// details. The only state shared between blocks is the Writer's success flag.
const Rgba kWhite{1, 1, 1, 1};
const Rgba kInk{0.13f, 0.09f, 0.25f, 1};
const Rgba kGold{1.0f, 0.80f, 0.18f, 1};
const Rgba kOrange{0.95f, 0.55f, 0.12f, 1};

// A soft bevel: lighter at the top, darker at the bottom.
float Bevel(float y) { return y < 0.78f ? 1.0f - 0.06f * y : 0.80f; }

// The stars of this set place their corners with these exact angle constants.
float ScreenStarAngle(int i) { return -1.5707963f + i * 0.62831853f; }
// ScreenStarAngle(0) is -90 degrees, straight up with y pointing down, and each step adds 36
// degrees, so ten corners close the circle.
std::vector<V2> ScreenStar(V2 c, float outer, float inner) { return StarPoints(c, outer, inner, ScreenStarAngle); }

// Carries the output folder and one running result through all the drawing code. The folder must
// come without a trailing slash, since Png adds one.
struct Writer {
  std::string dir;
  bool ok = true;
  // The &= always evaluates its right side, so a failed write does not stop later files from being
  // written, and a later success cannot turn ok back to true.
  void Png(const std::string& name, const Canvas& c) { ok &= c.WritePng(dir + "/" + name + ".png"); }
  // The margins go left, bottom, right, top, and the name is passed without the .png that Png
  // appends.
  void Border(const std::string& name, int l, int b, int r, int t) { ok &= WriteBorder(dir, name, l, b, r, t); }
};

// The sprites made here differ only in colour, so one can replace another without the shape
// moving. The fill radius of 62 inside the white 74 leaves a 12-pixel rim, and the shadow sits 6
// pixels lower so it shows only beneath.
void Badge(Writer& w, const std::string& name, Rgba fill) {
  Canvas c(160, 160);
  c.Fill(Circle({80, 84}, 74), {0, 0, 0, 0.25f});
  c.Fill(Circle({80, 78}, 74), kWhite);
  c.Fill(Circle({80, 78}, 62), fill, Bevel);
  // Subtracting a larger, lower circle leaves a crescent of gloss. At x = 80 it runs from y = 12
  // to y = 22; the fill starts at y = 16, and the part above that is white on the white rim, so it
  // does not show.
  c.Fill(Subtract(Circle({80, 60}, 48), Circle({80, 74}, 52)), {1, 1, 1, 0.25f});
  w.Png(name, c);
}


// ---- World map: location bands, the gate wall and door, decorations and side-button icons.

// A vertical blend from `top` to `bottom` over the whole canvas, with soft lighter patches.
void BandFill(Canvas& c, Rgba top, Rgba bottom, Rgba patch, unsigned seed) {
  for (int y = 0; y < c.h(); ++y) {
    // Sampling at the pixel centre keeps t strictly between 0 and 1: for 256 rows it goes from
    // about 0.002 to 0.998.
    const float t = (y + 0.5f) / static_cast<float>(c.h());
    // Alpha is fixed at 1, so the band is opaque whatever alpha the two colours carry.
    const Rgba row{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t, top.b + (bottom.b - top.b) * t, 1};
    // The box is one pixel tall and reaches one pixel past the canvas on both sides, which keeps
    // its vertical edges out of the picture.
    c.Fill(RoundBox({c.w() * 0.5f, y + 0.5f}, {c.w() * 0.5f + 1, 0.5f}, 0), row);
  }
  // A small generator of its own, rather than a library one, gives the same patches for the same
  // seed on each run. Unsigned overflow wraps by definition, so the multiplication is well
  // defined.
  unsigned r = seed;
  auto next = [&r] {
    r = r * 1103515245u + 12345u;
    // Takes 16 bits from above the lowest eight, whose patterns repeat quickly in this kind of
    // generator, and scales them to 0 to 1 inclusive.
    return static_cast<float>((r >> 8) & 0xffff) / 65535.0f;
  };
  for (int i = 0; i < 14; ++i) {
    // Braces evaluate left to right, so x takes the first draw and y the second. With a
    // parenthesised call the compiler could choose the order, and the pattern could change.
    const V2 at{next() * c.w(), next() * c.h()};
    const float rad = 6 + next() * 10;
    c.Fill(Circle(at, rad), patch);
  }
}

// A box under its lid (the gift, the chest): one ink outline round both, the box bevelled.
void BoxWithLid(Canvas& c, const Sdf& box, const Sdf& lid, Rgba boxColour, Rgba lidColour) {
  // Growing the union instead of each part leaves no ink line where lid and box meet. The lid is
  // filled last and covers the overlap, so the two shapes should overlap or touch.
  c.Fill(Grow(Union(box, lid), 5), kInk);
  c.Fill(box, boxColour, Bevel);
  c.Fill(lid, lidColour);
}

// Each block has its own canvases and shares nothing but the Writer, so blocks can be reordered
// freely; the order of fills inside a block cannot.
void MapSprites(Writer& w) {
  struct BandLook {
    const char* name;
    Rgba top, bottom, patch;
  };
  const BandLook bands[] = {
      {"band_backyard", {0.56f, 0.82f, 0.42f, 1}, {0.42f, 0.72f, 0.32f, 1}, {1, 1, 0.8f, 0.10f}},
      {"band_harbour", {0.98f, 0.88f, 0.62f, 1}, {0.90f, 0.78f, 0.52f, 1}, {1, 1, 1, 0.14f}},
      {"band_canyon", {0.95f, 0.66f, 0.42f, 1}, {0.82f, 0.50f, 0.30f, 1}, {0.6f, 0.3f, 0.2f, 0.12f}},
      {"band_snowpeak", {0.92f, 0.96f, 1.0f, 1}, {0.78f, 0.88f, 0.98f, 1}, {1, 1, 1, 0.45f}},
      {"band_funfair", {0.80f, 0.62f, 0.92f, 1}, {0.66f, 0.48f, 0.84f, 1}, {1, 0.9f, 1, 0.14f}},
      {"band_volcano", {0.46f, 0.30f, 0.30f, 1}, {0.30f, 0.18f, 0.20f, 1}, {1, 0.45f, 0.2f, 0.12f}},
  };
  unsigned seed = 7;
  for (const auto& b : bands) {
    Canvas c(64, 256);
    // The seed grows before use, so the first band gets 38, the next 69 and the sixth 193.
    // Inserting or reordering rows in the table therefore changes the patches of the bands that
    // move.
    BandFill(c, b.top, b.bottom, b.patch, seed += 31);
    w.Png(b.name, c);
  }
  {  // gate wall: stone blocks with battlements across the band, a gateway (transparent) right of
     // the middle where the door closes it; drawn at twice its size, centred on the gate
    Canvas c(540, 400);
    const Rgba stone{0.66f, 0.64f, 0.70f, 1}, dark{0.46f, 0.44f, 0.52f, 1};
    // The wall spans x = -2 to 542 on a 540-pixel canvas, so its ends and their ink outline fall
    // outside and the stone runs flush to both sides.
    Sdf wall = RoundBox({270, 210}, {272, 56}, 0);
    for (int i = 0; i < 11; ++i) wall = Union(wall, RoundBox({27.0f + i * 54.0f, 148}, {15, 12}, 3));
    // The opening covers x = 170 to 470 and y = 166 to 286. It passes the wall's lower edge at
    // 266, so it is open at the bottom, and leaves 12 pixels of stone above it.
    const Sdf gateway = RoundBox({320, 226}, {150, 60}, 24);
    const Sdf shape = Subtract(wall, gateway);
    // The gateway is cut from the shadow as well; otherwise the shadow would tint the transparent
    // opening.
    c.Fill(Subtract(RoundBox({270, 276}, {272, 14}, 8), gateway), {0, 0, 0, 0.18f});
    c.Fill(Grow(shape, 4), kInk);
    c.Fill(shape, stone, [](float y) { return y < 0.55f ? 1.0f : 0.9f; });
    for (int row = 0; row < 3; ++row)
      for (int i = 0; i < 11; ++i) {
        // Odd rows start half a block to the left, so the upright joints are staggered: x = 27, 81
        // and so on in rows 0 and 2, and x = 0, 54 in row 1.
        const float x = (row % 2 ? 0.0f : 27.0f) + i * 54.0f, y = 166.0f + row * 34.0f;
        // Cutting with the gateway grown by 4 stops the joints just short of the opening's edge.
        c.Fill(Subtract(Segment({x, y + 2}, {x, y + 30}, 1.5f), Grow(gateway, 4)), dark);
        // Level joints lie at y = 199 and 233. A third would fall at 267, just below the wall's
        // edge at 266, so the last row is skipped.
        if (row < 2) c.Fill(Subtract(Segment({x - 27, y + 33}, {x + 27, y + 33}, 1.5f), Grow(gateway, 4)), dark);
      }
    w.Png("gate_wall", c);
  }
  {  // gate door: wooden planks with iron bands, nine-sliced
    Canvas c(192, 128);
    const Rgba wood{0.66f, 0.42f, 0.24f, 1}, iron{0.30f, 0.28f, 0.34f, 1};
    c.Fill(RoundBox({96, 66}, {94, 62}, 18), {0, 0, 0, 0.25f});
    c.Fill(RoundBox({96, 62}, {94, 62}, 18), kInk);
    c.Fill(RoundBox({96, 62}, {88, 56}, 14), wood, Bevel);
    for (int i = 1; i < 6; ++i) c.Fill(Segment({16.0f + i * 27.0f, 12}, {16.0f + i * 27.0f, 112}, 1.6f), {0.45f, 0.27f, 0.14f, 1});
    // The iron bands cover y = 24 to 36 and 88 to 100. With margins of 40 on a 128-pixel canvas,
    // both lie in the fixed top and bottom strips, so stretching the door taller does not thicken
    // them. Moving a band means checking the margins.
    for (float y : {30.0f, 94.0f}) {
      c.Fill(RoundBox({96, y}, {88, 6}, 3), iron);
      for (int i = 0; i < 7; ++i) c.Fill(Circle({20.0f + i * 25.0f, y}, 2.5f), {0.7f, 0.7f, 0.76f, 1});
    }
    w.Png("gate_door", c);
    w.Border("gate_door", 40, 40, 40, 40);
  }
  {  // decorations
    Canvas tree(160, 200), pine(140, 200), bush(140, 100), rock(120, 90), flower(60, 70), palm(160, 220),
        cactus(110, 170), cone(110, 170), crystal(110, 140);
    const Rgba leaf{0.26f, 0.62f, 0.26f, 1}, leafLight{0.45f, 0.78f, 0.36f, 1}, trunk{0.48f, 0.30f, 0.18f, 1};
    auto crown = Union(Union(Circle({80, 70}, 52), Circle({46, 100}, 36)), Circle({114, 100}, 36));
    tree.Fill(RoundBox({80, 168}, {12, 32}, 4), trunk);
    tree.Fill(Grow(crown, 4), kInk);
    tree.Fill(crown, leaf, Bevel);
    tree.Fill(Circle({66, 56}, 20), leafLight);
    auto pineShape = Union(Union(Polygon({{70, 8}, {26, 80}, {114, 80}}), Polygon({{70, 46}, {16, 130}, {124, 130}})),
                           Polygon({{70, 88}, {8, 176}, {132, 176}}));
    pine.Fill(RoundBox({70, 186}, {10, 12}, 3), trunk);
    pine.Fill(Grow(pineShape, 4), kInk);
    pine.Fill(pineShape, {0.20f, 0.50f, 0.40f, 1}, Bevel);
    // The snow cap follows the top tier's slope: at y = 38 the tier is about 18.3 pixels wide on
    // each side of x = 70, and the cap uses 18.
    pine.Fill(Polygon({{70, 8}, {52, 38}, {88, 38}}), {0.95f, 0.97f, 1, 1});
    auto bushShape = Union(Union(Circle({40, 64}, 30), Circle({72, 50}, 38)), Circle({104, 66}, 28));
    bush.Fill(Grow(bushShape, 4), kInk);
    bush.Fill(bushShape, leafLight, Bevel);
    for (V2 v : {V2{50, 50}, V2{86, 44}, V2{104, 66}}) bush.Fill(Circle(v, 5), {0.96f, 0.36f, 0.42f, 1});
    auto rockShape = Polygon({{14, 80}, {24, 34}, {56, 12}, {96, 26}, {110, 80}});
    rock.Fill(Grow(rockShape, 4), kInk);
    rock.Fill(rockShape, {0.62f, 0.60f, 0.64f, 1}, [](float y) { return y < 0.45f ? 1.05f : 0.85f; });
    flower.Fill(Segment({30, 36}, {30, 66}, 3), leaf);
    for (int i = 0; i < 5; ++i) {
      // 1.2566 radians is 72 degrees, a fifth of a turn. Petals of radius 9 set 12 from the centre
      // leave a small hole, which the gold disc then covers.
      const float a = i * 1.2566f;
      flower.Fill(Circle({30 + 12 * std::cos(a), 26 + 12 * std::sin(a)}, 9), {1, 0.85f, 0.9f, 1});
    }
    flower.Fill(Circle({30, 26}, 7), kGold);
    palm.Fill(Polygon({{74, 80}, {88, 80}, {96, 216}, {70, 216}}), {0.62f, 0.44f, 0.26f, 1});
    for (int i = 0; i < 5; ++i) {
      const float a = -2.8f + i * 0.65f;
      // The added 20 makes the outer fronds droop. The first ends near (14, 77), below its start
      // at y = 74, while the middle one rises to about y = 44.
      palm.Fill(Segment({80, 74}, {80 + 70 * std::cos(a), 74 + 50 * std::sin(a) + 20}, 11), leaf);
    }
    palm.Fill(Circle({80, 76}, 12), {0.45f, 0.30f, 0.16f, 1});
    // The two short bars bridge the 3-pixel gaps between the stem and its arms, so the outline
    // runs round one joined shape.
    auto cactusShape = Union(Union(RoundBox({55, 100}, {18, 66}, 18), RoundBox({24, 86}, {10, 30}, 10)),
                             Union(RoundBox({86, 70}, {10, 30}, 10), Union(RoundBox({34, 108}, {18, 8}, 6), RoundBox({76, 92}, {18, 8}, 6))));
    cactus.Fill(Grow(cactusShape, 4), kInk);
    cactus.Fill(cactusShape, {0.36f, 0.66f, 0.34f, 1}, Bevel);
    auto coneShape = Polygon({{55, 10}, {20, 160}, {90, 160}});
    cone.Fill(Grow(coneShape, 4), kInk);
    cone.Fill(coneShape, {1, 0.5f, 0.2f, 1});
    // The stripe's corners stay just inside the cone's sloping sides, for example x = 44 where the
    // side is at about 43.3, so it never spills onto the ink.
    cone.Fill(Polygon({{44, 60}, {66, 60}, {72, 90}, {38, 90}}), kWhite);
    auto crystalShape = Polygon({{55, 6}, {90, 50}, {74, 134}, {36, 134}, {20, 50}});
    crystal.Fill(Grow(crystalShape, 4), kInk);
    crystal.Fill(crystalShape, {1.0f, 0.45f, 0.2f, 1}, Bevel);
    crystal.Fill(Polygon({{55, 14}, {70, 52}, {55, 120}}), {1, 0.8f, 0.4f, 0.6f});
    w.Png("deco_tree", tree);
    w.Png("deco_pine", pine);
    w.Png("deco_bush", bush);
    w.Png("deco_rock", rock);
    w.Png("deco_flower", flower);
    w.Png("deco_palm", palm);
    w.Png("deco_cactus", cactus);
    w.Png("deco_cone", cone);
    w.Png("deco_crystal", crystal);
  }
  {  // side-button icons
    Canvas gift(128, 128), bag(128, 128), noads(128, 128), vs(128, 128), chest(128, 128), head(96, 96), torso(96, 96),
        legs(96, 96), body(96, 96), glow(128, 128);
    auto box = RoundBox({64, 84}, {46, 34}, 6);
    auto lid = RoundBox({64, 44}, {54, 12}, 5);
    BoxWithLid(gift, box, lid, {0.95f, 0.30f, 0.40f, 1}, {1.0f, 0.42f, 0.50f, 1});
    gift.Fill(RoundBox({64, 76}, {9, 44}, 2), kGold);
    gift.Fill(Subtract(Circle({46, 24}, 16), Circle({46, 24}, 8)), kGold);
    gift.Fill(Subtract(Circle({82, 24}, 16), Circle({82, 24}, 8)), kGold);
    auto bagShape = RoundBox({64, 80}, {44, 38}, 10);
    bag.Fill(Grow(bagShape, 5), kInk);
    // The handle is a full ring; its lower half disappears because the bag body is filled
    // afterwards.
    bag.Fill(Subtract(Circle({64, 40}, 24), Circle({64, 40}, 15)), kInk);
    bag.Fill(bagShape, {0.30f, 0.70f, 0.95f, 1}, Bevel);
    bag.Fill(Circle({64, 80}, 14), kGold);
    noads.Fill(Circle({64, 64}, 56), kInk);
    noads.Fill(Circle({64, 64}, 50), kWhite);
    noads.Fill(RoundBox({64, 64}, {30, 18}, 4), {0.3f, 0.3f, 0.38f, 1});
    noads.Fill(Subtract(Circle({64, 64}, 48), Circle({64, 64}, 38)), {0.92f, 0.22f, 0.26f, 1});
    // The slash ends about 42 pixels from the centre, in the middle of the ring's 38 to 48 band,
    // so the two join without a gap.
    noads.Fill(Segment({34, 34}, {94, 94}, 6), {0.92f, 0.22f, 0.26f, 1});
    auto bolt = Polygon({{70, 10}, {34, 66}, {58, 66}, {50, 118}, {94, 54}, {68, 54}, {80, 10}});
    vs.Fill(Grow(bolt, 6), kInk);
    vs.Fill(bolt, kGold, Bevel);
    auto chestBody = RoundBox({64, 84}, {52, 30}, 6);
    auto chestLid = RoundBox({64, 46}, {52, 18}, 14);
    BoxWithLid(chest, chestBody, chestLid, {0.66f, 0.40f, 0.22f, 1}, {0.78f, 0.50f, 0.28f, 1});
    chest.Fill(RoundBox({64, 64}, {10, 12}, 3), kGold);
    const Rgba skin{1.0f, 0.82f, 0.62f, 1}, shirt{0.35f, 0.62f, 0.95f, 1}, pants{0.30f, 0.30f, 0.55f, 1};
    head.Fill(Circle({48, 48}, 34), kInk);
    head.Fill(Circle({48, 48}, 29), skin, Bevel);
    head.Fill(Circle({38, 44}, 4), kInk);
    head.Fill(Circle({58, 44}, 4), kInk);
    auto torsoShape = RoundBox({48, 54}, {30, 32}, 12);
    torso.Fill(Grow(torsoShape, 5), kInk);
    torso.Fill(torsoShape, shirt, Bevel);
    auto legsShape = Union(RoundBox({34, 50}, {12, 38}, 6), RoundBox({62, 50}, {12, 38}, 6));
    legs.Fill(Grow(legsShape, 5), kInk);
    legs.Fill(legsShape, pants, Bevel);
    // This union serves only the outline. The parts are filled again below in their own colours,
    // so a change to any size here must be repeated there.
    auto figure = Union(Union(Circle({48, 20}, 14), RoundBox({48, 52}, {18, 18}, 6)),
                        Union(RoundBox({40, 80}, {7, 14}, 4), RoundBox({56, 80}, {7, 14}, 4)));
    body.Fill(Grow(figure, 5), kInk);
    body.Fill(Circle({48, 20}, 14), skin);
    body.Fill(RoundBox({48, 52}, {18, 18}, 6), shirt);
    body.Fill(Union(RoundBox({40, 80}, {7, 14}, 4), RoundBox({56, 80}, {7, 14}, 4)), pants);
    // Radii shrink from 62 to 4.5, so faint discs pile up towards the middle. With ordinary alpha
    // blending, opacity grows from 0.06 at the rim to about 0.77 at the centre, 1 - 0.94^24.
    for (int i = 0; i < 24; ++i) glow.Fill(Circle({64, 64}, 62.0f - i * 2.5f), {1, 1, 0.8f, 0.06f});
    w.Png("icon_gift", gift);
    w.Png("icon_shop", bag);
    w.Png("icon_noads", noads);
    w.Png("icon_versus", vs);
    w.Png("icon_pack", chest);
    w.Png("icon_head", head);
    w.Png("icon_torso", torso);
    w.Png("icon_legs", legs);
    w.Png("icon_body", body);
    w.Png("glow", glow);
  }
}

}  // namespace

bool WriteScreenSprites(const std::string& dir) {
  Writer w{dir};

  {  // panel: a rounded card with a rim, nine-sliced
    Canvas c(128, 128);
    c.Fill(RoundBox({64, 66}, {62, 62}, 40), {0, 0, 0, 0.18f});
    c.Fill(RoundBox({64, 63}, {62, 62}, 40), {0.86f, 0.82f, 0.92f, 1});
    // The face is 6 smaller in both half-size and radius, which keeps the rim even at the corners.
    // Sitting 2 pixels higher makes the rim 4 pixels thick at the top and 8 at the bottom.
    c.Fill(RoundBox({64, 61}, {56, 56}, 34), kWhite);
    w.Png("panel", c);
    // The card's corner curve ends at x = 42, inside the 48 margin, so stretching touches only
    // straight edges. A larger radius needs larger margins.
    w.Border("panel", 48, 48, 48, 48);
  }
  {  // pill: a capsule with a bevel, nine-sliced
    Canvas c(128, 128);
    c.Fill(RoundBox({64, 68}, {62, 58}, 56), {0, 0, 0, 0.22f});
    c.Fill(RoundBox({64, 62}, {62, 58}, 56), kWhite, Bevel);
    c.Fill(RoundBox({64, 34}, {46, 12}, 12), {1, 1, 1, 0.35f});
    w.Png("pill", c);
    // The rounded ends finish at x = 58, so margins of 60 keep them fixed across the width and
    // leave 8 pixels in the middle to stretch.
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
    // Negative distance means inside, so a constant of -10 fills the whole square evenly, with no
    // edge to soften at the border.
    c.Fill([](V2) { return -10.0f; }, kWhite);
    w.Png("shade", c);
  }
  {  // stars
    Canvas full(128, 128), empty(128, 128);
    auto star = Polygon(ScreenStar({64, 68}, 60, 27));
    full.Fill(Grow(star, 5), kInk);
    full.Fill(star, kGold, [](float y) { return y < 0.55f ? 1.0f : 0.88f; });
    full.Fill(Polygon(ScreenStar({58, 56}, 22, 10)), {1, 1, 0.8f, 0.5f});
    // Uses the same star and growth as the full version, so swapping the two images does not shift
    // the outline.
    empty.Fill(Grow(star, 5), {kInk.r, kInk.g, kInk.b, 0.55f});
    empty.Fill(star, {0.55f, 0.5f, 0.7f, 0.6f});
    w.Png("star_full", full);
    w.Png("star_empty", empty);
  }
  {  // coin
    Canvas c(128, 128);
    c.Fill(Circle({64, 64}, 60), kInk);
    c.Fill(Circle({64, 64}, 54), kOrange);
    // Raising the face by 4 leaves 2 pixels of orange above it and 10 below, which reads as the
    // coin's thickness.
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
  {  // reel: the prize machine's strip of three symbols (coin, energy, star), tiling vertically
    Canvas c(128, 384);
    const Rgba cells[3] = {{1.0f, 0.95f, 0.85f, 1}, {0.88f, 0.93f, 1.0f, 1}, {1.0f, 0.9f, 0.95f, 1}};
    for (int k = 0; k < 3; ++k) {
      // Cell k is centred at 64 + 128k, that is 64, 192 and 320. The symbols below use absolute
      // positions, so they must be moved by hand if the cell height changes.
      const float y = 64.0f + 128.0f * k;
      c.Fill(RoundBox({64, y}, {64, 64}, 0), cells[k]);
      // The line covers 4 pixels across the cell's lower edge, but the next cell's fill, or the
      // end of the canvas, hides the last one. Each divider thus shows 3 pixels, also where the
      // strip wraps.
      c.Fill(RoundBox({64, y + 63}, {64, 2}, 0), {kInk.r, kInk.g, kInk.b, 0.35f});
    }
    c.Fill(Circle({64, 64}, 44), kInk);
    c.Fill(Circle({64, 64}, 39), kOrange);
    c.Fill(Circle({64, 61}, 34), kGold);
    c.Fill(RoundBox({64, 61}, {6, 19}, 4), kOrange);
    auto bolt = Polygon({{72, 150}, {36, 198}, {60, 198}, {51, 234}, {93, 182}, {67, 182}, {80, 150}});
    c.Fill(Grow(bolt, 5), kInk);
    c.Fill(bolt, {1.0f, 0.86f, 0.2f, 1});
    auto star = Polygon(ScreenStar({64, 322}, 46, 21));
    c.Fill(Grow(star, 5), kInk);
    c.Fill(star, {0.95f, 0.35f, 0.55f, 1});
    w.Png("reel", c);
  }
  {  // icons, white to be tinted or laid on coloured buttons
    Canvas x(96, 96), play(96, 96);
    auto cross = Union(Segment({22, 22}, {74, 74}, 10), Segment({74, 22}, {22, 74}, 10));
    x.Fill(Grow(cross, 4), kInk);
    x.Fill(cross, kWhite);
    // The triangle's box is centred at x = 56, but its centre of mass is near 47, so it looks
    // centred on the 96-pixel canvas.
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
    hops = Union(hops, Circle({48, 44}, 11));
    // Neighbouring dots are 34 apart with radius 11, which leaves a 12-pixel gap. The 4-pixel
    // outlines take 8 of it, so the dots stay separate.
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
    // The inner cut-out leaves a bar 12 pixels thick at the sides and 10 at the top. The closed
    // lower end, down to y = 72, is hidden by the body, which starts at y = 48 and is filled
    // later.
    auto shackle = Subtract(RoundBox({48, 40}, {28, 32}, 28), RoundBox({48, 44}, {16, 26}, 16));
    auto body = RoundBox({48, 76}, {36, 28}, 10);
    c.Fill(Grow(Union(shackle, body), 5), kInk);
    c.Fill(shackle, {0.8f, 0.8f, 0.86f, 1});
    c.Fill(body, kGold, Bevel);
    c.Fill(Circle({48, 72}, 8), kInk);
    w.Png("lock", c);
  }
  // Passing the same Writer lets a failure among the map sprites reach the returned result too.
  MapSprites(w);
  return w.ok;
}

}  // namespace sprites
