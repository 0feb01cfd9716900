// Resetting progress: the character table rebuilt, every location opened, and a return to the
// state of a fresh install.
#include <map>

#include "content/Data.h"

// The unlocks and goals the tables give before any stored progress is laid over them.
struct Data::ProgressDefaults {
  // The values a level had at capture; LockAll treats a level without an entry as locked, not new
  // and with no goals completed.
  struct LevelDefaults {
    bool unlocked = false;
    bool isNew = false;
    std::vector<bool> completed;  ///< per challenge, in list order
  };
  // Keyed by object address, so entries are found only while the same Location and Level objects
  // stay in the tables.
  std::map<const Location*, bool> locationUnlocked;
  std::map<const Level*, LevelDefaults> levels;
};

// Must run while the tables are still untouched by stored progress, which LoadData ensures. The
// finished snapshot replaces the old one in a single assignment at the end.
void Data::CaptureProgressDefaults() {
  auto defaults = std::make_shared<ProgressDefaults>();
  for (const auto& loc : locations.items) {
    defaults->locationUnlocked[loc.get()] = loc->unlocked;
    for (const auto& level : loc->levels) {
      ProgressDefaults::LevelDefaults d;
      d.unlocked = level->unlocked;
      d.isNew = level->isNew;
      for (const auto& ch : level->challenges) d.completed.push_back(ch->completed);
      defaults->levels[level.get()] = std::move(d);
    }
  }
  progressDefaults_ = std::move(defaults);
}

// Rebuilds the characters alone. Worn indices, locations and stars keep their values, and the old
// Character objects are released from the list, so pointers into it must not be kept across this
// call.
void Data::ResetAll() {
  characters.clear();
  InitCharacters();
  // The new records have no meshes yet: the worn ones are loaded again, the others when a
  // screen next needs them.
  charactersLoaded = false;
  RequestWornModels();
}

// Opens the locations but not their levels; those follow when ApplyLevelUnlockRule next runs.
void Data::UnlockAll() {
  for (const auto& loc : locations.items) loc->unlocked = true;
}

void Data::LockAll() {
  for (const auto& c : characters) {
    if (c->iap_id != "dralmoveth.iap.character00" && c->iap_id != "dralmoveth.iap.character07") {
      c->headUnlocked = false;
      c->bodyUnlocked = false;
      c->legsUnlocked = false;
    }
    // The just-unlocked marks stay: a part that was new is shown as new until it is seen.
  }
  selectedHeadIndex = 0;
  selectedBodyIndex = 0;
  selectedLegsIndex = 0;

  const ProgressDefaults* defaults = progressDefaults_.get();
  auto locationDefault = [defaults](const Location* loc) {
    if (!defaults) return false;
    auto it = defaults->locationUnlocked.find(loc);
    return it != defaults->locationUnlocked.end() && it->second;
  };
  auto levelDefaults = [defaults](const Level* level) -> const ProgressDefaults::LevelDefaults* {
    if (!defaults) return nullptr;
    auto it = defaults->levels.find(level);
    return it == defaults->levels.end() ? nullptr : &it->second;
  };
  for (int j = 0; j < locations.Length(); ++j) {
    Location& loc = *locations[j];
    loc.unlocked = j == 0 || locationDefault(&loc);
    for (size_t i = 0; i < loc.levels.size(); ++i) {
      Level& level = *loc.levels[i];
      const ProgressDefaults::LevelDefaults* d = levelDefaults(&level);
      level.unlocked = (j == 0 && i == 0) || (d && d->unlocked);
      level.isNew = d && d->isNew;
      level.highscore = 0;
      level.highbones = 0;
      level.highfrontflips = 0;
      level.highbackflips = 0;
      for (size_t k = 0; k < level.challenges.size(); ++k) {
        Challenge& ch = *level.challenges[k];
        ch.completed = d && k < d->completed.size() && d->completed[k];
        ch.justCompleted = false;
      }
    }
  }
  if (Location* first = GetLocation(1); first && !first->levels.empty()) first->levels.front()->unlocked = true;

  Listener().LockProfile();

  selectedLevelIndex = -1;
  selectedLocationId = 0;
  selectedSublocationId = 0;
  selectedJumpIndex = 0;
  for (const auto& station : starRoadRewards) station->collected = false;
}
