// Stored progress: characters, worn parts, locations, levels with their challenges, the star road.
//
// Keys (numbers in decimal, flags 1 or 0):
//   "ch<i>info"           "<id>,<head>,<body>,<legs>" of the character at list position i
//   "schinfo"             "<id>, <id>, <id>" of the characters whose head, body and legs are worn
//   "selectedLocationId"  checksummed int
//   "lo<j>id", "lo<j>unlocked"  id and gate of the location at position j
//   "lo<j>le<i>linfo"     "<uid>,<unlocked>,<isNew>,<score>,<bones>,<front>,<back>," then
//                         "<challenge id>,<completed>" per challenge, comma-separated
//   "srrinfo"             one "1" (claimed) or "0" per star-road station
//
// Stored progress is laid over the tables and never takes away an unlock the tables grant.
// Locations and levels are matched by id and uid, not by position. An entry that is malformed,
// that repeats one already restored, or whose uid several levels share, is skipped with a log
// line; every other entry still loads.
#include <fmt/format.h>

#include <algorithm>
#include <map>

#include "content/Data.h"
#include "content/ProgressFields.h"
#include "engine/core/Config.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/prefs/PrefStore.h"
#include "content/EncryptedPlayerPrefs.h"

namespace {

const char* const kWornKey = "schinfo";
const char* const kSelectedLocationKey = "selectedLocationId";
const char* const kStarRoadKey = "srrinfo";

int Flag(bool _on) { return _on ? 1 : 0; }

std::string CharacterKey(size_t _position) { return fmt::format("ch{}info", _position); }
std::string LocationIdKey(int _position) { return fmt::format("lo{}id", _position); }
std::string LocationUnlockedKey(int _position) { return fmt::format("lo{}unlocked", _position); }
// Location position 2 and level position 5 give "lo2le5linfo".
std::string LevelKey(int _locationPosition, size_t _levelPosition) {
  return fmt::format("lo{}le{}linfo", _locationPosition, _levelPosition);
}

// A level "1-004" that is unlocked, not new, with score 250, 3 bones, 1 front flip, no back flips
// and challenge 2 completed becomes "1-004,1,0,250,3,1,0,2,1". Without challenges the value ends
// in a comma. LoadLocations relies on this field order.
std::string LevelValue(const Data::Level& _level) {
  std::string value = fmt::format("{},{},{},{},{},{},{},", _level.uid, Flag(_level.unlocked), Flag(_level.isNew),
                                  _level.highscore, _level.highbones, _level.highfrontflips, _level.highbackflips);
  for (size_t k = 0; k < _level.challenges.size(); ++k) {
    if (k > 0) value += ',';
    value += fmt::format("{},{}", _level.challenges[k]->id, Flag(_level.challenges[k]->completed));
  }
  return value;
}

// Parses fields [_first, _first + _count) as ints; false when one does not read as an int.
bool ParseInts(const std::vector<std::string>& _fields, size_t _first, size_t _count, std::vector<int>& _out) {
  // The caller must make sure the range lies inside _fields. After a false return _out holds just
  // the values read before the bad one, so it must not be used.
  _out.clear();
  for (size_t k = _first; k < _first + _count; ++k) {
    auto v = progress::ParseInt(_fields[k]);
    if (!v) return false;
    _out.push_back(*v);
  }
  return true;
}

// Uids whose stored progress cannot be told apart: empty, holding a comma, or shared by several
// levels of the location.
std::vector<std::string> AmbiguousUids(const Data::Location& _location) {
  std::map<std::string, int> uses;
  for (const auto& level : _location.levels) ++uses[level->uid];
  std::vector<std::string> out;
  // A comma inside a uid would shift every field after it when the value is split.
  for (const auto& [uid, count] : uses)
    if (count > 1 || uid.empty() || uid.find(',') != std::string::npos) out.push_back(uid);
  return out;
}

}  // namespace

void Data::SetStore(engine::PrefStore* _store, EncryptedPlayerPrefs* _secure) {
  store_ = _store;
  secure_ = _secure;
  // The own secure store is dropped first and rebuilt only when a store comes without a secure
  // one. It is built on *store_, and both pointers are raw, so the caller keeps what it passes
  // alive.
  ownSecure_.reset();
  if (store_ && !secure_) {
    ownSecure_ = std::make_shared<EncryptedPlayerPrefs>(
        *store_, EncryptedPlayerPrefs::Keys::FromConfig(engine::Config::Global()), engine::Random::Global());
    secure_ = ownSecure_.get();
  }
  // A change of store lets Save report a missing one again.
  reportedNoStore_ = false;
}

void Data::LoadData() {
  // The defaults are captured once, before any stored progress is laid over the tables; later they
  // would already include the player's progress.
  if (!progressDefaults_) CaptureProgressDefaults();
  if (!store_) engine::log::Error("Data: no preference store; progress starts from the tables");
  LoadCharacters();
  // Comes after LoadCharacters, which sets the worn part indices.
  RequestWornModels();
  LoadLocations();
  LoadStarRoadRewards();
  LoadCloudData();
  // Set last, because Save does nothing until then.
  loaded = true;
}

void Data::Save() {
  // Saving before the load would overwrite the stored progress with the bare table values.
  if (!loaded) return;
  if (!store_) {
    // Logged once per SetStore, not at each save.
    if (!reportedNoStore_) engine::log::Error("Data: no preference store; progress is not saved");
    reportedNoStore_ = true;
    return;
  }
  SaveCharacters();
  SaveLocations();
  SaveStarRoadRewards();
}

bool Data::SaveAndFlush() {
  Save();
  // True only when progress was loaded, a store exists and its own Save succeeded; Save above
  // merely sets the values.
  return loaded && store_ && store_->Save();
}

// ---- Characters ----

void Data::SaveCharacters() {
  if (!store_) return;
  // The key holds the list position but the value holds the id, so LoadCharacters still finds the
  // right character after the list is reordered.
  for (size_t i = 0; i < characters.size(); ++i) {
    const Character& c = *characters[i];
    store_->SetString(CharacterKey(i), fmt::format("{},{},{},{}", c.id, Flag(c.headUnlocked), Flag(c.bodyUnlocked),
                                                   Flag(c.legsUnlocked)));
  }
  const int count = static_cast<int>(characters.size());
  auto inRange = [count](int index) { return index >= 0 && index < count; };
  // The worn parts are written all three or not at all. With one bad index the earlier "schinfo"
  // stays, while the character entries above are already set.
  if (!inRange(selectedHeadIndex) || !inRange(selectedBodyIndex) || !inRange(selectedLegsIndex)) {
    engine::log::Error("Data: worn parts ({}, {}, {}) name no character; \"{}\" not written", selectedHeadIndex,
                       selectedBodyIndex, selectedLegsIndex, kWornKey);
    return;
  }
  store_->SetString(kWornKey, fmt::format("{}, {}, {}", characters[static_cast<size_t>(selectedHeadIndex)]->id,
                                          characters[static_cast<size_t>(selectedBodyIndex)]->id,
                                          characters[static_cast<size_t>(selectedLegsIndex)]->id));
}

void Data::LoadCharacters() {
  if (!store_) return;
  std::vector<int> v;
  for (size_t i = 0; i < characters.size(); ++i) {
    const std::string key = CharacterKey(i);
    if (!store_->HasKey(key)) continue;
    const std::string value = store_->GetString(key);
    std::vector<std::string> fields = progress::Split(value);
    // "7,1,0,1" unlocks head and legs of character 7. The field count is tested before ParseInts,
    // which doesn't check its range.
    if (fields.size() != 4 || !ParseInts(fields, 0, 4, v) || v[0] < 0) {
      engine::log::Warn("Data: stored character entry {} = '{}' is not <id>,<head>,<body>,<legs>; skipped", key,
                        value);
      continue;
    }
    Character* c = GetCharacter(v[0]);
    // An id that is no longer in the tables is passed over without a log line.
    if (!c) continue;
    c->headUnlocked = c->headUnlocked || v[1] == 1;
    c->bodyUnlocked = c->bodyUnlocked || v[2] == 1;
    c->legsUnlocked = c->legsUnlocked || v[3] == 1;
  }

  if (!store_->HasKey(kWornKey)) return;
  const std::string value = store_->GetString(kWornKey);
  std::vector<std::string> fields = progress::Split(value);
  if (fields.size() != 3 || !ParseInts(fields, 0, 3, v)) {
    engine::log::Warn("Data: stored worn parts '{}' are not three character ids; ignored", value);
    return;
  }
  // Turns stored ids back into list positions. With ids 0, 7, 3 in the list, "7, 0, 3" selects
  // head 1, body 0 and legs 2. An id that matches no character leaves its index unchanged.
  for (size_t i = 0; i < characters.size(); ++i) {
    const int id = characters[i]->id;
    if (id == v[0]) selectedHeadIndex = static_cast<int>(i);
    if (id == v[1]) selectedBodyIndex = static_cast<int>(i);
    if (id == v[2]) selectedLegsIndex = static_cast<int>(i);
  }
}

// ---- Locations and levels ----

void Data::SaveLocations() {
  if (!store_) return;
  engine::log::Debug("SaveLocations");
  // The selected location goes to the secure store, the rest of this method to the plain one.
  if (secure_) secure_->SetInt(kSelectedLocationKey, selectedLocationId);
  for (int j = 0; j < locations.Length(); ++j) {
    const Location& loc = *locations[j];
    store_->SetInt(LocationIdKey(j), loc.id);
    store_->SetInt(LocationUnlockedKey(j), Flag(loc.unlocked));
    for (size_t i = 0; i < loc.levels.size(); ++i) store_->SetString(LevelKey(j, i), LevelValue(*loc.levels[i]));
  }
}

void Data::LoadLocations() {
  selectedLocationId = secure_ ? secure_->GetInt(kSelectedLocationKey, 0) : 0;
  // Zero stands for no selection, so it is accepted without a look-up; an id that names no
  // location falls back to it.
  if (selectedLocationId != 0 && !GetLocation(selectedLocationId)) {
    engine::log::Warn("Data: stored {} = {} names no location; no location is selected", kSelectedLocationKey,
                      selectedLocationId);
    selectedLocationId = 0;
  }
  if (!store_) return;
  std::vector<const Location*> restoredLocations;
  std::vector<int> v;
  for (int j = 0; j < locations.Length(); ++j) {
    const std::string idKey = LocationIdKey(j);
    if (!store_->HasKey(idKey)) continue;
    // An unreadable id can come back as -1, which is caught here before GetLocation is asked.
    const int id = store_->GetInt(idKey, -1);
    Location* loc = id < 0 ? nullptr : GetLocation(id);
    if (!loc) {
      engine::log::Warn("Data: stored {} = {} names no location; its progress is not restored", idKey, id);
      continue;
    }
    // The first entry for a location wins; a later one would overwrite the scores just restored.
    if (std::find(restoredLocations.begin(), restoredLocations.end(), loc) != restoredLocations.end()) {
      engine::log::Warn("Data: stored location {} at position {} repeats an earlier entry; ignored", id, j);
      continue;
    }
    restoredLocations.push_back(loc);

    const std::string unlockedKey = LocationUnlockedKey(j);
    if (store_->HasKey(unlockedKey)) loc->unlocked = loc->unlocked || store_->GetInt(unlockedKey, 0) == 1;

    const std::vector<std::string> ambiguous = AmbiguousUids(*loc);
    std::vector<const Level*> restoredLevels;
    for (size_t i = 0; i < loc->levels.size(); ++i) {
      // Uses j, the position the entry was saved under, although the location found by id may now
      // stand elsewhere in the list.
      const std::string key = LevelKey(j, i);
      if (!store_->HasKey(key)) continue;
      const std::string value = store_->GetString(key);
      const std::vector<std::string> fields = progress::Split(value);
      // Split has to return at least one field, even for an empty value. The uid in it decides
      // which level is restored, not the position i.
      Level* level = loc->GetLevel(fields[0]);
      if (!level) {
        if (fields[0].empty())
          engine::log::Warn("Data: stored level {} is empty; ignored", key);
        else
          engine::log::Warn("Data: stored level {} = '{}': location {} has no level '{}'; ignored", key, value,
                            loc->id, fields[0]);
        continue;
      }
      if (std::find(ambiguous.begin(), ambiguous.end(), level->uid) != ambiguous.end()) {
        engine::log::Warn("Data: stored level {} = '{}': uid '{}' does not name one level of location {}; ignored",
                          key, value, level->uid, loc->id);
        continue;
      }
      if (std::find(restoredLevels.begin(), restoredLevels.end(), level) != restoredLevels.end()) {
        engine::log::Warn("Data: stored level {} repeats level '{}'; ignored", key, level->uid);
        continue;
      }
      // The count is tested first so that fields 1 to 6 exist when ParseInts reads them.
      if (fields.size() < 7 || !ParseInts(fields, 1, 6, v)) {
        engine::log::Warn("Data: stored level {} = '{}' has too few or non-numeric fields; skipped", key, value);
        continue;
      }
      // Noted only once the entry has parsed, so a malformed one doesn't block a later good entry
      // for the same level.
      restoredLevels.push_back(level);
      level->unlocked = level->unlocked || v[0] == 1;
      level->isNew = level->isNew || v[1] == 1;
      // The two flags above are merged with the tables, but the four records are replaced by the
      // stored numbers.
      level->highscore = v[2];
      level->highbones = v[3];
      level->highfrontflips = v[4];
      level->highbackflips = v[5];

      const size_t n = fields.size();
      // Seven fixed fields plus pairs make an odd total, so a valid list has 9, 11 or more fields.
      // Any other count skips the challenges but keeps the values restored above.
      if (n <= 8 || n % 2 == 0) continue;
      // With 11 fields there are (11 - 7) / 2 = 2 pairs, at 7 and 8 and at 9 and 10. A bad pair is
      // skipped alone, and an id the level doesn't have is ignored.
      for (size_t k = 0; k < (n - 7) / 2; ++k) {
        if (!ParseInts(fields, 7 + 2 * k, 2, v)) {
          engine::log::Warn("Data: stored level {}: challenge '{},{}' is not numeric; skipped", key, fields[7 + 2 * k],
                            fields[8 + 2 * k]);
          continue;
        }
        if (Challenge* ch = level->GetChallenge(v[0])) ch->completed = ch->completed || v[1] == 1;
      }
    }
  }
}

// ---- Star road ----

void Data::SaveStarRoadRewards() {
  if (!store_) return;
  // One character per station in list order and no ids, so "110" means the first two of three are
  // claimed. Inserting or reordering stations shifts the meaning of stored values.
  std::string value;
  value.reserve(starRoadRewards.size());
  for (const auto& station : starRoadRewards) value += station->collected ? '1' : '0';
  store_->SetString(kStarRoadKey, value);
}

void Data::LoadStarRoadRewards() {
  if (!store_ || !store_->HasKey(kStarRoadKey)) return;
  const std::string value = store_->GetString(kStarRoadKey);
  // The shorter length limits the loop: stations beyond the stored text keep their state and
  // surplus characters are ignored.
  const size_t n = std::min(value.size(), starRoadRewards.size());
  // The stored character replaces the flag in both directions; anything other than '1' clears it.
  for (size_t k = 0; k < n; ++k) starRoadRewards[k]->collected = value[k] == '1';
}
