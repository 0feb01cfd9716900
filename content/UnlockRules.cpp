// The world map's two unlock rules, the pirate level draw and unloading location content.
#include <fmt/format.h>

#include "content/Data.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

// Walks the levels of all locations as one chain. A level opens when the level before it has its
// LandOnTarget challenge completed and its own location is unlocked. The very first level needs
// only its location. The returned pointers still belong to the locations and name just the levels
// opened by this call.
std::vector<Data::Level*> Data::ApplyLevelUnlockRule() {
  std::vector<Level*> opened;
  bool previousGoalMet = true;  // carries over from one location to the next
  for (const auto& loc : locations.items) {
    for (const auto& level : loc->levels) {
      bool wasUnlocked = level->unlocked;
      // A level that was open stays open whatever the previous goal says, but a locked location
      // locks it again.
      level->unlocked = (previousGoalMet || wasUnlocked) && loc->unlocked;
      if (!wasUnlocked && level->unlocked) {
        level->isNew = true;
        opened.push_back(level.get());
      }
      // Read from locked levels too, so the last level of one location decides for the first level
      // of the next. A location without levels passes the value on unchanged.
      previousGoalMet = level->IsChallengeCompleted(challengeType::LandOnTarget);
    }
  }
  return opened;
}

std::vector<Data::GateResult> Data::ApplyGateRule() {
  std::vector<GateResult> gates;
  int stars = 0;  // never reset: a gate counts this location and every one before it
  for (int g = 0; g < locations.Length(); ++g) {
    const Location& loc = *locations[g];
    // With gates of 5 and 12 and locations holding 6 and 7 stars, the running sums are 6 and 13,
    // so a single pass opens both following locations.
    for (const auto& level : loc.levels) stars += level->GetCompletedChallengesCount();
    GateResult gate;
    gate.locationPosition = g;
    gate.runningStars = stars;
    gate.starGateCount = loc.starGateCount;
    // The last location has no successor, hence the null test before use.
    Location* next = locations[g + 1];
    if (next && !next->unlocked && stars >= loc.starGateCount) {
      next->unlocked = true;
      gate.opened = true;
      gate.openedLocationId = next->id;
    }
    // Pushed for every location, opened or not, so an index into the result equals the location's
    // position.
    gates.push_back(gate);
  }
  return gates;
}

// Returns positions in pirateLevels, not level ids, without repeats. The result is shorter than
// _levelCount when too few levels match.
std::vector<int> Data::GetRandomPirateLevels(int _levelCount, int _targetCount) {
  engine::log::Debug("GetRandomPirateLevels");
  std::vector<int> found;
  for (size_t i = 0; i < pirateLevels.size(); ++i) {
    const Level& level = *pirateLevels[i];
    // A level without a jump has no landing zones to count; it never matches.
    int count = -1;
    if (!level.jumps.empty() && level.jumps.front()) count = Objects().LandingZoneCount(*level.jumps.front());
    engine::log::Debug("pirate level {} has {} targets", i, count);
    if (count >= 0 && count == _targetCount) {
      engine::log::Debug("adding pirate level {} to foundLevels", i);
      found.push_back(static_cast<int>(i));
    }
  }
  std::vector<int> selected;
  while (static_cast<int>(selected.size()) < _levelCount && !found.empty()) {
    // k indexes found, so the draw must stay below its size.
    int k = Rng().Range(0, static_cast<int>(found.size()));
    selected.push_back(found[static_cast<size_t>(k)]);
    // Removing the pick prevents repeats and lets the loop end: from {2,5,7}, k = 1 takes 5 and
    // leaves {2,7}.
    found.erase(found.begin() + k);
  }
  std::string line = "selectedLevels: ";
  for (int s : selected) line += fmt::format("{},", s);
  engine::log::Debug(line);
  return selected;
}

void Data::UnloadCurrentLocationGameObject() {
  Listener().RestartLevel();
  // The content and its handle are handed over before both are cleared below. With nothing loaded
  // the release is skipped, but the level restart and the resets still happen.
  if (engine::GameObject* content = currentLocation3DObject.get())
    Listener().ReleaseLocationContent(*content, currentAddressableHandle);
  currentLocation3DObject.Reset();
  currentAddressableHandle = 0;
  currentLocation3DObject_locationId = -1;
  currentLocation3DObject_sublocationId = -1;
}
