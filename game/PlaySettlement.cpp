/*
 * Books a finished play, reports it, then moves on to an advert break or the game-over screen.
 * Balances change before the report is filled, so the report carries the resulting energy.
 * UseAdverts must come before the first play ends, and ShowOn before the game-over screen is due.
 */
#include "game/PlaySettlement.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cmath>

#include "content/BalanceLedger.h"
#include "content/Data.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "game/GameState.h"
#include "game/MatchReport.h"
#include "gameplay/AdvertBreak.h"
#include "gameplay/Scoring.h"
#include "screens/GameUI.h"
#include "content/Economy.h"

void PlaySettlement::OnPlayOver(const PlayOutcome& _outcome) {
  assert(adverts_ && "the advert break is wired where the scene is built");
  // Copied first, so whatever runs later in the settlement, watchers included, can read this play
  // through lastOutcome.
  last_ = _outcome;
  GameState& gs = gameState_;
  ++gs.gamesSinceLastInterstitital;
  Data::Level* level = data_.GetCurrentLevel();
  const bool pirateLevel = level && level->isPirateLevel;
  // Without a current level the records are skipped, but the play counts as non-pirate and still
  // pays bones. A pirate level pays coins only.
  if (level) scoring::ApplyRecords(*level, _outcome.score, _outcome.bonesBroken, _outcome.frontFlips, _outcome.backFlips);
  if (!pirateLevel) ChangeBalance(gs, currency::Bones, balanceReason::PlayReward, _outcome.bonesBroken);
  ChangeBalance(gs, currency::Coins, balanceReason::PlayReward, scoring::CoinsForScore(_outcome.score));
  if (_outcome.pirateRunCompleted) ++gs.completedPirateWorlds;

  MatchFacts match;
  // The fraction is cut off: 12.9 s is reported as 12.
  match.duration = static_cast<int>(_outcome.duration);
  match.levelId = data_.GetCurrentLevelNumber();
  if (Data::Location* loc = data_.GetCurrentLocation()) match.worldId = loc->name;
  if (level) match.achievements = scoring::Achievements(*level, _outcome.crashed);
  // Needs a score of at least 1: 0.8 floors to 0 and counts as a miss.
  match.landedOnTarget = std::floor(_outcome.score) > 0;
  match.energy = gs.energyCount;
  report_.SendMatch(match);
  // Each flag is set once and never cleared here. Playing the level is enough, whatever the score.
  if (match.levelId == 5 && !gs.level5) gs.level5 = true;
  else if (match.levelId == 10 && !gs.level10) gs.level10 = true;
  else if (match.levelId == 20 && !gs.level20) gs.level20 = true;

  scoring::InterstitialFacts facts;
  facts.group = gs.interstitialsLogicGroup;
  facts.pirateLevel = pirateLevel;
  facts.backflipTutorialFinished = gs.tutorialBackflipFinished;
  facts.purchases = gs.iapsCount;
  facts.secondsSinceAppStart = gs.time().unscaledTime;
  // Uses the profile's clock, so a clock offset shifts this interval too.
  facts.secondsSinceLastInterstitial =
      std::chrono::duration<double>(gs.profileServices().clock() - gs.lastInterstitialTime).count();
  std::vector<std::string> lines;
  const scoring::InterstitialChoice choice = scoring::DecideInterstitial(facts, &lines);
  for (const std::string& line : lines) engine::log::Debug(line);
  if (choice == scoring::InterstitialChoice::ShowAdBreak) adverts_->ShowAdBreak();
  else ShowGameOverScreen();
}

void PlaySettlement::ShowGameOverScreen() {
  // Loops over a copy, so a watcher may unwatch itself during the call. One removed by another
  // watcher is still called this round and must stay alive until the loop ends.
  for (GameOverWatcher* w : std::vector<GameOverWatcher*>(watchers_)) w->BeforeGameOverScreen();
  if (!gameUI_) {
    engine::log::Error("PlaySettlement: no GameUI to show the game-over screen on");
    return;
  }
  gameUI_->ChangeState(gameState::GameOver);
}

// Removes every entry for this watcher, even if it was added twice; an unknown one is ignored.
void PlaySettlement::Unwatch(GameOverWatcher& _watcher) { std::erase(watchers_, &_watcher); }
