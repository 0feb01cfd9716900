#pragma once
// The listener of a racer the HUD does not follow (a race's CPU racer): the HUD and the tutorial
// show the local racer alone, so what another racer would tell them goes nowhere.
#include "gameplay/RacerListener.h"

class UnseenRacerListener final : public RacerListener {
 public:
  void OnScoreChanged() override {}
  void OnFlipBonus(int) override {}
  void OnLandingMultiplier(int) override {}
  void OnLandingMessage(const std::string&) override {}
  void OnLivesChanged() override {}
  void OnLifeLost() override {}
  void OnBoneBroken(bool) override {}
  void OnBonesHidden() override {}
  void ShowPauseButton(bool) override {}
  void ShowTrickButton(bool) override {}
  void HideMultiplierAndLanding() override {}
  void HidePirateWorldInfo() override {}
  void ShowLevelInfo() override {}
  void SetTutorialJumpStep(int) override {}
  void SetTutorialStep(int) override {}
};
