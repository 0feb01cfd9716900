/*
 * Builds the ordered list of targets for an autoplay session and answers questions about level
 * order and locks. BuildAutoplayPlan gathers playable levels in map order, then either thins or
 * repeats them to a requested count, or appends the pirate run and a race. The remaining functions
 * walk the same location list to find the level that follows another, to predict whether it will
 * open, and to force one open. Only OpenForAutoplay changes the data.
 */
#include "autoplay/AutoplayPlan.h"

#include <algorithm>

#include "content/DataRecords.h"
#include "engine/core/Log.h"
#include "screens/UIMainMenu.h"

bool IsPirateRun(const AutoplayTarget& _target) { return _target.location == UIMainMenu::kPirateLocationId; }
bool IsRace(const AutoplayTarget& _target) { return _target.location == UIMainMenu::kMultiplayerLocationId; }

// An empty uid stands for a whole location, as in the pirate run's entry, so any level there
// matches; otherwise the uid alone decides.
bool Plays(const AutoplayTarget& _target, const Data::Level& _level) {
  return _target.uid.empty() ? _level.location_id == _target.location : _level.uid == _target.uid;
}

namespace {
// The pirate run and the race, when the game has them and the plan wants them.
void AddRunAndRace(const Data& _data, int _location, std::vector<AutoplayTarget>& _plan) {
  if ((_location == 0 || _location == UIMainMenu::kPirateLocationId) && !_data.pirateLevelIds.empty())
    _plan.push_back({UIMainMenu::kPirateLocationId, ""});
  if (_location != 0 && _location != UIMainMenu::kMultiplayerLocationId) return;
  if (const Data::Location* arena = _data.GetLocation(UIMainMenu::kMultiplayerLocationId))
    for (const auto& level : arena->levels)
      if (level && level->type == levelType::Multiplayer) {
        // One race is enough: the first multiplayer level found ends the search.
        _plan.push_back({arena->id, level->uid});
        return;
      }
}
}  // namespace

std::vector<AutoplayTarget> BuildAutoplayPlan(const Data& _data, int _location, int _levels) {
  std::vector<AutoplayTarget> plan;
  for (int i = 0; i < _data.locations.Length(); ++i) {
    const Data::Location* loc = _data.locations[i];
    if (!loc || !loc->showOnMap || loc->isPirateWorld) continue;
    if (_location != 0 && loc->id != _location) continue;
    for (const auto& level : loc->levels)
      if (level && level->type != levelType::Multiplayer && !level->jumps.empty()) plan.push_back({loc->id, level->uid});
  }
  if (_levels > 0 && !plan.empty()) {
    const size_t n = plan.size(), wanted = static_cast<size_t>(_levels);
    const size_t stride = std::max<size_t>(1, n / wanted);
    std::vector<AutoplayTarget> spread;
    // With 10 levels and 3 wanted the stride is 3, giving indexes 0, 3, 6. With 12 wanted the
    // stride is 1 and i / n shifts the second lap by one, so it goes on with 1, 2.
    for (size_t i = 0; i < wanted; ++i) spread.push_back(plan[(i * stride + i / n) % n]);
    plan = std::move(spread);
  }
  if (_levels <= 0) AddRunAndRace(_data, _location, plan);
  return plan;
}

Data::Level* NextLevelAfter(const Data& _data, const std::string& _uid) {
  for (int p = 0; p < _data.locations.Length(); ++p) {
    const Data::Location* loc = _data.locations[p];
    if (!loc) continue;
    for (size_t k = 0; k < loc->levels.size(); ++k) {
      if (!loc->levels[k] || loc->levels[k]->uid != _uid) continue;
      if (k + 1 < loc->levels.size()) return loc->levels[k + 1].get();
      const Data::Location* after = _data.locations[p + 1];
      if (!after || after->isPirateWorld || !after->showOnMap || after->levels.empty()) return nullptr;
      return after->levels.front().get();
    }
  }
  return nullptr;
}

// Stars are summed only over locations listed before the next level's own, and compared with the
// gate of the location just before it. An already unlocked level gives false, since nothing is
// left to open.
bool OpensOnNextMapVisit(const Data& _data, const Data::Level& _current, const Data::Level& _next) {
  if (_next.unlocked || !_current.IsChallengeCompleted(challengeType::LandOnTarget)) return false;
  int stars = 0;
  for (int p = 0; p < _data.locations.Length(); ++p) {
    const Data::Location* loc = _data.locations[p];
    if (!loc) continue;
    if (loc->id == _next.location_id) {
      const Data::Location* before = _data.locations[p - 1];
      return loc->unlocked || (before && stars >= before->starGateCount);
    }
    for (const auto& level : loc->levels) stars += level ? level->GetCompletedChallengesCount() : 0;
  }
  return false;
}

// True only when a lock was changed; false covers both an unknown uid and a level already open.
bool OpenForAutoplay(Data& _data, const std::string& _uid) {
  Data::Level* level = _data.GetLevel(_uid);
  if (!level) return false;
  bool opened = false;
  for (int p = 0; p < _data.locations.Length(); ++p) {
    Data::Location* loc = _data.locations[p];
    if (loc && loc->id == level->location_id && !loc->unlocked) {
      loc->unlocked = true;
      opened = true;
    }
  }
  if (!level->unlocked) {
    level->unlocked = true;
    opened = true;
  }
  if (opened) engine::log::Info("autoplay: opened level {} (locked on this profile)", _uid);
  return opened;
}
