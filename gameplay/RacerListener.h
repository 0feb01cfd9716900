#pragma once
// What a racer tells the screens over the play: the HUD (score, lives, bones, the buttons and
// texts of a jump) and the tutorial overlay. Implemented by the screens; wired once where the
// scene is built.
#include <string>

class RacerListener {
 public:
  virtual ~RacerListener() = default;

  // ---- HUD
  virtual void OnScoreChanged() = 0;
  virtual void OnFlipBonus(int _value) = 0;         ///< the +100 of a flip
  virtual void OnLandingMultiplier(int _zone) = 0;  ///< the landing multiplier, by zone (10 none)
  virtual void OnLandingMessage(const std::string& _text) = 0;  ///< a translated text
  virtual void OnLivesChanged() = 0;
  virtual void OnLifeLost() = 0;  ///< the lost heart's animation
  virtual void OnBoneBroken(bool _isLocal) = 0;
  virtual void OnBonesHidden() = 0;
  virtual void ShowPauseButton(bool _shown) = 0;
  virtual void ShowTrickButton(bool _shown) = 0;
  virtual void HideMultiplierAndLanding() = 0;  ///< the multiplier and landing texts
  virtual void HidePirateWorldInfo() = 0;
  virtual void ShowLevelInfo() = 0;
  // ---- tutorial overlay
  virtual void SetTutorialJumpStep(int _step) = 0;
  virtual void SetTutorialStep(int _step) = 0;
};
