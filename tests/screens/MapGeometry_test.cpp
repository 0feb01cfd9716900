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
