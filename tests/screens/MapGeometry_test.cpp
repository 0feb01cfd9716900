#include <gtest/gtest.h>

#include <cmath>

#include "screens/MapGeometry.h"

namespace {

using mapgeo::BandInput;
using mapgeo::GetMapPosition;

float CurveLength(float _from, float _to) {
  // Same approximation as the walk: per 0.01 step, sqrt(df^2 + 0.0001).
  double len = 0;
  for (float s = _from; s < _to - 1e-4f; s += 0.01f) {
    const double d = mapgeo::MapFunction(2 * (s + 0.01f)) - mapgeo::MapFunction(2 * s);
    len += std::sqrt(d * d + 0.0001);
  }
  return static_cast<float>(len);
}

TEST(MapGeometry, PathEndsAndSpacing) {
  for (int c : {0, -3, 1000, 5000}) {
    EXPECT_EQ(GetMapPosition(c), engine::Vec2(0, 0)) << c;
  }
  // Buttons climb and follow the curve x = 200 f(y / 200).
  float prevY = 0;
  for (int c = 1; c <= 6; ++c) {
    const engine::Vec2 p = GetMapPosition(c);
    EXPECT_GT(p.y, prevY) << c;
    EXPECT_NEAR(p.x, 200 * mapgeo::MapFunction(2 * p.y / 200), 1e-3) << c;
    EXPECT_LE(std::fabs(p.x), 200.0f) << c;
    prevY = p.y;
  }
  // Point c is where the walked length first reaches c steps of 0.95 curve units: the length up
  // to its s falls short, one more walk step reaches it.
  for (int c = 1; c <= 4; ++c) {
    const float s = GetMapPosition(c).y / 200;
    EXPECT_LT(CurveLength(0, s), c * 0.95f + 1e-3f) << c;
    EXPECT_GE(CurveLength(0, s + 0.01f), c * 0.95f - 1e-3f) << c;
  }
  EXPECT_FLOAT_EQ(mapgeo::MapFunction(0), 0.0f);
  EXPECT_NEAR(mapgeo::MapFunction(-M_PI / 2), -1.0f, 1e-6);
}

TEST(MapGeometry, BandsGatesAndButtons) {
  std::vector<BandInput> in(3);
  in[0] = {{true, true, true}, true, "Second", true};
  in[1] = {{true, false, false, false}, true, "Third", false};
  in[2] = {{false, false}, false, "", false};
  const float W = 1080;
  const auto m = mapgeo::BuildMapLayout(in, W);
  ASSERT_EQ(m.bands.size(), 3u);
  ASSERT_EQ(m.buttons.size(), 9u);
  const float a0 = GetMapPosition(2).y, a1 = GetMapPosition(3).y, a2 = GetMapPosition(1).y;

  const auto& b0 = m.bands[0];
  EXPECT_FLOAT_EQ(b0.position.y, -200 - 200);
  EXPECT_FLOAT_EQ(b0.size.x, W);
  EXPECT_FLOAT_EQ(b0.size.y, a0 + 400 + 200);
  EXPECT_FLOAT_EQ(b0.gatePosition.y, a0 + 200);
  EXPECT_FLOAT_EQ(b0.gateBandPosition.y, a0 + 200 - 400);
  EXPECT_TRUE(b0.gateVisible);
  EXPECT_FALSE(b0.lockShown);  // next location is open
  EXPECT_FLOAT_EQ(b0.gateImageX, -700);
  EXPECT_EQ(b0.gateName, "Second");
  EXPECT_EQ(b0.levelCounter, 3);

  const auto& b1 = m.bands[1];
  const float sum1 = a0 + 400;
  EXPECT_FLOAT_EQ(b1.position.y, sum1 - 200);
  EXPECT_FLOAT_EQ(b1.size.y, a1 + 400);  // middle band: no extra 200
  EXPECT_TRUE(b1.lockShown);
  EXPECT_FLOAT_EQ(b1.gateImageX, 100);
  EXPECT_EQ(b1.levelCounter, 7);
  EXPECT_EQ(b1.firstButton, 3);
  EXPECT_EQ(m.buttons[3], engine::Vec2(0, sum1));  // a band's first button at its origin
  EXPECT_EQ(m.buttons[4], engine::Vec2(GetMapPosition(1).x, sum1 + GetMapPosition(1).y));

  const auto& b2 = m.bands[2];  // last: no visible gate, lock shown, its gate band's text shown
  EXPECT_FALSE(b2.gateVisible);
  EXPECT_TRUE(b2.gateTextShown);
  EXPECT_FALSE(b1.gateTextShown);
  EXPECT_TRUE(b2.lockShown);
  EXPECT_EQ(b2.gateName, "");
  EXPECT_FLOAT_EQ(b2.size.y, a2 + 400 + 200);

  // Scroll stops just above the gate of the last open location.
  EXPECT_FLOAT_EQ(m.scrollHeight, 160 + b1.gatePosition.y + 200);
  EXPECT_EQ(m.scrollItems, 7);
  EXPECT_FLOAT_EQ(m.ItemHeight(), m.scrollHeight / 7);

  // Paths: unlocked through 0,1,2,3; locked from button 3 through 4..8.
  ASSERT_EQ(m.unlockedPath.size(), 4u);
  ASSERT_EQ(m.lockedPath.size(), 6u);
  EXPECT_EQ(m.lockedPath[0], m.buttons[3]);
  EXPECT_EQ(m.lockedPath.back(), m.buttons[8]);
}

TEST(MapGeometry, NoOpenLocationMeansNoScroll) {
  const auto m = mapgeo::BuildMapLayout({{{false, false}, false, "", false}}, 1080);
  EXPECT_FLOAT_EQ(m.scrollHeight, 0);
  EXPECT_EQ(m.scrollItems, 0);
  EXPECT_FLOAT_EQ(m.ItemHeight(), 0);
  // Everything locked from the first button: the locked path starts there.
  EXPECT_EQ(m.lockedPath.size(), 2u);
  EXPECT_TRUE(m.unlockedPath.empty());
  EXPECT_TRUE(mapgeo::BuildMapLayout({}, 1080).buttons.empty());
}

TEST(MapGeometry, SelectionOnRefresh) {
  struct Case {
    int selected;
    std::vector<bool> unlocked;
    int expect;
  };
  const Case cases[] = {
      {-1, {true, true, false, false}, 1},  // end of the open run
      {-1, {true, true, true}, 2},          // all open: the last
      {-1, {false, false}, 0},              // nothing open: the first
      {2, {true, false, false}, 2},         // a selection stays
      {7, {true, true}, 1},                 // out of range: treated as none
      {-1, {}, -1},
  };
  for (const auto& c : cases) EXPECT_EQ(mapgeo::SelectOnRefresh(c.selected, c.unlocked), c.expect) << c.selected;
}

TEST(MapGeometry, VisibilityBand) {
  const float h = 1500;  // limit +-1000
  EXPECT_TRUE(mapgeo::ItemVisible(0, 0, h));
  EXPECT_TRUE(mapgeo::ItemVisible(1999, -1000, h));
  EXPECT_FALSE(mapgeo::ItemVisible(2000, -1000, h));
  EXPECT_FALSE(mapgeo::ItemVisible(-1000, 0, h));
}

}  // namespace

namespace {

mapgeo::MapLayout TwoBands() {
  std::vector<BandInput> in(2);
  in[0] = {{true, true, true}, true, "Second", true};
  in[1] = {{true, true, false, false}, true, "", false};
  return mapgeo::BuildMapLayout(in, 1080);
}

TEST(MapGeometry, ButtonIndexCountsOverTheWholeMap) {
  const auto m = TwoBands();
  struct Case {
    int band, position, expect;
  };
  const Case cases[] = {
      {0, 0, 0}, {0, 2, 2},   // first band
      {1, 0, 3}, {1, 3, 6},   // the second band goes on where the first ended
      {1, 4, -1}, {0, -1, -1}, {2, 0, -1}, {-1, 0, -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(mapgeo::ButtonIndex(m, c.band, c.position), c.expect) << c.band << "/" << c.position;
  EXPECT_FLOAT_EQ(m.bands[1].originY, m.buttons[3].y);
  EXPECT_EQ(m.bands[1].buttonCount, 4);
}

TEST(MapGeometry, PathLineFollowsTheCurveInsideABandAndRunsStraightBetweenBands) {
  const auto m = TwoBands();
  const int samples = 8;
  // Inside one band: every point lies on the winding path and the line climbs.
  const auto inBand = mapgeo::PathLine(m, {0, 1, 2}, samples);
  ASSERT_EQ(inBand.size(), static_cast<size_t>(2 * samples + 1));
  EXPECT_EQ(inBand.front(), m.buttons[0]);
  EXPECT_EQ(inBand[samples], m.buttons[1]);
  EXPECT_EQ(inBand.back(), m.buttons[2]);
  for (size_t i = 1; i < inBand.size(); ++i) {
    EXPECT_GT(inBand[i].y, inBand[i - 1].y) << i;
    EXPECT_NEAR(inBand[i].x, 200 * mapgeo::MapFunction(2 * inBand[i].y / 200), 0.05f) << i;
  }
  // Across the gate (button 2 of band 0 to button 3 of band 1): one straight stretch.
  const auto across = mapgeo::PathLine(m, {2, 3}, samples);
  ASSERT_EQ(across.size(), 2u);
  // Buttons that are not neighbours (a gap in the open run) are joined straight too.
  EXPECT_EQ(mapgeo::PathLine(m, {0, 2}, samples).size(), 2u);
  // Fewer than two valid buttons: no line.
  EXPECT_TRUE(mapgeo::PathLine(m, {1}, samples).empty());
  EXPECT_TRUE(mapgeo::PathLine(m, {1, 99}, samples).empty());
}

TEST(MapGeometry, PathIndicesOfBothLines) {
  struct Case {
    std::vector<bool> unlocked;
    std::vector<int> open, locked;
  };
  const Case cases[] = {
      {{true, true, false, false}, {0, 1}, {1, 2, 3}},  // locked line starts at the last open button
      {{false, false}, {}, {0, 1}},                     // all locked: from the first button
      {{true, true}, {0, 1}, {}},
      {{true, false, true, false}, {0, 2}, {0, 1, 3}},  // started once, at the first locked one
  };
  for (const auto& c : cases) {
    std::vector<int> open, locked;
    mapgeo::PathIndices(c.unlocked, open, locked);
    EXPECT_EQ(open, c.open);
    EXPECT_EQ(locked, c.locked);
  }
}

TEST(MapGeometry, DecorationsAlternateBesideThePath) {
  std::vector<BandInput> in(2);
  in[0] = {std::vector<bool>(4, true), true, "", true};
  in[1] = {std::vector<bool>(12, true), true, "", true};
  const auto m = mapgeo::BuildMapLayout(in, 1080);
  // Fixed draws: each whole number is the lowest of its range, each value 0.
  auto lowest = [](int lo, int) { return lo; };
  auto zero = [] { return 0.0f; };
  const auto d = mapgeo::PlanDecorations(m, 1, 2, 3, lowest, zero);
  // Band 1 starts at button 4: buttons 4+i with an even map index, 1 < i < 9 -> i = 2, 4, 6, 8.
  ASSERT_EQ(d.size(), 4u);
  const int expectButtons[] = {6, 8, 10, 12};
  for (size_t j = 0; j < d.size(); ++j) EXPECT_EQ(d[j].button, expectButtons[j]) << j;
  // Kinds cycle big-left, small, big-right, big-left.
  EXPECT_FALSE(d[0].small);
  EXPECT_FLOAT_EQ(d[0].position.x, -320);
  EXPECT_FLOAT_EQ(d[0].position.y, m.buttons[6].y - 0);  // value 0: dropped by a draw of 0..99
  EXPECT_TRUE(d[1].small);
  const float bx = m.buttons[8].x;
  EXPECT_FLOAT_EQ(d[1].position.x, (bx >= 0 ? 100.0f : -100.0f) - bx);
  EXPECT_FLOAT_EQ(d[1].position.y, m.buttons[8].y - 100);
  EXPECT_FALSE(d[2].small);
  EXPECT_FLOAT_EQ(d[2].position.x, 260);
  EXPECT_FALSE(d[3].small);
  EXPECT_FLOAT_EQ(d[3].position.x, -320);
  for (const auto& e : d) EXPECT_TRUE(e.mirrored);  // value 0 never exceeds 0.5
  // A band too short, or an empty sprite list, gets none.
  EXPECT_TRUE(mapgeo::PlanDecorations(m, 0, 2, 3, lowest, zero).empty());
  EXPECT_TRUE(mapgeo::PlanDecorations(m, 1, 0, 3, lowest, zero).empty());
  EXPECT_TRUE(mapgeo::PlanDecorations(m, 5, 2, 3, lowest, zero).empty());
}

}  // namespace
