/*
 * Lets screens drive and query the game through the ScreenHost interface, so they need not know
 * GameState, which is only forward-declared here.
 */
#pragma once
// The game as the screens see it (ScreenHost), over the game state.
#include "screens/ScreenHost.h"

class GameState;

class GameScreenHost : public ScreenHost {
 public:
  explicit GameScreenHost(GameState& _gameState) : gs_(_gameState) {}

  void LoadLocation(int _locationId, int _sublocationId, const std::string& _levelId) override;
  void RestartLevel() override;
  void ResetTuning() override;
  void FadeInMusic(float _volume) override;
  void FadeOutMusic(float _volume) override;
  engine::Camera* GameplayCamera() const override;
  void ResetPlayer() override;
  void StartPlayerGameOver() override;
  bool UseEnergy() const override;
  std::string InterstitialsLogicGroup() const override;
  bool GameUIOn() const override;
  bool DebugOn() const override;
  void RestartInterstitialClock() override;

 private:
  // Held by reference and not owned: the game state must outlive this host.
  GameState& gs_;
};
