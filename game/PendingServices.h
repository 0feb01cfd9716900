#pragma once
// The seams whose services are not built yet, served by stand-ins that log what the service would
// do: the replay recorder, the advert break (it goes straight on to the game-over screen) and the
// analytics match report.
#include "game/MatchReport.h"
#include "gameplay/AdvertBreak.h"
#include "gameplay/ReplayRecorder.h"

class PlaySettlement;

class LoggedReplayRecorder : public ReplayRecorder {
 public:
  void StartRecording() override;
  void StopRecording() override;
};

class LoggedAdvertBreak : public AdvertBreak {
 public:
  explicit LoggedAdvertBreak(PlaySettlement& _settlement) : settlement_(_settlement) {}
  void PreloadAds(float _delay) override;
  void ShowAdBreak() override;

 private:
  PlaySettlement& settlement_;
};

class LoggedMatchReport : public MatchReport {
 public:
  void SendMatch(const MatchFacts& _facts) override;
};
