#include <gtest/gtest.h>

#include "screens/ScrollPhysics.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

ScrollPhysics Vertical(int _items, float _size) {
  ScrollPhysics s;
  s.horizontal = false;
  s.snap = false;
  s.itemsCount = _items;
  s.buttonSize = {200, _size};
  return s;
}

ScrollPointer Press(float y) { return {true, false, true, {0, y}}; }
ScrollPointer Hold(float y) { return {false, false, true, {0, y}}; }
ScrollPointer Release(float y) { return {false, true, false, {0, y}}; }
ScrollPointer Idle() { return {}; }

TEST(ScrollPhysics, Range) {
  struct Case {
    int items;
    float size;
    engine::Vec2 extra;
    float min, max;
  };
  const Case cases[] = {
      {5, 100, {0, 0}, -400, 0},
      {5, 100, {50, -20}, -350, -20},
      {0, 100, {0, 0}, 0, 0},          // no items: a single point, never inverted
      {0, 0, {835, -480}, -480, -480},  // the map with nothing open: stays at its start
      {2, 100, {835, -480}, -480, -480},
  };
  for (const auto& c : cases) {
    ScrollPhysics s = Vertical(c.items, c.size);
    s.extraOffset = c.extra;
    EXPECT_FLOAT_EQ(s.Min(), c.min) << c.items;
    EXPECT_FLOAT_EQ(s.Max(), c.max) << c.items;
    EXPECT_FLOAT_EQ(s.Clamp(1e6f), c.max);
    EXPECT_FLOAT_EQ(s.Clamp(-1e6f), c.min);
  }
}

TEST(ScrollPhysics, DragMovesWithThePointerAndCountsTravel) {
  ScrollPhysics s = Vertical(10, 100);
  s.offset = -300;
  s.Step(Press(500), 2.0f, kDt);
  EXPECT_TRUE(s.Step(Hold(540), 2.0f, kDt));  // pointer 40 px down the window
  EXPECT_FLOAT_EQ(s.offset, -300 - 20);       // content follows, in canvas units (÷ screen scale)
  EXPECT_FLOAT_EQ(s.dragAmount, 40);
  s.Step(Hold(520), 2.0f, kDt);
  EXPECT_FLOAT_EQ(s.dragAmount, 60);
  EXPECT_FLOAT_EQ(s.offset, -310);
}

TEST(ScrollPhysics, SlowDragStillCountsAtTheClickAfterRelease) {
  ScrollPhysics s = Vertical(10, 100);
  s.offset = -300;
  s.Step(Press(500), 1.0f, kDt);
  for (int i = 1; i <= 30; ++i) s.Step(Hold(500 + i), 1.0f, kDt);  // 1 px a frame: no fling
  s.Step(Release(530), 1.0f, kDt);
  for (int i = 0; i < 5; ++i) s.Step(Idle(), 1.0f, kDt);  // at rest: the button's click may come later
  EXPECT_FLOAT_EQ(s.dragAmount, 30);
  // The next press starts a fresh count.
  s.Step(Press(100), 1.0f, kDt);
  EXPECT_FLOAT_EQ(s.dragAmount, 0);
}

TEST(ScrollPhysics, TapThatStopsAFlingKeepsItsTravel) {
  ScrollPhysics s = Vertical(100, 100);
  s.offset = -3000;
  s.Step(Press(500), 1.0f, kDt);
  s.Step(Hold(560), 1.0f, kDt);  // fast: 60 px in a frame
  s.Step(Release(560), 1.0f, kDt);
  s.Step(Idle(), 1.0f, kDt);
  ASSERT_GT(std::fabs(s.velocity), 1.0f);
  s.Step(Press(300), 1.0f, kDt);
  EXPECT_FLOAT_EQ(s.dragAmount, 60);
}

TEST(ScrollPhysics, FlingDecaysAndStops) {
  ScrollPhysics s = Vertical(1000, 100);
  s.offset = -50000;
  s.velocity = 40;
  float last = s.offset;
  int frames = 0;
  while (s.velocity != 0 && frames < 100) {
    const float v = s.velocity;
    s.Step(Idle(), 1.0f, kDt);
    ++frames;
    if (s.velocity != 0) {
      EXPECT_FLOAT_EQ(s.velocity, v * 0.85f);
      EXPECT_FLOAT_EQ(s.offset, last - s.velocity);
    }
    last = s.offset;
  }
  EXPECT_LT(frames, 100);
  EXPECT_EQ(s.velocity, 0.0f);
  // Stopped once the speed fell below 3 units a frame: 40 * 0.85^k < 3 first at k = 16.
  EXPECT_EQ(frames, 16);
}

TEST(ScrollPhysics, FlingStopsAtTheEnds) {
  ScrollPhysics s = Vertical(10, 100);
  s.offset = -10;
  s.velocity = -50;  // moving up towards max 0
  s.Step(Idle(), 1.0f, kDt);
  EXPECT_FLOAT_EQ(s.offset, 0);
  EXPECT_EQ(s.velocity, 0.0f);
}

TEST(ScrollPhysics, SnapGlidesToTheSelectedItem) {
  ScrollPhysics s = Vertical(10, 100);
  s.snap = true;
  s.selectedItemIndex = 4;
  for (int i = 0; i < 600; ++i) s.Step(Idle(), 1.0f, kDt);
  EXPECT_NEAR(s.offset, -400, 0.01);
  // An index past the end or none lands inside the range.
  s.selectedItemIndex = 50;
  EXPECT_FLOAT_EQ(s.SnapTarget(), -900);
  s.selectedItemIndex = -1;
  EXPECT_FLOAT_EQ(s.SnapTarget(), 0);
  // MoveTo-style snapping works with snap off and stops at a press.
  ScrollPhysics m = Vertical(10, 100);
  m.moveSnap = true;
  m.selectedItemIndex = 2;
  m.Step(Idle(), 1.0f, kDt);
  EXPECT_LT(m.offset, 0);
  m.Step(Press(10), 1.0f, kDt);
  EXPECT_FALSE(m.moveSnap);
}

TEST(ScrollPhysics, NoPressWhileScrollingIsOff) {
  ScrollPhysics s = Vertical(10, 100);
  s.offset = -300;
  s.canScroll = false;
  s.Step(Press(500), 1.0f, kDt);
  s.Step(Hold(600), 1.0f, kDt);
  EXPECT_FLOAT_EQ(s.offset, -300);
}

}  // namespace
