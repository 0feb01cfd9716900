// A canvas lays out again only after something its layouts read changed, and every such change
// gets it laid out: after the change and one refresh, a further layout moves nothing.
#include <functional>
#include <string>
#include <vector>

#include "UIFixture.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/UITweens.h"

namespace {

using engine::Vec2;
using uitest::UIFixture;

// A stack of three rows in a panel stretched across the canvas, children as wide as it.
class LayoutDirty : public UIFixture {
 protected:
  // Building is a separate void function because the ASSERT macros return from the function they
  // stand in, which a constructor does not allow.
  LayoutDirty() { Build(); }
  // A fresh panel on the reference screen, laid out.
  void Build() {
    // Null on the first call, from the constructor; later calls come from the table test, which
    // wants each case to start from an untouched panel. The screen size is reset too, since one
    // case changes it.
    if (panel) scene.Destroy(panel->gameObject());
    events->SetScreenSize(Vec2(1080, 1920));
    rows.clear();
    panel = Rect("Panel", nullptr, Vec2(0), Vec2(0, 1200));
    // Anchored from the left to the right edge with a width of 0 added, the panel follows the
    // canvas width while its height stays 1200.
    panel->SetAnchors(Vec2(0, 0.5f), Vec2(1, 0.5f));
    stack = panel->gameObject()->AddComponent<engine::VerticalLayout>();
    stack->spacing = 10;
    stack->controlChildWidth = true;
    for (const char* name : {"A", "B", "C"}) rows.push_back(Rect(name, panel->gameObject(), Vec2(0), Vec2(100, 50)));
    canvas->Refresh();
    // Checks the starting point: clean and free of drift, so what a test finds later is due to its
    // own change.
    ASSERT_FALSE(canvas->layoutDirty());
    ASSERT_EQ(canvas->LayoutDrift(), "");
  }
  engine::RectTransform* panel = nullptr;
  engine::VerticalLayout* stack = nullptr;
  std::vector<engine::RectTransform*> rows;
};

TEST_F(LayoutDirty, EveryChangeALayoutReadsGetsTheCanvasLaidOutAgain) {
  struct Case {
    const char* change;
    std::function<void()> make;
  };
  // Each entry captures this and not a row, because Build replaces the panel, the stack and the
  // rows before every case runs; a pointer taken here would be stale by then.
  const std::vector<Case> cases = {
      {"a row resized, children kept anchored", [this] { rows[0]->SetSizeDelta(Vec2(100, 90)); }},
      {"a row resized alone", [this] { rows[0]->SetSizeDeltaOnly(Vec2(100, 90)); }},
      {"a row's pivot", [this] { rows[1]->SetPivot(Vec2(0, 0)); }},
      {"a row's anchors", [this] { rows[1]->SetAnchors(Vec2(0), Vec2(0)); }},
      {"a row hidden", [this] { rows[0]->gameObject()->SetActive(false); }},
      {"a row moved out of its place", [this] { rows[2]->SetAnchoredPosition(Vec2(300, 300)); }},
      {"a row moved along y", [this] { rows[2]->SetAnchoredY(-700); }},
      {"rows reordered", [this] { rows[2]->gameObject()->SetSiblingIndex(0); }},
      {"a row taken out", [this] { rows[0]->gameObject()->SetParent(root, false); }},
      {"a row destroyed", [this] { scene.Destroy(rows[0]->gameObject()); }},
      {"a row added", [this] { Rect("D", panel->gameObject(), Vec2(0), Vec2(100, 70))->gameObject()->SetSiblingIndex(0); }},
      {"the panel resized", [this] { panel->SetSizeDelta(Vec2(-200, 1200)); }},
      {"the screen resized", [this] { events->SetScreenSize(Vec2(1440, 1920)); }},
      {"a group field, marked", [this] {
         stack->spacing = 40;
         stack->MarkLayoutDirty();
       }},
      {"the group disabled and its rows moved", [this] {
         // The row is moved while the group is off, so after the group is enabled again a refresh
         // must put the row back in its place.
         stack->SetEnabled(false);
         rows[0]->SetAnchoredPosition(Vec2(0, 500));
         stack->SetEnabled(true);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    Build();
    c.make();
    canvas->Refresh();
    EXPECT_FALSE(canvas->layoutDirty());
    EXPECT_EQ(canvas->LayoutDrift(), "") << "the change did not get the canvas laid out";
  }
}

TEST_F(LayoutDirty, AnchoredTweenOfARowIsUndoneByTheLayoutAsItRuns) {
  const Vec2 place = rows[1]->anchoredPosition();
  // The ten ticks cover half of this 1 s move. After each tick the row is still in its place, so
  // the layout has to run after the tween's write within the same tick.
  engine::tween::AnchorPos(rows[1], Vec2(400, 0), 1.0f);
  for (int i = 0; i < 10; ++i) {
    scene.Tick(0.05f);
    EXPECT_EQ(rows[1]->anchoredPosition(), place) << "frame " << i;
  }
}

TEST_F(LayoutDirty, ASettledCanvasDoesNotLayOutAgainForFramesHitTestsOrChangesThatMoveNothingPlaced) {
  auto* free = ImageAt("Free", nullptr, Vec2(0, 800), Vec2(100, 100));
  // Lets the new image settle before the pass count is read, so its arrival is not counted against
  // the loop.
  scene.Tick(1.0f / 60);
  const int passes = canvas->layoutPasses();
  for (int i = 0; i < 5; ++i) {
    free->rectTransform()->SetAnchoredPosition(Vec2(10.0f * i, 800));  // not placed by a group
    rows[2]->gameObject()->SetSiblingIndex(1 << 30);                     // already the last
    events->Raycast(Px(0, 0));
    scene.Tick(1.0f / 60);
  }
  EXPECT_EQ(canvas->layoutPasses(), passes);
  EXPECT_FALSE(canvas->layoutDirty());
}

TEST_F(LayoutDirty, AFittedGroupSettlesInOneRefreshAndNestedCanvasesMarkTheRoot) {
  stack->fitHeight = true;
  stack->MarkLayoutDirty();
  canvas->Refresh();
  // The panel shrinks from 1200 to 170: three rows of 50 and two gaps of 10. With no drift left,
  // one refresh was enough for rows and panel to agree.
  EXPECT_FLOAT_EQ(panel->size().y, 3 * 50 + 2 * 10);
  EXPECT_EQ(canvas->LayoutDrift(), "");

  auto* sub = Rect("Sub", rows[0]->gameObject(), Vec2(0), Vec2(10, 10));
  sub->gameObject()->AddComponent<engine::Canvas>();  // a nested canvas in a row
  auto* inner = Rect("Inner", sub->gameObject(), Vec2(0), Vec2(10, 10));
  scene.Tick(1.0f / 60);
  canvas->Refresh();
  ASSERT_FALSE(canvas->layoutDirty());
  inner->SetSizeDelta(Vec2(20, 20));  // the nested canvas's own element
  EXPECT_TRUE(canvas->layoutDirty()) << "the root hears its nested canvas";
  canvas->Refresh();
  // The row grows by 30, and one refresh takes the panel from 170 to 200.
  rows[1]->SetSizeDelta(Vec2(100, 80));
  canvas->Refresh();
  EXPECT_FLOAT_EQ(panel->size().y, 50 + 80 + 50 + 2 * 10);
}

TEST_F(LayoutDirty, ARectFindsItsCanvasAgainAfterAReparentOrACanvasComingAndGoing) {
  auto* row = rows[0];
  EXPECT_EQ(row->canvas(), canvas);
  auto* otherRoot = scene.CreateObject("Other");
  otherRoot->AddComponent<engine::RectTransform>();
  auto* other = otherRoot->AddComponent<engine::Canvas>();
  row->gameObject()->SetParent(otherRoot, false);
  EXPECT_EQ(row->canvas(), other) << "reparented";
  auto* between = scene.CreateObject("Between", otherRoot);
  between->AddComponent<engine::RectTransform>();
  // The nearest canvas above is what counts, so an object without one in between changes nothing;
  // the answer moves to that object once it gets a canvas of its own, and back when that is
  // destroyed.
  row->gameObject()->SetParent(between, false);
  EXPECT_EQ(row->canvas(), other);
  auto* nested = between->AddComponent<engine::Canvas>();
  EXPECT_EQ(row->canvas(), nested) << "a canvas added above";
  between->DestroyComponent(nested);
  EXPECT_EQ(row->canvas(), other) << "the nearer canvas destroyed";
  row->gameObject()->SetParent(nullptr, false);
  EXPECT_EQ(row->canvas(), nullptr) << "out of every canvas";
}

}  // namespace
