#pragma once
// Interface-free geometry of the world map: the winding path the level buttons sit on, the
// location bands, the gates between them, the two path lines and how far the map may scroll.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace mapgeo {

inline constexpr float kLocationGap = 400.0f;         ///< vertical gap between two location bands
inline constexpr float kLockedGateTopOffset = 160.0f;  ///< how far above the last open gate the map scrolls
inline constexpr float kPathStep = 0.95f;              ///< curve length between two buttons
inline constexpr float kPathScale = 200.0f;            ///< map units per curve unit
inline constexpr float kArrowAbove = 80.0f;            ///< the selection marker sits this far above a button

// sign(sin x) * sqrt(|sin x|): the shape of the path.
float MapFunction(float _x);
// Position of button `_count` of a band along the path; 0 (and anything outside 1..999) is the
// band's origin.
engine::Vec2 GetMapPosition(int _count);

// One location shown on the map, as the layout needs it.
struct BandInput {
  std::vector<bool> levelUnlocked;  ///< per level, in order
  bool unlocked = false;            ///< the location itself is open
  std::string nextName;             ///< name of the next shown location ("" when last)
  bool nextUnlocked = false;
};

struct Band {
  engine::Vec2 position{0, 0}, size{0, 0};  ///< background band
  engine::Vec2 gatePosition{0, 0};          ///< the gate at the top of the band
  engine::Vec2 gateBandPosition{0, 0};      ///< the band behind the gate
  bool gateVisible = true;                  ///< false on the last band
  bool gateTextShown = false;               ///< the gate band's text, on the last band only
  bool lockShown = true;
  float gateImageX = 100.0f;  ///< -700 once the next location is open
  std::string gateName;
  int levelCounter = 0;  ///< index of the first button after this gate
  int firstButton = 0;   ///< index of this band's first button
  int buttonCount = 0;   ///< levels of the band
  float originY = 0.0f;  ///< map height of the band's first button (the path's start)
};

struct MapLayout {
  std::vector<Band> bands;
  std::vector<engine::Vec2> buttons;      ///< map positions, in map order
  std::vector<engine::Vec2> unlockedPath;  ///< through the unlocked buttons
  std::vector<engine::Vec2> lockedPath;    ///< from the button before the first locked one on
  float scrollHeight = 0.0f;  ///< height up to which the map may scroll (0: no open location)
  int scrollItems = 0;        ///< buttons of the open locations
  // Height of one scroll item: scrollHeight / scrollItems, 0 without items.
  float ItemHeight() const { return scrollItems > 0 ? scrollHeight / static_cast<float>(scrollItems) : 0.0f; }
};

// Lays out the shown locations for a canvas of width `_width`.
MapLayout BuildMapLayout(const std::vector<BandInput>& _bands, float _width);

// The two path lines for the buttons' current lock state: the unlocked one through every unlocked
// button, the locked one from the button before the first locked button through every locked one.
void BuildPaths(const std::vector<engine::Vec2>& _buttons, const std::vector<bool>& _unlocked,
                std::vector<engine::Vec2>& _unlockedPath, std::vector<engine::Vec2>& _lockedPath);

// Index over the whole map of the button at level position `_levelPosition` (from 0) of band
// `_band`; -1 when there is no such button.
int ButtonIndex(const MapLayout& _layout, int _band, int _levelPosition);

// The drawn line through the buttons `_indices` (in map order): between two neighbours of one
// band it follows the winding path with `_samples` points per stretch; between bands it runs
// straight. Fewer than two buttons give no line.
std::vector<engine::Vec2> PathLine(const MapLayout& _layout, const std::vector<int>& _indices, int _samples = 8);

// The button indices of the two path lines for the buttons' lock state (see BuildPaths).
void PathIndices(const std::vector<bool>& _unlocked, std::vector<int>& _unlockedPath, std::vector<int>& _lockedPath);

// One decoration beside the path of a band.
struct Decoration {
  int button = 0;       ///< the button it belongs to (index over the map)
  bool small = false;   ///< from the small sprite list
  int sprite = 0;       ///< index into its sprite list
  engine::Vec2 position{0, 0};
  bool mirrored = false;  ///< drawn with x scale -1
};

// Decorations of one band: beside every other button (not the first two nor the last three),
// alternating left, right and small ones close to the path. `_draw(lo, hiExclusive)` gives whole
// random numbers, `_value()` one in [0, 1]. None when either sprite list is empty.
template <typename DrawInt, typename DrawValue>
std::vector<Decoration> PlanDecorations(const MapLayout& _layout, int _band, int _smallSprites, int _sprites,
                                        DrawInt&& _draw, DrawValue&& _value);

// The button the map selects on a refresh: the current selection when there is one (>= 0), else
// the last unlocked button that ends the open run (the last button, or one followed by a locked
// one), else button 0. -1 only without buttons.
int SelectOnRefresh(int _selected, const std::vector<bool>& _unlocked);

// Whether a button (or gate) at map height `_y` is shown at scroll `_offset` on a screen `_h`
// units high.
bool ItemVisible(float _y, float _offset, float _h);

template <typename DrawInt, typename DrawValue>
std::vector<Decoration> PlanDecorations(const MapLayout& _layout, int _band, int _smallSprites, int _sprites,
                                        DrawInt&& _draw, DrawValue&& _value) {
  std::vector<Decoration> out;
  if (_band < 0 || _band >= static_cast<int>(_layout.bands.size()) || _smallSprites <= 0 || _sprites <= 0) return out;
  const Band& b = _layout.bands[static_cast<size_t>(_band)];
  for (int i = 0; i < b.buttonCount; ++i) {
    const int k = b.firstButton + i;
    if (k % 2 != 0 || i <= 1 || i >= b.buttonCount - 3) continue;
    const engine::Vec2 at = _layout.buttons[static_cast<size_t>(k)];
    Decoration d;
    d.button = k;
    const int kind = static_cast<int>(out.size()) % 3;
    float dy = 0.0f;
    if (kind == 1) {
      d.small = true;
      d.sprite = _draw(0, _smallSprites);
      const float side = at.x >= 0 ? 1.0f : -1.0f;
      d.position.x = side * static_cast<float>(_draw(100, 150)) - at.x;
      dy = _value() > 0.5f ? 1.0f : -static_cast<float>(_draw(100, 150));
    } else {
      d.sprite = _draw(0, _sprites);
      d.position.x = kind == 0 ? static_cast<float>(_draw(-320, -260)) : static_cast<float>(_draw(260, 320));
      dy = _value() > 0.5f ? 1.0f : -static_cast<float>(_draw(0, 100));
    }
    d.position.y = at.y + dy;
    d.mirrored = !(_value() > 0.5f);
    out.push_back(d);
  }
  return out;
}

}  // namespace mapgeo
