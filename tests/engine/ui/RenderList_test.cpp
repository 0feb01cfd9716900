/*
 * Checks the draw commands that CanvasRenderList::Build makes from a scene's canvas elements. Each
 * test places elements with the fixture's helpers, calls Build and reads the returned list, whose
 * order is the drawing order. The list shows the scene as it was at the call, so a test that
 * changes an element builds again before it looks. Expected positions are screen pixels with y
 * growing downward, so the canvas centre is (540, 960) unless a test resizes the screen.
 */
#include "UIFixture.h"

#include "engine/ui/CanvasRenderList.h"
#include "engine/ui/ParticleEmitter.h"
#include "engine/ui/Text.h"

namespace {

using engine::Vec2;
using engine::Vec4;
using uitest::UIFixture;

using RenderList = UIFixture;

// Keeps the quads in list order and drops the other kinds of command, so an index into the result
// is not an index into cmds.
std::vector<engine::QuadCommand> Quads(const std::vector<engine::DrawCommand>& cmds) {
  std::vector<engine::QuadCommand> out;
  for (const auto& c : cmds)
    if (auto* q = std::get_if<engine::QuadCommand>(&c)) out.push_back(*q);
  return out;
}

// The generic lambda is compiled for each command type in the variant, so a new type needs a
// source member too.
const engine::GameObject* Source(const engine::DrawCommand& c) {
  return std::visit([](const auto& x) { return x.source; }, c);
}

// Twice the signed area of a polygon (shoelace), as a measure of covered pixels.
float Area(const engine::QuadCommand& q) {
  // The modulo joins the last corner back to the first. The sum's sign depends on the winding,
  // which fabs removes, so quads of either direction can be added up.
  float a = 0;
  for (int i = 0; i < 4; ++i) a += q.corners[i].x * q.corners[(i + 1) % 4].y - q.corners[(i + 1) % 4].x * q.corners[i].y;
  return std::fabs(a) * 0.5f;
}

TEST_F(RenderList, DrawsParentsBeforeChildrenAndLaterSiblingsOnTop) {
  auto* back = ImageAt("Back", nullptr, Vec2(0), Vec2(100, 100));
  auto* child = ImageAt("Child", back->gameObject(), Vec2(0), Vec2(10, 10));
  auto* front = ImageAt("Front", nullptr, Vec2(0), Vec2(100, 100));
  // Label sits under Front, so its text must come right after Front's own quad.
  auto* label = Rect("Label", front->gameObject(), Vec2(0), Vec2(100, 40))->gameObject()->AddComponent<engine::Text>();
  label->SetText("Play");
  auto* hidden = ImageAt("Hidden", nullptr, Vec2(0), Vec2(100, 100));
  hidden->gameObject()->SetActive(false);
  auto cmds = engine::CanvasRenderList::Build(scene);
  // Back, Child, Front and Label give one command each, and the inactive Hidden gives none.
  ASSERT_EQ(cmds.size(), 4u);
  EXPECT_EQ(Source(cmds[0]), back->gameObject());
  EXPECT_EQ(Source(cmds[1]), child->gameObject());
  EXPECT_EQ(Source(cmds[2]), front->gameObject());
  ASSERT_TRUE(std::holds_alternative<engine::TextCommand>(cmds[3]));
  EXPECT_EQ(std::get<engine::TextCommand>(cmds[3]).text, "Play");
  // Index 0 puts Front before Back among the canvas children, so it is now drawn first,
  // underneath.
  front->gameObject()->SetSiblingIndex(0);
  cmds = engine::CanvasRenderList::Build(scene);
  EXPECT_EQ(Source(cmds[0]), front->gameObject());
}

TEST_F(RenderList, QuadCornersAreScreenPixelsAtTheCanvasScale) {
  // 540 of 1080 and 960 of 1920 both give a scale of 0.5, with the canvas centre at pixel (270,
  // 480).
  events->SetScreenSize(Vec2(540, 960));  // half size
  auto* img = ImageAt("Img", nullptr, Vec2(100, 200), Vec2(200, 100));
  img->sprite = "coin";
  auto q = Quads(engine::CanvasRenderList::Build(scene)).at(0);
  EXPECT_EQ(q.texture, "coin");
  // Canvas (0, 150) .. (200, 250) -> pixels x 270 + c/2, y 480 - c/2.
  EXPECT_EQ(q.corners[0], Vec2(270, 405));  // bottom-left
  // x is 270 + 200 / 2 = 370 and y is 480 - 250 / 2 = 355. The top corner has the smaller y, as
  // pixels count downward.
  EXPECT_EQ(q.corners[2], Vec2(370, 355));  // top-right
  EXPECT_EQ(q.uvs[0], Vec2(0, 0));
  EXPECT_EQ(q.uvs[2], Vec2(1, 1));
}

TEST_F(RenderList, FilledImagesCutTheirQuadByFillAmountAndOrigin) {
  auto* img = ImageAt("Bar", nullptr, Vec2(0), Vec2(500, 100));
  img->type = engine::ImageType::Filled;
  img->SetFillAmount(0.4f);  // pirate progress 2 of 5
  auto q = Quads(engine::CanvasRenderList::Build(scene)).at(0);
  // 0.4 of 500 is 200 pixels. The left edge stays at 540 - 250 = 290, and u is cut to 0.4 so the
  // texture is cropped, not squeezed.
  EXPECT_FLOAT_EQ(q.corners[2].x - q.corners[0].x, 200);
  EXPECT_FLOAT_EQ(q.corners[0].x, 540 - 250);
  EXPECT_FLOAT_EQ(q.uvs[2].x, 0.4f);

  img->fillMethod = engine::FillMethod::Vertical;
  img->fillOrigin = 1;  // from the top
  q = Quads(engine::CanvasRenderList::Build(scene)).at(0);
  EXPECT_FLOAT_EQ(q.corners[1].y, 960 - 50);  // top edge stays
  // The bar spans y 910 to 1010. Filling 0.4 of 100 from the top keeps 910 to 950, so the bottom
  // edge moves up and its v becomes 1 - 0.4 = 0.6.
  EXPECT_FLOAT_EQ(q.corners[0].y - q.corners[1].y, 40);
  EXPECT_FLOAT_EQ(q.uvs[0].y, 0.6f);

  // An empty fill gives no quad at all, not one of zero width.
  img->SetFillAmount(0.0f);
  EXPECT_TRUE(Quads(engine::CanvasRenderList::Build(scene)).empty());
}

TEST_F(RenderList, RadialFillCoversItsShareOfTheRectangle) {
  auto* img = ImageAt("Clock", nullptr, Vec2(0), Vec2(200, 200));
  img->type = engine::ImageType::Filled;
  img->fillMethod = engine::FillMethod::Radial360;
  // The sweep is by angle, so at each eighth (corner to edge middle) the area is exact.
  for (float fill : {0.125f, 0.25f, 0.625f, 1.0f}) {
    img->SetFillAmount(fill);
    // The fill may be split over several quads, so their areas are summed. An eighth is a triangle
    // of 100 * 100 / 2 = 5000 pixels, which is 40000 * 0.125.
    float area = 0;
    for (const auto& q : Quads(engine::CanvasRenderList::Build(scene))) area += Area(q);
    EXPECT_NEAR(area, 200 * 200 * fill, 1.0f) << fill;
  }
  // Clockwise from the bottom: a quarter covers the bottom-left quadrant.
  img->SetFillAmount(0.25f);
  auto quads = Quads(engine::CanvasRenderList::Build(scene));
  for (const auto& q : quads)
    for (const auto& c : q.corners) {
      // Left of the centre means x up to 540, and below it means y from 960 on. The small margin
      // absorbs float rounding.
      EXPECT_LE(c.x, 540.0f + 1e-3f);
      EXPECT_GE(c.y, 960.0f - 1e-3f);
    }
}

TEST_F(RenderList, GroupAlphaButtonTintAndMasksReachTheCommands) {
  auto* panel = Rect("Panel", nullptr, Vec2(0), Vec2(400, 400));
  // The panel has no graphic, so it adds no command itself. It only passes its alpha and its clip
  // rectangle on to its children.
  panel->gameObject()->AddComponent<engine::CanvasGroup>()->alpha = 0.5f;
  panel->gameObject()->AddComponent<engine::RectMask>();
  auto* b = ButtonAt("B", panel->gameObject(), Vec2(0), Vec2(100, 100));
  b->interactable = false;
  auto* faded = ImageAt("Faded", panel->gameObject(), Vec2(0), Vec2(10, 10));
  faded->SetAlpha(0.0f);
  auto quads = Quads(engine::CanvasRenderList::Build(scene));
  ASSERT_EQ(quads.size(), 1u);  // the invisible one is left out
  // The disabled button brings the 0.78 grey, and the group's 0.5 halves the remaining alpha of
  // 0.5 to 0.25.
  EXPECT_EQ(quads[0].color, Vec4(0.78f, 0.78f, 0.78f, 0.25f));
  EXPECT_TRUE(quads[0].clip.enabled);
  // A 400 pixel square centred on (540, 960) starts at (340, 760).
  EXPECT_EQ(quads[0].clip.min, Vec2(340, 760));
  EXPECT_EQ(quads[0].clip.size, Vec2(400, 400));
}

TEST_F(RenderList, TextsShowTheirTermWithParameters) {
  engine::Localization loc;
  loc.AddLanguage("English", "en", {{"best_score", "Best {VALUE}"}});
  auto* t = Rect("Best", nullptr, Vec2(0), Vec2(300, 60))->gameObject()->AddComponent<engine::Text>();
  t->localization = &loc;
  t->SetTerm("best_score");
  t->SetParameter("VALUE", "1250");
  t->fontSize = 50;
  // The object's scale multiplies the font size: 50 * 2 at canvas scale 1 gives 100.
  t->gameObject()->SetLocalScale(engine::Vec3(2));
  auto cmds = engine::CanvasRenderList::Build(scene);
  auto& tc = std::get<engine::TextCommand>(cmds.at(0));
  EXPECT_EQ(tc.text, "Best 1250");
  EXPECT_FLOAT_EQ(tc.fontSize, 100);
}

TEST_F(RenderList, ParticlesEmitMoveFadeAndDie) {
  auto* p = Rect("Gift", nullptr, Vec2(0), Vec2(10, 10))->gameObject()->AddComponent<engine::ParticleEmitter>();
  // With a burst of 5 and a rate of 0 the count stays at exactly 5. Equal speed limits and no
  // spread make the particles move alike, so checking the first one is enough.
  p->burst = 5;
  p->rate = 0;
  p->lifetime = 1.0f;
  p->speedMin = p->speedMax = 100;
  p->direction = 90;
  p->spread = 0;
  p->Play();
  // 30 steps are 0.5 s, half the lifetime: the particles have risen 100 * 0.5 = 50 and faded to
  // about half alpha.
  for (int i = 0; i < 30; ++i) scene.Tick(1.0f / 60);
  ASSERT_EQ(p->particles().size(), 5u);
  EXPECT_NEAR(p->particles()[0].position.y, 50, 1.0f);
  auto quads = Quads(engine::CanvasRenderList::Build(scene));
  ASSERT_EQ(quads.size(), 5u);
  EXPECT_NEAR(quads[0].color.a, 0.5f, 0.02f);
  // The total is 61 steps, about 1.017 s. The one step beyond a full second keeps rounding from
  // leaving particles alive.
  for (int i = 0; i < 31; ++i) scene.Tick(1.0f / 60);
  EXPECT_TRUE(p->particles().empty());
  EXPECT_FALSE(p->IsAlive());
}

}  // namespace

namespace {

using RenderListMore = uitest::UIFixture;

TEST_F(RenderListMore, SlicedImagesKeepTheirBordersWhenTheSpriteIsKnown) {
  auto* img = ImageAt("Panel", nullptr, engine::Vec2(0), engine::Vec2(400, 200));
  img->sprite = "panel";
  img->type = engine::ImageType::Sliced;
  // Stands in for the sprite lookup. Returning false means the sprite is unknown and m is left
  // unset.
  engine::SpriteInfo info = [](const std::string& name, engine::SpriteMeta& m) {
    if (name != "panel") return false;
    m.size = engine::Vec2(64, 64);
    m.border = engine::Vec4(16, 16, 16, 16);
    return true;
  };
  auto cmds = engine::CanvasRenderList::Build(scene, info);
  // The borders cut the image into 3 by 3 slices, listed from the bottom left.
  ASSERT_EQ(cmds.size(), 9u);
  auto& corner = std::get<engine::QuadCommand>(cmds[0]);  // bottom-left slice
  EXPECT_EQ(corner.corners[2] - corner.corners[0], engine::Vec2(16, -16));
  // The corner slice keeps its 16 pixel border at any image size and takes 16 / 64 = 0.25 of the
  // texture each way.
  EXPECT_EQ(corner.uvs[2], engine::Vec2(0.25f, 0.25f));
  EXPECT_EQ(engine::CanvasRenderList::Build(scene).size(), 1u);  // unknown sprite: one quad
}

TEST_F(RenderListMore, ModelViewsAndRawImagesAreListedWithTheirTargets) {
  // The model is created outside the canvas, so only the view's target links it to the interface.
  auto* model = scene.CreateObject("Character");
  auto* mv = Rect("Preview", nullptr, engine::Vec2(0), engine::Vec2(300, 300))->gameObject()->AddComponent<engine::ModelView>();
  mv->target.Reset(model);
  auto* raw = Rect("Replay", nullptr, engine::Vec2(0), engine::Vec2(300, 300))->gameObject()->AddComponent<engine::RawImage>();
  raw->texture = "preview_camera";
  auto cmds = engine::CanvasRenderList::Build(scene);
  ASSERT_EQ(cmds.size(), 2u);
  auto& m = std::get<engine::ModelCommand>(cmds[0]);
  EXPECT_EQ(m.target.get(), model);
  EXPECT_FALSE(m.ownChildren);
  auto& q = std::get<engine::QuadCommand>(cmds[1]);
  // Marks the texture name as a render target, which the name alone would not tell.
  EXPECT_TRUE(q.renderTarget);
  EXPECT_EQ(q.texture, "preview_camera");
}

}  // namespace
