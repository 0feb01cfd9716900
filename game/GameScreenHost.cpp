/*
 * Passes what the screens ask for on to the game state, mostly one call or field each. The player
 * and its camera are reached through the play's local racer; without one, those methods do nothing
 * or return null.
 */
#include "game/GameScreenHost.h"

#include <chrono>

#include "game/GameState.h"
#include "gameplay/CameraAbove.h"
#include "gameplay/CameraRacer.h"
#include "gameplay/GamePlayer.h"

void GameScreenHost::LoadLocation(int _locationId, int _sublocationId, const std::string& _levelId) {
  // The two false arguments are _preview and _firstRun: a load from a screen starts a real play
  // and does not wait for the start-up to finish.
  gs_.LoadLocation(_locationId, _sublocationId, _levelId, false, false);
}

void GameScreenHost::RestartLevel() { gs_.RestartLevel(); }
void GameScreenHost::ResetTuning() { gs_.Reset(); }
void GameScreenHost::FadeInMusic(float _volume) { gs_.FadeInMusic(_volume); }
void GameScreenHost::FadeOutMusic(float _volume) { gs_.FadeOutMusic(_volume); }

engine::Camera* GameScreenHost::GameplayCamera() const {
  const GamePlayer* p = gs_.play.localRacer;
  return p ? GameplayCameraOf(*p, *gs_.gameCamera).camera() : nullptr;
}

// The local racer leaves the scene in some tests and when the scene closes: nothing to reset then.
void GameScreenHost::ResetPlayer() {
  if (GamePlayer* p = gs_.play.localRacer) p->ResetPlayer(true, true, true);
}

void GameScreenHost::StartPlayerGameOver() {
  if (GamePlayer* p = gs_.play.localRacer) p->StartGameOverCoroutine();
}

bool GameScreenHost::UseEnergy() const { return gs_.useEnergy; }
std::string GameScreenHost::InterstitialsLogicGroup() const { return gs_.interstitialsLogicGroup; }
bool GameScreenHost::GameUIOn() const { return gs_.gameUIOn; }
bool GameScreenHost::DebugOn() const { return GameState::isDebugBuild && gs_.debugOn; }
// Uses the same clock as GameState::Start, so both set comparable times.
void GameScreenHost::RestartInterstitialClock() { gs_.lastInterstitialTime = gs_.profileServices().clock(); }
