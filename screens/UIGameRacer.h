#pragma once
// The HUD and the play, both ways. HudRacerListener is the racers' RacerListener: it calls the
// shown HUD (UIGame::Instance(), so a rebuilt HUD is found again; before the HUD first wakes there
// is none to tell) and the tutorial overlay of the screens. PlayRacerControl is what the HUD reads
// of the play's local racer and asks of it (none: nothing to read or drive).
#include "gameplay/RacerListener.h"
#include "screens/HudRacer.h"

struct PlayContext;

class HudRacerListener : public RacerListener {
 public:
  void OnScoreChanged() override;
  void OnFlipBonus(int _value) override;
  void OnLandingMultiplier(int _zone) override;
  void OnLandingMessage(const std::string& _text) override;
  void OnLivesChanged() override;
  void OnLifeLost() override;
  void OnBoneBroken(bool _isLocal) override;
  void OnBonesHidden() override;
  void ShowPauseButton(bool _shown) override;
  void ShowTrickButton(bool _shown) override;
  void HideMultiplierAndLanding() override;
  void HidePirateWorldInfo() override;
  void ShowLevelInfo() override;
  void SetTutorialJumpStep(int _step) override;
  void SetTutorialStep(int _step) override;
};

class PlayRacerControl : public HudRacerControl {
 public:
  explicit PlayRacerControl(PlayContext& _play);
  HudRacer State() const override;
  void ChangeTrick() override;
  void IgnoreNextRelease() override;
  void DebugJump(bool _spin) override;

 private:
  PlayContext& play_;
};
