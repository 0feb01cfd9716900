#pragma once
// Doubles of what the settlement of a play reaches: the match report, the advert break and the
// game-over screen's watchers. They record; none shows anything.
#include <vector>

#include "game/MatchReport.h"
#include "game/PlaySettlement.h"
#include "gameplay/AdvertBreak.h"

namespace zdtest {

struct RecordingMatchReport : MatchReport {
  std::vector<MatchFacts> matches;
  void SendMatch(const MatchFacts& f) override { matches.push_back(f); }
};

struct CountingAdverts : AdvertBreak {
  int breaks = 0;
  void PreloadAds(float) override {}
  void ShowAdBreak() override { ++breaks; }
};

struct CountingGameOvers : GameOverWatcher {
  int shown = 0;
  void BeforeGameOverScreen() override { ++shown; }
};

// The game's settlement of a play, reaching the doubles above.
struct WatchedSettlement {
  RecordingMatchReport report;
  CountingAdverts adverts;
  CountingGameOvers gameOvers;
  PlaySettlement settlement;

  WatchedSettlement(GameState& gameState, Data& data) : settlement(gameState, data, report) {
    settlement.UseAdverts(adverts);
    settlement.Watch(gameOvers);
  }
};

}  // namespace zdtest
