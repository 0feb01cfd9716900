/*
 * Turns level, score and screen values into what the HUD shows: colours, texts, term keys,
 * visibility flags and the target arrow. The functions share no state, so each result depends on
 * the arguments alone. For the arrow, ArrowTargetOnScreen corrects a point projected from behind
 * the camera, PlaceTargetArrow pins an off-screen point near the edge, and ArrowAngle turns the
 * sprite.
 */
#include "screens/UIGameRules.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace hud {

Vec4 MultiplierColor(const std::vector<Vec4>& colors, int zone) {
  if (colors.empty()) return Vec4(1);
  if (zone < 0 || static_cast<size_t>(zone) >= colors.size()) return colors.back();
  return colors[static_cast<size_t>(zone)];
}

std::string MultiplierText(float multiplier) { return fmt::format("{:.1f}x", multiplier); }

std::string WholeNumber(float value) {
  // NaN and infinity are caught first because converting them to an integer is undefined. Other
  // values round down: 12.9 gives "12" and -0.5 gives "-1".
  if (!std::isfinite(value)) return "0";
  return fmt::format("{}", static_cast<long long>(std::floor(value)));
}

std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

std::string AreaNameOnCard(std::string translation, const std::string& languageCode) {
  if (languageCode == "de") return translation;
  return Lower(std::move(translation));
}

Progress PirateProgress(int currentIndex, int levelCount) {
  if (levelCount <= 0) return {};
  Progress p;
  // Only the bar is clamped: 13 of 12 fills it to 1 while the text still reads "13/12".
  p.fill = std::clamp(static_cast<float>(currentIndex) / static_cast<float>(levelCount), 0.0f, 1.0f);
  p.text = fmt::format("{}/{}", currentIndex, levelCount);
  return p;
}

int LevelTypeSpriteIndex(levelType type) { return type == levelType::SingleJump ? 0 : 1; }

std::string PauseCaptionTerm(levelType type) {
  if (type == levelType::PirateWorld) return "Pirate World";
  if (type == levelType::SingleJump) return "singlejump_level";
  return "multijump_level";
}

std::string LevelLabelTerm(levelType type) { return type == levelType::Multiplayer ? "multiplayer" : "level_number"; }

ShowPlan PlanOnShow(const LevelFacts& level, const TutorialFlags& flags, int jumpsCount, bool gameUIOn) {
  ShowPlan p;
  p.scoreHolder = !level.pirateWorld;
  if (level.firstTutorial) {
    p.tutorialOverlay = true;
    p.trickButton = false;
  } else if (level.backflipTutorial) {
    p.trickButton = jumpsCount < 2;
  } else {
    p.trickButton = flags.backflipFinished && jumpsCount < 2;
  }
  if (level.continuousTutorial && !flags.continuousJumpFinished) p.tutorialOverlay = true;
  if (level.pirateWorld && !flags.pirateWorldFinished) p.tutorialOverlay = true;
  // Overrides the jump count test above: after two jumps with the backflip unfinished, the button
  // still shows.
  if (level.backflipTutorial && !flags.backflipFinished) {
    p.trickButton = true;
    p.backflipHint = true;
  }
  // Comes last so that it wins over the tutorial rules; the overlay and hint flags stay as set.
  if (!gameUIOn) {
    p.trickButton = false;
    p.scoreHolder = false;
  }
  return p;
}

ArrowPlacement PlaceTargetArrow(const Vec2& projected, const Vec2& screenSize, float screenScale) {
  ArrowPlacement a;
  const float x = projected.x, y = projected.y;
  if (!std::isfinite(x) || !std::isfinite(y)) return a;
  const bool off = x < -kArrowMargin || y < -kArrowMargin || x > screenSize.x + kArrowMargin ||
                   y > screenSize.y + kArrowMargin;
  if (!off) return a;
  const float mx = 55.0f * screenScale, my = 45.0f * screenScale;
  a.shown = true;
  // The inner max keeps the upper bound from falling below the lower, as std::clamp requires: at
  // scale 1 and width 100, both are 55.
  a.screen.x = std::clamp(x, mx, std::max(mx, screenSize.x - mx));
  a.screen.y = std::clamp(y, my, std::max(my, screenSize.y - my));
  return a;
}

Vec2 ArrowTargetOnScreen(const Vec3& p, const Vec2& screenSize) {
  const Vec2 point(p.x, p.y);
  if (p.z >= 0) return point;
  const Vec2 centre = screenSize * 0.5f;
  Vec2 away = centre - point;  // the mirror image's direction, turned back
  const float length = glm::length(away);
  away = length > 1e-3f ? away / length : Vec2(0, 1);  // straight behind: below the screen
  // On an 800x600 screen, (500, 300) behind the camera becomes (-1200, 300), which is 1600 left of
  // the centre.
  return centre + away * (2.0f * std::max(screenSize.x, screenSize.y));
}

// A target straight to the right gives 0 + 90 = 90; one straight below gives -90 + 90 = 0.
float ArrowAngle(const Vec2& at, const Vec2& target) {
  const Vec2 d = target - at;
  if (glm::length(d) < 1e-3f) return 0;
  // Screen y runs down, canvas y up; the sprite points along canvas -y.
  return glm::degrees(std::atan2(-d.y, d.x)) + 90.0f;
}

float ArrowWobble(double gameTime) { return 5.0f * static_cast<float>(std::sin(10.0 * gameTime)); }

}  // namespace hud
