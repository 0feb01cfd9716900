#pragma once
// Wires the HUD to the play both ways. HudRacerListener is the racers' RacerListener: it calls
// the shown HUD (UIGame::Instance(), so a rebuilt HUD is found again; before the HUD first wakes
// there is none to tell) and the tutorial overlay of the screens. InstallHudLinks sets the HUD's
// own links that reach the play's local racer, the screens (GameUI: dialogues, tutorial overlay,
// the way home), the play's replay recorder and the racer's gameplay camera. Links already set
// are kept.
#include "gameplay/RacerListener.h"

class SceneRacerCameras;
class UIGame;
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

void InstallHudLinks(UIGame& _hud, PlayContext& _play, const SceneRacerCameras& _cameras);
