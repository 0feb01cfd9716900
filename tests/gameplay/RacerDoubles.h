#pragma once
// Test doubles of the racer's seams: a listener that records what the racer told the HUD and the
// tutorial, and an end-of-play listener that keeps each outcome (and hands it on to a settlement
// when the test gives one).
#include <string>
#include <vector>

#include "gameplay/PlayOutcome.h"
#include "gameplay/RacerListener.h"

namespace zdtest {

struct RecordingRacerListener : RacerListener {
  int scoreUpdates = 0;
  std::vector<int> flipBonuses;
  std::vector<int> multipliers;
  std::vector<std::string> messages;
  int livesUpdates = 0;
  int livesLost = 0;
  std::vector<bool> bonesBroken;  ///< isLocal of each
  std::vector<bool> pauseButton;  ///< each shown/hidden call
  std::vector<bool> trickButton;
  std::vector<int> tutorialJumpSteps;
  std::vector<int> tutorialSteps;

  void OnScoreChanged() override { ++scoreUpdates; }
  void OnFlipBonus(int v) override { flipBonuses.push_back(v); }
  void OnLandingMultiplier(int zone) override { multipliers.push_back(zone); }
  void OnLandingMessage(const std::string& text) override { messages.push_back(text); }
  void OnLivesChanged() override { ++livesUpdates; }
  void OnLifeLost() override { ++livesLost; }
  void OnBoneBroken(bool isLocal) override { bonesBroken.push_back(isLocal); }
  void OnBonesHidden() override {}
  void ShowPauseButton(bool shown) override { pauseButton.push_back(shown); }
  void ShowTrickButton(bool shown) override { trickButton.push_back(shown); }
  void HideMultiplierAndLanding() override {}
  void HidePirateWorldInfo() override {}
  void ShowLevelInfo() override {}
  void SetTutorialJumpStep(int step) override { tutorialJumpSteps.push_back(step); }
  void SetTutorialStep(int step) override { tutorialSteps.push_back(step); }
};

struct RecordingPlayEnd : PlayEndListener {
  std::vector<PlayOutcome> outcomes;
  PlayEndListener* then = nullptr;  ///< gets each outcome after it is kept

  void OnPlayOver(const PlayOutcome& o) override {
    outcomes.push_back(o);
    if (then) then->OnPlayOver(o);
  }
};

}  // namespace zdtest
