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

// The button the map selects on a refresh: the current selection when there is one (>= 0), else
// the last unlocked button that ends the open run (the last button, or one followed by a locked
// one), else button 0. -1 only without buttons.
int SelectOnRefresh(int _selected, const std::vector<bool>& _unlocked);

// Whether a button (or gate) at map height `_y` is shown at scroll `_offset` on a screen `_h`
// units high.
bool ItemVisible(float _y, float _offset, float _h);

}  // namespace mapgeo
