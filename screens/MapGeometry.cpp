/*
 * Builds the world map as plain coordinates. BuildMapLayout stacks the bands upwards, places their
 * buttons with GetMapPosition, and hands positions and lock flags to BuildPaths for the two path
 * lines. PathLine later refines such a line into a drawable curve, using the band origins kept in
 * the layout. Both rely on the same PathFunction, which is what keeps the curve running through
 * the buttons. Button indices count over the whole map, while level positions start at 0 in each
 * band.
 */
#include "screens/MapGeometry.h"

#include <cmath>

namespace mapgeo {
namespace {

float PathFunction(float _s) { return MapFunction(2.0f * _s); }

}  // namespace

// The square root steepens the curve near its zero crossings and flattens its peaks; the sign is
// put back afterwards because the root is taken of the absolute value.
float MapFunction(float _x) {
  const float s = std::sin(_x);
  const float r = std::sqrt(std::fabs(s));
  return s < 0 ? -r : (s > 0 ? r : 0.0f);
}

// Walks the curve from its start on each call, adding up chord lengths until `_count` stretches of
// kPathStep are done, so the cost grows with `_count`. Buttons are therefore evenly spaced along
// the curve, not in height.
engine::Vec2 GetMapPosition(int _count) {
  if (_count < 1 || _count > 999) return {0, 0};
  // Walk in integer steps so that the running s does not drift with float sums.
  double length = 0.0;
  int point = 0;
  for (long step = 0; step < 3141593; ++step) {
    const float s = static_cast<float>(step) * 0.01f;
    const double dy = PathFunction(s + 0.01f) - PathFunction(s);
    // 0.0001 is the square of the 0.01 step in s, so this is the chord length by Pythagoras.
    length += std::sqrt(dy * dy + 0.0001);
    if (length >= kPathStep) {
      if (++point == _count) return {kPathScale * PathFunction(s), kPathScale * s};
      // Carries the overshoot into the next stretch so that spacing errors do not add up. A single
      // chord is far shorter than kPathStep, so one step can never complete two stretches.
      length -= kPathStep;
    }
  }
  return {0, 0};
}

void PathIndices(const std::vector<bool>& _unlocked, std::vector<int>& _unlockedPath, std::vector<int>& _lockedPath) {
  _unlockedPath.clear();
  _lockedPath.clear();
  for (int k = 0; k < static_cast<int>(_unlocked.size()); ++k) {
    if (_unlocked[static_cast<size_t>(k)]) {
      _unlockedPath.push_back(k);
      continue;
    }
    // Joins the locked line to the button before it: flags open, open, locked, locked give
    // unlocked 0, 1 and locked 1, 2, 3. If button 0 is locked there is nothing to join.
    if (_lockedPath.empty() && k > 0) _lockedPath.push_back(k - 1);
    _lockedPath.push_back(k);
  }
}

int ButtonIndex(const MapLayout& _layout, int _band, int _levelPosition) {
  if (_band < 0 || _band >= static_cast<int>(_layout.bands.size())) return -1;
  const Band& b = _layout.bands[static_cast<size_t>(_band)];
  if (_levelPosition < 0 || _levelPosition >= b.buttonCount) return -1;
  return b.firstButton + _levelPosition;
}

namespace {

// The band holding button `_k`, or -1.
int BandOf(const MapLayout& _layout, int _k) {
  for (size_t g = 0; g < _layout.bands.size(); ++g) {
    const Band& b = _layout.bands[g];
    if (_k >= b.firstButton && _k < b.firstButton + b.buttonCount) return static_cast<int>(g);
  }
  return -1;
}

}  // namespace

std::vector<engine::Vec2> PathLine(const MapLayout& _layout, const std::vector<int>& _indices, int _samples) {
  std::vector<engine::Vec2> out;
  const int n = static_cast<int>(_layout.buttons.size());
  std::vector<int> valid;
  for (int k : _indices)
    if (k >= 0 && k < n) valid.push_back(k);
  if (valid.size() < 2) return out;
  out.push_back(_layout.buttons[static_cast<size_t>(valid[0])]);
  for (size_t j = 1; j < valid.size(); ++j) {
    const int a = valid[j - 1], b = valid[j];
    const engine::Vec2 pa = _layout.buttons[static_cast<size_t>(a)], pb = _layout.buttons[static_cast<size_t>(b)];
    const int band = BandOf(_layout, a);
    // Only direct neighbours in one band share a stretch of the curve; a skipped button or a band
    // change gets a straight segment.
    if (b == a + 1 && band >= 0 && band == BandOf(_layout, b) && _samples > 0) {
      const float origin = _layout.bands[static_cast<size_t>(band)].originY;
      // Height is linear in s, so a button's curve parameter can be recovered from its y: 300
      // units above the origin is s = 1.5.
      const float s0 = (pa.y - origin) / kPathScale, s1 = (pb.y - origin) / kPathScale;
      for (int i = 1; i < _samples; ++i) {
        const float s = s0 + (s1 - s0) * static_cast<float>(i) / static_cast<float>(_samples);
        out.push_back({kPathScale * PathFunction(s), origin + kPathScale * s});
      }
    }
    out.push_back(pb);
  }
  return out;
}

void BuildPaths(const std::vector<engine::Vec2>& _buttons, const std::vector<bool>& _unlocked,
                std::vector<engine::Vec2>& _unlockedPath, std::vector<engine::Vec2>& _lockedPath) {
  std::vector<bool> open(_buttons.size(), false);
  // Buttons without a flag stay locked, and surplus flags are ignored, so the indices from
  // PathIndices always fit `_buttons`.
  for (size_t k = 0; k < open.size() && k < _unlocked.size(); ++k) open[k] = _unlocked[k];
  std::vector<int> u, l;
  PathIndices(open, u, l);
  _unlockedPath.clear();
  _lockedPath.clear();
  for (int k : u) _unlockedPath.push_back(_buttons[static_cast<size_t>(k)]);
  for (int k : l) _lockedPath.push_back(_buttons[static_cast<size_t>(k)]);
}

MapLayout BuildMapLayout(const std::vector<BandInput>& _bands, float _width) {
  MapLayout out;
  std::vector<bool> unlocked;
  float sum = 0.0f;
  int base = 0;
  const int last = static_cast<int>(_bands.size()) - 1;
  for (int g = 0; g <= last; ++g) {
    const BandInput& in = _bands[static_cast<size_t>(g)];
    const int n = static_cast<int>(in.levelUnlocked.size());
    // Height of the band's last button above its first; a band with one level or none gives 0 and
    // still takes up the gap.
    const float a = GetMapPosition(n - 1).y;
    const bool isLast = g == last;
    Band b;
    b.position = {0.0f, sum - kLocationGap * 0.5f - (g == 0 ? 200.0f : 0.0f)};
    b.size = {_width, a + kLocationGap + ((g == 0 || isLast) ? 200.0f : 0.0f)};
    // Half a gap above the last button, which is also the next band's position: with sum 0 and a
    // 600 the gate is at 800, and the next band starts at sum 1000 and sits at 800.
    b.gatePosition = {0.0f, sum + a + kLocationGap * 0.5f};
    b.gateBandPosition = {0.0f, sum + a + kLocationGap * 0.5f - 400.0f};
    b.gateVisible = !isLast;
    b.gateTextShown = isLast;
    b.gateName = isLast ? std::string() : in.nextName;
    b.lockShown = isLast || !in.nextUnlocked;
    b.gateImageX = (!isLast && in.nextUnlocked) ? -700.0f : 100.0f;
    b.firstButton = base;
    b.buttonCount = n;
    b.originY = sum;
    for (int i = 0; i < n; ++i) {
      const engine::Vec2 p = GetMapPosition(i);
      out.buttons.push_back({p.x, sum + p.y});
      unlocked.push_back(in.levelUnlocked[static_cast<size_t>(i)]);
    }
    if (in.unlocked) {
      // Overwritten by each open location, so the last open one sets the height, while scrollItems
      // adds up over all open ones.
      out.scrollHeight = kLockedGateTopOffset + b.gatePosition.y + kLocationGap * 0.5f;
      out.scrollItems += n;
    }
    // Must be set before base moves on, since firstButton of the next band takes the same value.
    b.levelCounter = base + n;
    base += n;
    sum += a + kLocationGap;
    out.bands.push_back(b);
  }
  BuildPaths(out.buttons, unlocked, out.unlockedPath, out.lockedPath);
  return out;
}

int SelectOnRefresh(int _selected, const std::vector<bool>& _unlocked) {
  const int n = static_cast<int>(_unlocked.size());
  if (n == 0) return -1;
  if (_selected >= 0 && _selected < n) return _selected;
  int pick = -1;
  // Stops at the first open button that ends a run: open, open, locked, open selects 1, not 3.
  for (int k = 0; k < n && pick < 0; ++k)
    if (_unlocked[static_cast<size_t>(k)] && (k == n - 1 || !_unlocked[static_cast<size_t>(k + 1)])) pick = k;
  return pick >= 0 ? pick : 0;
}

bool ItemVisible(float _y, float _offset, float _h) {
  // The window reaches a third beyond half of `_h` each way, so items do not pop in right at the
  // edge: for 1800 the limits are -1200 and 1200, both excluded.
  const float v = _y + _offset;
  return v > -_h / 1.5f && v < _h / 1.5f;
}

}  // namespace mapgeo
