#pragma once
// The end of a play, settled by the game: the level's records, the bone and coin balances, the
// pirate-run and level counters of the profile, the match report and the interstitial decision
// (on the profile's clock since the last advert); then the advert break or the game-over screen.
#include <vector>

#include "gameplay/PlayOutcome.h"

class AdvertBreak;
class Data;
class GameState;
class GameUI;
class MatchReport;

// Told just before the game-over screen shows (the bot opens its way on there).
class GameOverWatcher {
 public:
  virtual ~GameOverWatcher() = default;
  virtual void BeforeGameOverScreen() = 0;
};

class PlaySettlement : public PlayEndListener {
 public:
  PlaySettlement(GameState& _gameState, Data& _data, MatchReport& _report)
      : gameState_(_gameState), data_(_data), report_(_report) {}

  // The advert break (it shows the game-over screen through this settlement when it closes).
  void UseAdverts(AdvertBreak& _adverts) { adverts_ = &_adverts; }
  void OnPlayOver(const PlayOutcome& _outcome) override;
  // The screens the game-over screen is shown on (once the interface is built).
  void ShowOn(GameUI& _gameUI) { gameUI_ = &_gameUI; }
  // Shows the game-over screen (after the advert break, when there is one).
  void ShowGameOverScreen();

  // The last play's end as the racer reported it (an advert break between the end and the
  // game-over screen leaves the ragdoll moving on).
  const PlayOutcome& lastOutcome() const { return last_; }

  void Watch(GameOverWatcher& _watcher) { watchers_.push_back(&_watcher); }
  void Unwatch(GameOverWatcher& _watcher);

 private:
  GameState& gameState_;
  Data& data_;
  MatchReport& report_;
  AdvertBreak* adverts_ = nullptr;
  GameUI* gameUI_ = nullptr;
  std::vector<GameOverWatcher*> watchers_;
  PlayOutcome last_;
};
