#pragma once
// The HUD's rules, free of scene objects: the colour and text of the landing multiplier, the
// pirate-world progress, the pause caption, when the trick
// button and the tutorial overlay show, and where the off-screen target arrow goes.
#include <functional>
#include <string>
#include <vector>

#include "content/Data.h"
#include "content/Enums.h"
#include "engine/core/Math.h"

namespace hud {

using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

// The text colour of a landing zone. Zone 10 (none reached), and any zone past the end of the
// list or below 0, takes the last colour; an empty list gives white.
Vec4 MultiplierColor(const std::vector<Vec4>& colors, int zone);
// "2.0x", "1.5x", "1.2x": the multiplier with one decimal and an "x".
std::string MultiplierText(float multiplier);

// A whole number as the HUD shows it ("5", never "5.000000").
std::string WholeNumber(float value);
// Lower-cases ASCII letters, leaving other bytes (UTF-8) as they are.
std::string Lower(std::string text);
// An area's translated name as a challenge card shows it inside its sentence: lower case,
// except in German ("de"), whose nouns keep their capital.
std::string AreaNameOnCard(std::string translation, const std::string& languageCode);

// Pirate-world progress: the fill (index / levels, clamped to 0..1) and the "2/5" text. No
// levels: fill 0 and an empty text.
struct Progress {
  float fill = 0;
  std::string text;
};
Progress PirateProgress(int currentIndex, int levelCount);

// Entry of the level-type background sprites: 0 single jump, 1 every other kind.
int LevelTypeSpriteIndex(levelType type);
// Term of the pause dialogue's level-type caption.
std::string PauseCaptionTerm(levelType type);
// Term of the HUD's level label. A race is no level of the map, so it shows its own name (as the
// map's race button does) where a map level shows "Level {VALUE}" with its number.
std::string LevelLabelTerm(levelType type);

// Which level the HUD is shown for, as the trick button and tutorial rules need it.
struct LevelFacts {
  bool firstTutorial = false;       ///< the level's uid is tutorialLevelId1
  bool backflipTutorial = false;    ///< tutorialBackflipLevelId
  bool continuousTutorial = false;  ///< tutorialContinuousLevelId
  bool pirateWorld = false;         ///< a PirateWorld level
};
struct TutorialFlags {
  bool backflipFinished = false;
  bool continuousJumpFinished = false;
  bool pirateWorldFinished = false;
};
struct ShowPlan {
  bool trickButton = false;
  bool backflipHint = false;  ///< backflipTutorial and its hand
  bool tutorialOverlay = false;
  bool scoreHolder = true;
};
// What the HUD shows when it is enabled, for the racer's jumpsCount and the gameUIOn flag.
ShowPlan PlanOnShow(const LevelFacts& level, const TutorialFlags& flags, int jumpsCount, bool gameUIOn);

// The off-screen target arrow. `projected` is the target in screen pixels (x right, y down) as
// the gameplay camera sees it; the arrow shows when the target lies more than 50 px outside the
// screen, clamped 55 s px from the left and right and 45 s px from the top and bottom edges
// (s: the screen scale).
struct ArrowPlacement {
  bool shown = false;
  Vec2 screen{0, 0};  ///< pixels, before the wobble
};
inline constexpr float kArrowMargin = 50.0f;
ArrowPlacement PlaceTargetArrow(const Vec2& projected, const Vec2& screenSize, float screenScale);
// The target as the arrow sees it, from the camera's screen point (x, y in pixels, z the depth
// along the view): a point behind the camera projects mirrored through the screen's centre,
// so it is turned back and pushed well off screen on the side the target really lies.
Vec2 ArrowTargetOnScreen(const Vec3& screenPoint, const Vec2& screenSize);
// The arrow's turn about the view axis, in degrees counter-clockwise (the canvas's y is up), so
// that its sprite, drawn pointing down, points from where it stands (`at`) to the target; both
// in screen pixels (y down). 0 when they coincide.
float ArrowAngle(const Vec2& at, const Vec2& target);
// The horizontal wobble added to the arrow, in canvas units, at game time t.
float ArrowWobble(double gameTime);

}  // namespace hud
