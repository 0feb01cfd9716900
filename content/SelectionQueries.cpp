// Queries over the current selection, the levels and the stars.
#include "content/Data.h"
#include "engine/core/Log.h"

// The first match in table order wins, and an unknown id gives null.
Data::Location* Data::GetLocation(int _id) const {
  for (const auto& loc : locations.items)
    if (loc->id == _id) return loc.get();
  return nullptr;
}

Data::Location* Data::GetLocation(const std::string& _iapId) const {
  for (const auto& loc : locations.items)
    if (loc->iap_id == _iapId) return loc.get();
  return nullptr;
}

Data::Location* Data::GetCurrentLocation() const { return GetLocation(selectedLocationId); }

// The index is checked against the current location's own list, so one left over from a longer
// location yields null rather than reading past the end.
Data::Level* Data::GetCurrentLevel() const {
  Location* loc = GetCurrentLocation();
  if (!loc || selectedLevelIndex < 0 || static_cast<size_t>(selectedLevelIndex) >= loc->levels.size()) return nullptr;
  return loc->levels[static_cast<size_t>(selectedLevelIndex)].get();
}

// Numbers levels from 1 across all locations in table order. With 10 levels in the first location
// and index 3 selected in the second, the result is 10 + 3 + 1 = 14. An unknown location gives the
// total level count.
int Data::GetCurrentLevelNumber() const {
  int before = 0;
  for (const auto& loc : locations.items) {
    if (loc->id == selectedLocationId) return before + selectedLevelIndex + 1;
    before += static_cast<int>(loc->levels.size());
  }
  return before;
}

engine::GameObject* Data::GetSubLocation(int _locationId, int _sublocationId) const {
  if (_sublocationId < 0) return nullptr;
  for (const auto& loc : locations.items)
    if (loc->id == _locationId && static_cast<size_t>(_sublocationId) < loc->locationObjects.size())
      return loc->locationObjects[static_cast<size_t>(_sublocationId)].get();
  return nullptr;
}

engine::GameObject* Data::GetCurrentSubLocation() const {
  return GetSubLocation(selectedLocationId, selectedSublocationId);
}

namespace {

// Turns an index outside the list into null. A null stored in the list looks the same to the
// caller.
template <typename T>
T* At(const std::vector<T*>& _list, int _index) {
  return _index >= 0 && static_cast<size_t>(_index) < _list.size() ? _list[static_cast<size_t>(_index)] : nullptr;
}

}  // namespace

Jump* Data::GetCurrentJump() const {
  Level* level = GetCurrentLevel();
  return level ? At(level->jumps, selectedJumpIndex) : nullptr;
}

MultiJump* Data::GetCurrentMultiJump() const {
  Level* level = GetCurrentLevel();
  return level ? At(level->multiJumps, selectedJumpIndex) : nullptr;
}

bool Data::CurrentJumpNotNull() const {
  Level* level = GetCurrentLevel();
  if (!level) return false;
  // selectedJumpIndex is shared by both lists, so the level type decides which one it refers to.
  if (level->type == levelType::Multiplayer) return At(level->multiJumps, selectedJumpIndex) != nullptr;
  return At(level->jumps, selectedJumpIndex) != nullptr;
}

// Steps through the jumps in a circle: with three jumps, index 2 becomes 3 and wraps to 0. A level
// with none leaves the index alone.
void Data::NextJump() {
  Level* level = GetCurrentLevel();
  if (!level) return;
  size_t count = level->type == levelType::Multiplayer ? level->multiJumps.size() : level->jumps.size();
  if (count == 0) return;
  ++selectedJumpIndex;
  if (selectedJumpIndex < 0 || static_cast<size_t>(selectedJumpIndex) >= count) selectedJumpIndex = 0;
}

Data::Level* Data::GetLevel(const std::string& _uid) const {
  for (const auto& loc : locations.items)
    if (Level* level = loc->GetLevel(_uid)) return level;
  return nullptr;
}

// The index counts within the level's own location, so it needs that location beside it to
// identify a level.
int Data::GetLevelIndex(const std::string& _uid) const {
  for (const auto& loc : locations.items)
    for (size_t i = 0; i < loc->levels.size(); ++i)
      if (loc->levels[i]->uid == _uid) return static_cast<int>(i);
  engine::log::Error("Data.GetLevelIndex: no level has uid '{}'", _uid);
  return -1;
}

bool Data::IsLevelCompleted(const std::string& _uid) const {
  Level* level = GetLevel(_uid);
  if (!level) return false;
  // A level without challenges passes this loop and counts as completed.
  for (const auto& c : level->challenges)
    if (!c->completed) return false;
  return true;
}

int Data::GetUnlockedLevelCount(int _locationPosition) const {
  Location* loc = locations[_locationPosition];
  if (!loc) return 0;
  int n = 0;
  for (const auto& level : loc->levels)
    if (level->unlocked) ++n;
  return n;
}

// Looks at most one location ahead. If that one is the pirate world, hidden from the map or empty,
// the answer is null; locations further on are not tried.
Data::Level* Data::NextLevel() const {
  int p = LocationPosition(selectedLocationId);
  if (p < 0) return nullptr;
  Location* loc = locations[p];
  if (selectedLevelIndex < 0 || static_cast<size_t>(selectedLevelIndex) >= loc->levels.size()) return nullptr;
  size_t next = static_cast<size_t>(selectedLevelIndex) + 1;
  if (next < loc->levels.size()) return loc->levels[next].get();
  Location* after = locations[p + 1];
  if (!after || after->isPirateWorld || !after->showOnMap || after->levels.empty()) return nullptr;
  return after->levels.front().get();
}

bool Data::IsNextLevelUnlocked() const {
  Level* next = NextLevel();
  return next && next->unlocked;
}

// Predicts what ApplyGateRule and ApplyLevelUnlockRule will open, without changing anything. It
// therefore has to be asked before those rules run, as a next level that is already open gives
// false.
bool Data::IsNextLevelNewlyUnlocked() const {
  Level* next = NextLevel();
  if (!next || next->unlocked) return false;
  Level* current = GetCurrentLevel();
  if (!current || !current->IsChallengeCompleted(challengeType::LandOnTarget)) return false;
  // The last level of a location leads into the next one, which the level rule opens only once
  // its star gate has let the player through: promise it only when the gate will open too.
  const int p = LocationPosition(selectedLocationId);
  Location* after = locations[p + 1];
  const bool intoNextLocation = after && !after->levels.empty() && after->levels.front().get() == next;
  // Inside one location the landing goal alone opens the next level, and a location already open
  // has no gate left to pass.
  if (!intoNextLocation || after->unlocked) return true;
  int stars = 0;  // counted as the gate rule counts them: this location and every one before it
  // With 12 stars in the first location, 9 in the second and a gate of 20 on the second, the sum
  // is 21 and the gate will open. Selecting the second location makes p equal 1.
  for (int g = 0; g <= p; ++g)
    for (const auto& level : locations[g]->levels) stars += level->GetCompletedChallengesCount();
  return stars >= locations[p]->starGateCount;
}

int Data::GetLockedLocationCount() const {
  int n = 0;
  for (const auto& loc : locations.items)
    if (!loc->unlocked && !loc->isPirateWorld && loc->showOnMap) ++n;
  return n;
}

// Counts two level types only, whereas the gate sums in ApplyGateRule include levels of any type,
// so the two totals can differ.
int Data::GetUnlockedStarsCount() const {
  int stars = 0;
  for (const auto& loc : locations.items)
    for (const auto& level : loc->levels)
      if (level->type == levelType::SingleJump || level->type == levelType::ContinuousJump)
        stars += level->GetCompletedChallengesCount();
  return stars;
}

int Data::GetNextStarRoadStarCount() const { return GetNextStarRoadStarCount(GetUnlockedStarsCount()); }

// Each station already reached moves the target to the one after it, which relies on rising star
// counts. With stations at 10, 20, 40 and 60, 25 stars give 40. Below the first station the answer
// is 10, and past the last it stays at the last station's count.
int Data::GetNextStarRoadStarCount(int _stars) const {
  int next = 10;
  for (size_t i = 0; i < starRoadRewards.size(); ++i)
    if (starRoadRewards[i]->starCount <= _stars)
      next = (i + 1 < starRoadRewards.size() ? starRoadRewards[i + 1] : starRoadRewards[i])->starCount;
  return next;
}
