/*
 * Checks the stacking and grid layouts by the top-left corners and sizes they give to child
 * rectangles. Children are created at throwaway positions, then a canvas refresh, or Apply on one
 * layout, places them. Panels are centred on the canvas, so a panel of height h has its top at y =
 * h / 2 and places are counted down from there.
 */
#include "UIFixture.h"

#include "engine/ui/LayoutGroup.h"

namespace {

using engine::Vec2;
using uitest::UIFixture;

using Layout = UIFixture;

Vec2 TopLeft(engine::RectTransform* r) { return r->CanvasCorners()[1]; }

TEST_F(Layout, VerticalStackPlacesChildrenTopDownSkippingInactiveOnes) {
  auto* panel = Rect("Panel", nullptr, Vec2(0, 0), Vec2(400, 600));
  auto* stack = panel->gameObject()->AddComponent<engine::VerticalLayout>();
  // The 20 is the gap above the first child; the two 10s leave 380 of the 400 width for children.
  stack->padding = engine::Vec4(10, 10, 20, 0);
  stack->spacing = 5;
  stack->childAlignment = engine::HorizontalAlign::Center;
  auto* a = Rect("A", panel->gameObject(), Vec2(0), Vec2(100, 50));
  auto* hidden = Rect("Hidden", panel->gameObject(), Vec2(0), Vec2(100, 70));
  hidden->gameObject()->SetActive(false);
  // Placement must go by the rectangle's edges: a stack that put pivots in line would shift this
  // child.
  auto* b = Rect("B", panel->gameObject(), Vec2(0), Vec2(200, 30), Vec2(0.5f), Vec2(0, 0));  // other pivot
  canvas->Refresh();
  // Panel top is y = 300; first child starts 20 below.
  EXPECT_EQ(TopLeft(a), Vec2(-50, 280));
  // 280 - 50 - 5 = 225. Counting the hidden child would take off another 70 + 5.
  EXPECT_EQ(TopLeft(b), Vec2(-100, 225));

  stack->fitHeight = true;
  stack->controlChildWidth = true;
  stack->Apply();
  EXPECT_FLOAT_EQ(panel->size().y, 20 + 50 + 5 + 30);
  EXPECT_FLOAT_EQ(a->size().x, 380);
}

TEST_F(Layout, TwoColumnGridFillsRowsFromTheTopLeft) {
  auto* panel = Rect("Grid", nullptr, Vec2(0, 0), Vec2(640, 1000));
  auto* grid = panel->gameObject()->AddComponent<engine::GridLayout>();
  grid->cellSize = Vec2(300, 400);
  grid->spacing = Vec2(20, 20);
  grid->childAlignment = engine::HorizontalAlign::Center;
  std::vector<engine::RectTransform*> cells;
  for (int i = 0; i < 3; ++i) cells.push_back(Rect("Cell" + std::to_string(i), panel->gameObject(), Vec2(0), Vec2(10, 10)));
  canvas->Refresh();
  // Two 300-wide columns with a 20 gap, centred in 640: they start at -310.
  EXPECT_EQ(TopLeft(cells[0]), Vec2(-310, 500));
  // The second column starts at -310 + 300 + 20 = 10, and the second row at 500 - 400 - 20 = 80.
  EXPECT_EQ(TopLeft(cells[1]), Vec2(10, 500));
  EXPECT_EQ(TopLeft(cells[2]), Vec2(-310, 80));
  EXPECT_EQ(cells[2]->size(), Vec2(300, 400));
  grid->fitHeight = true;
  grid->Apply();
  // Three cells need two rows: 2 * 400 + 20.
  EXPECT_FLOAT_EQ(panel->size().y, 820);
}

TEST_F(Layout, NestedFittedStacksSettleInOneRefresh) {
  auto* outer = Rect("Outer", nullptr, Vec2(0, 0), Vec2(400, 1000));
  outer->gameObject()->AddComponent<engine::VerticalLayout>()->spacing = 10;
  auto* inner = Rect("Inner", outer->gameObject(), Vec2(0), Vec2(400, 0));
  auto* innerStack = inner->gameObject()->AddComponent<engine::VerticalLayout>();
  // The inner height starts at 0 and must be settled before the outer stack places what follows;
  // otherwise the last element would land at 490 and not at 190.
  innerStack->fitHeight = true;
  for (int i = 0; i < 3; ++i) Rect("Row" + std::to_string(i), inner->gameObject(), Vec2(0), Vec2(400, 100));
  auto* after = Rect("After", outer->gameObject(), Vec2(0), Vec2(400, 50));
  canvas->Refresh();
  EXPECT_FLOAT_EQ(inner->size().y, 300);
  EXPECT_FLOAT_EQ(TopLeft(after).y, 500 - 300 - 10);
}

}  // namespace
