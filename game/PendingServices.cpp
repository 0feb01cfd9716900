#include "game/PendingServices.h"

#include "engine/core/Log.h"
#include "game/PlaySettlement.h"

void LoggedReplayRecorder::StartRecording() { engine::log::Debug("replay: would start recording"); }
void LoggedReplayRecorder::StopRecording() { engine::log::Debug("replay: would stop recording and keep the clip"); }

void LoggedAdvertBreak::PreloadAds(float _delay) { engine::log::Debug("adverts: would preload in {} s", _delay); }

void LoggedAdvertBreak::ShowAdBreak() {
  engine::log::Debug("adverts: would show an advert break");
  settlement_.ShowGameOverScreen();
}

void LoggedMatchReport::SendMatch(const MatchFacts& _facts) {
  engine::log::Debug("analytics: would send match: duration {} s, level {}, world {}, {} achievements, target {}, "
                     "energy {}",
                     _facts.duration, _facts.levelId, _facts.worldId, _facts.achievements.size(),
                     _facts.landedOnTarget, _facts.energy);
}
