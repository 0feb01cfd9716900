#include "UIFixture.h"

namespace {

using engine::Vec2;
using uitest::UIFixture;

using Geometry = UIFixture;

void ExpectNear(Vec2 a, Vec2 b, float tol = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
}

TEST_F(Geometry, ScaleToFitMatchesWidthOrHeight) {
  events->SetScreenSize(Vec2(540, 960));
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
  ExpectNear(canvas->size(), Vec2(1080, 1920));
  events->SetScreenSize(Vec2(1080, 2340));  // a taller phone, matched by width
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f);
  ExpectNear(canvas->size(), Vec2(1080, 2340));
  // The scale is now 2340 / 1920 = 1.21875, so the width shrinks to about 886.15. Only the field
  // is written, and the next read of the size must already follow it.
  canvas->matchWidthOrHeight = 1.0f;  // by height: the canvas is 1920 high
  ExpectNear(canvas->size(), Vec2(1080 * 1920 / 2340.0f, 1920), 0.01f);
  ExpectNear(canvas->ViewportToCanvas(Vec2(1, 1)), canvas->size() * 0.5f, 0.01f);
}

// Expanding, the whole reference rectangle fits in any window: the canvas is the reference size
// along the window's tighter side and longer along the other, with the window's aspect.
TEST_F(Geometry, ExpandFitsTheReferenceInsideEveryWindow) {
  canvas->screenMatch = engine::Canvas::ScreenMatch::Expand;
  struct Case {
    Vec2 screen;
    float scale;
    Vec2 canvasSize;
  } cases[] = {
      {Vec2(540, 960), 0.5f, Vec2(1080, 1920)},                  // the reference aspect
      {Vec2(400, 900), 400 / 1080.0f, Vec2(1080, 2430)},         // narrower: by width
      {Vec2(720, 960), 0.5f, Vec2(1440, 1920)},                  // wider: by height
      {Vec2(1000, 700), 700 / 1920.0f, Vec2(1000 * 1920 / 700.0f, 1920)},
      {Vec2(1920, 1080), 1080 / 1920.0f, Vec2(3413.333f, 1920)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen.x << " x " << c.screen.y);
    events->SetScreenSize(c.screen);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), c.scale);
    ExpectNear(canvas->size(), c.canvasSize, 0.01f);
    // The reference rectangle's corners, centred, land inside the window.
    const Vec2 topLeft = canvas->CanvasToScreen(Vec2(-540, 960)), bottomRight = canvas->CanvasToScreen(Vec2(540, -960));
    EXPECT_GE(topLeft.x, -1e-3f);
    EXPECT_GE(topLeft.y, -1e-3f);
    EXPECT_LE(bottomRight.x, c.screen.x + 1e-3f);
    EXPECT_LE(bottomRight.y, c.screen.y + 1e-3f);
  }
}

// Corner-anchored and stretched elements keep their anchored positions on two canvas sizes,
// while their places on the canvas follow the edges they are anchored to.
TEST_F(Geometry, AnchorsAndPivotsAtTwoCanvasSizes) {
  auto* topRight = Rect("TopRight", nullptr, Vec2(-20, -30), Vec2(100, 50), Vec2(1, 1), Vec2(1, 1));
  auto* bottomLeft = Rect("BottomLeft", nullptr, Vec2(10, 10), Vec2(200, 80), Vec2(0, 0), Vec2(0, 0));
  auto* bar = Rect("Bar", nullptr, Vec2(0, 0), Vec2(-40, 100), Vec2(0, 1), Vec2(0.5f, 1));
  // With the anchors apart, sizeDelta is added to the distance between them: 1080 - 40 = 1040
  // wide.
  bar->SetAnchors(Vec2(0, 1), Vec2(1, 1));  // stretched across the top
  auto* child = Rect("Child", bar->gameObject(), Vec2(0, 0), Vec2(50, 50), Vec2(1, 0), Vec2(1, 0));

  struct Case {
    Vec2 screen;
    Vec2 canvasSize;
  } cases[] = {{Vec2(1080, 1920), Vec2(1080, 1920)}, {Vec2(1080, 2340), Vec2(1080, 2340)}};
  // The same elements serve both sizes, so a place remembered from the first screen would fail on
  // the second.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.screen.y);
    events->SetScreenSize(c.screen);
    Vec2 half = c.canvasSize * 0.5f;
    auto tr = topRight->CanvasCorners();  // bl, tl, tr, br
    ExpectNear(tr[2], Vec2(half.x - 20, half.y - 30));
    ExpectNear(tr[0], Vec2(half.x - 120, half.y - 80));
    ExpectNear(bottomLeft->CanvasCorners()[0], Vec2(-half.x + 10, -half.y + 10));
    ExpectNear(bar->size(), Vec2(c.canvasSize.x - 40, 100));
    // The pivot is at mid-width, so the missing 40 is shared as 20 on each side: -540 + 20 = -520.
    ExpectNear(bar->CanvasCorners()[1], Vec2(-half.x + 20, half.y));
    ExpectNear(child->CanvasCorners()[3], Vec2(half.x - 20, half.y - 100));  // bar's bottom-right
    ExpectNear(topRight->anchoredPosition(), Vec2(-20, -30));
  }
}

TEST_F(Geometry, LocalPositionAndAnchoredPositionStayConsistent) {
  auto* r = Rect("R", nullptr, Vec2(0, 0), Vec2(100, 100), Vec2(0, 1), Vec2(0, 1));
  ExpectNear(Vec2(r->gameObject()->localPosition()), Vec2(-540, 960));
  r->gameObject()->SetLocalPosition(r->gameObject()->localPosition() - engine::Vec3(0, 50, 0));  // a scroller moving its content
  ExpectNear(r->anchoredPosition(), Vec2(0, -50));
  r->SetAnchoredX(25);
  EXPECT_FLOAT_EQ(r->gameObject()->localPosition().x, -515);
}

TEST_F(Geometry, ScreenViewportAndWorldPointsMapBothWays) {
  events->SetScreenSize(Vec2(540, 960));
  auto* r = Rect("Icon", nullptr, Vec2(100, -200), Vec2(40, 40));
  auto q = r->ScreenCorners();
  ExpectNear(q[1], Vec2(270 + 40, 480 + 90));  // top-left: canvas (80, -180) at half scale
  Vec2 c = canvas->WorldToCanvas(r->gameObject()->position());
  ExpectNear(c, Vec2(100, -200));
  ExpectNear(canvas->ViewportToCanvas(canvas->CanvasToViewport(c)), c);
  ExpectNear(canvas->ScreenToCanvas(canvas->CanvasToScreen(c)), c);
  ExpectNear(canvas->CanvasToViewport(Vec2(0, 0)), Vec2(0.5f, 0.5f));
}

TEST_F(Geometry, NegativeScaleMirrorsAndZeroScaleHitsNothing) {
  auto* img = ImageAt("Flag", nullptr, Vec2(100, 0), Vec2(100, 50));
  auto* rt = img->rectTransform();
  rt->SetPivot(Vec2(0, 0.5f));
  rt->SetAnchoredPosition(Vec2(100, 0));
  img->gameObject()->SetLocalScale(engine::Vec3(-1, 1, 1));  // mirrored about its pivot
  auto q = rt->CanvasCorners();
  ExpectNear(q[0], Vec2(100, -25));
  ExpectNear(q[2], Vec2(0, 25));
  EXPECT_EQ(events->Raycast(Px(50, 0)).graphic, img);
  EXPECT_EQ(events->Raycast(Px(150, 0)).graphic, nullptr);
  img->gameObject()->SetLocalScale(engine::Vec3(0, 1, 1));
  EXPECT_EQ(events->Raycast(Px(100, 0)).graphic, nullptr);
}

TEST_F(Geometry, RotationTurnsTheRectangleAboutItsPivot) {
  auto* img = ImageAt("Needle", nullptr, Vec2(0, 0), Vec2(200, 20));
  img->gameObject()->SetLocalRotation(engine::EulerDegrees(0, 0, 90));
  EXPECT_EQ(events->Raycast(Px(0, 90)).graphic, img);
  EXPECT_EQ(events->Raycast(Px(90, 0)).graphic, nullptr);
}

}  // namespace
