#pragma once
// A Data component on its own scene, over a given preference store, with a small fixed content:
//   position 0: location 1 (open), levels 1-001 (open; goals 1, 2, 3), 1-002 (goals 1, 2),
//               1-003 (no goals), 1-004 (goal 1)
//   position 1: location 2 (closed), levels 2-001 (goals 1, 2), 2-002 (no goals)
//   position 2: location 100, the pirate world (open, as the shipped table has it), 100a-1-001
//               (goal 1)
// Several worlds may live one after another on the same store, as restarts of the game.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <memory>
#include <string>
#include <vector>

#include "ContentDoubles.h"
#include "content/Data.h"
#include "engine/core/Random.h"
#include "engine/prefs/PrefStore.h"
#include "engine/scene/Scene.h"
#include "content/EncryptedPlayerPrefs.h"
#include "content/LevelDefinition.h"

namespace persistence_test {

inline const std::string kLooksFile = std::string(ZD_SOURCE_DIR) + "/assets/characters/looks.json";

inline EncryptedPlayerPrefs::Keys TestKeys() {
  return EncryptedPlayerPrefs::Keys{"test-private-key", {"k1", "k2", "k3", "k4", "k5"}};
}

struct LevelSpec {
  std::string uid;
  bool unlocked = false;
  std::vector<int> challengeIds;
};

class ContentWorld {
 public:
  // `_load`: run the start-up load (LoadData) as the game does after creating Data.
  explicit ContentWorld(engine::PrefStore* _store, bool _load = true) : store(_store) {
    dataObject = scene.CreateObject("Data");
    dataObject->SetActive(false);
    data = dataObject->AddComponent<Data>();
    data->UseLevelObjects(levelObjects);
    data->UseListener(listener);
    data->locationsFile.clear();
    data->looksFile = kLooksFile;
    AddLocation(1, true, false, {{"1-001", true, {1, 2, 3}}, {"1-002", false, {1, 2}}, {"1-003", false, {}}, {"1-004", false, {1}}});
    AddLocation(2, false, false, {{"2-001", false, {1, 2}}, {"2-002", false, {}}});
    AddLocation(100, true, true, {{"100a-1-001", false, {1}}});
    dataObject->SetActive(true);
    if (store) {
      secure = std::make_unique<EncryptedPlayerPrefs>(*store, TestKeys(), rng);
      data->SetStore(store, secure.get());
    }
    if (_load) data->LoadData();
  }

  void AddLocation(int _id, bool _unlocked, bool _pirate, const std::vector<LevelSpec>& _levels) {
    auto loc = std::make_shared<Data::Location>(_id, fmt::format("Location{}", _id), "", _unlocked, 0.0f);
    loc->isPirateWorld = _pirate;
    auto* sub = scene.CreateObject(fmt::format("Sub{}", _id));
    loc->locationObjects.emplace_back(sub);
    for (const LevelSpec& spec : _levels) {
      auto* root = scene.CreateObject("Level " + spec.uid, sub);
      auto* def = root->AddComponent<LevelDefinition>();
      def->uniqueId = spec.uid;
      def->unlocked = spec.unlocked;
      for (int id : spec.challengeIds) def->challenges.emplace_back(id, "", challengeType::Score, 1.0f);
    }
    data->locations.Add(loc);
  }

  Data::Level& Level(int _locationPosition, int _levelPosition) const {
    return *data->locations[_locationPosition]->levels.at(static_cast<size_t>(_levelPosition));
  }

  content_test::StandInLevelObjects levelObjects;
  content_test::RecordingContentListener listener;
  engine::Scene scene;
  engine::Random rng{99};
  engine::PrefStore* store = nullptr;
  std::unique_ptr<EncryptedPlayerPrefs> secure;
  engine::GameObject* dataObject = nullptr;
  Data* data = nullptr;
};

// Every value of content progress and selection, one line each, for comparing two states
// (loaded models are not progress and are left out).
inline std::vector<std::string> ProgressLines(const Data& _data) {
  std::vector<std::string> lines;
  for (size_t i = 0; i < _data.characters.size(); ++i) {
    const Data::Character& c = *_data.characters[i];
    lines.push_back(fmt::format("character {} id {}: parts {}{}{} new {}{}{}", i, c.id, c.headUnlocked,
                                c.bodyUnlocked, c.legsUnlocked, c.headJustUnlocked, c.bodyJustUnlocked,
                                c.legsJustUnlocked));
  }
  lines.push_back(fmt::format("worn {} {} {}", _data.selectedHeadIndex, _data.selectedBodyIndex, _data.selectedLegsIndex));
  lines.push_back(fmt::format("selected location {} sublocation {} level {} jump {}", _data.selectedLocationId,
                              _data.selectedSublocationId, _data.selectedLevelIndex, _data.selectedJumpIndex));
  for (const auto& loc : _data.locations.items) {
    lines.push_back(fmt::format("location {}: unlocked {}", loc->id, loc->unlocked));
    for (const auto& level : loc->levels) {
      std::string goals;
      for (const auto& ch : level->challenges) goals += fmt::format(" {}:{}", ch->id, ch->completed);
      lines.push_back(fmt::format("level {}: unlocked {} new {} best {} {} {} {} goals{}", level->uid, level->unlocked,
                                  level->isNew, level->highscore, level->highbones, level->highfrontflips,
                                  level->highbackflips, goals));
    }
  }
  std::string stations;
  for (const auto& s : _data.starRoadRewards) stations += s->collected ? '1' : '0';
  lines.push_back("star road " + stations);
  return lines;
}

// Progress of a played game, drawn from a seeded source. Progress only adds to what the tables
// open, as play does.
inline void PlayRandomProgress(Data& _data, uint64_t _seed) {
  engine::Random r(_seed);
  auto coin = [&r] { return r.Range(0, 2) == 1; };
  for (const auto& c : _data.characters) {
    c->headUnlocked = c->headUnlocked || coin();
    c->bodyUnlocked = c->bodyUnlocked || coin();
    c->legsUnlocked = c->legsUnlocked || coin();
  }
  const int n = static_cast<int>(_data.characters.size());
  _data.selectedHeadIndex = r.Range(0, n);
  _data.selectedBodyIndex = r.Range(0, n);
  _data.selectedLegsIndex = r.Range(0, n);
  _data.selectedLocationId = 2;
  for (const auto& loc : _data.locations.items) {
    loc->unlocked = loc->unlocked || coin();
    for (const auto& level : loc->levels) {
      level->unlocked = level->unlocked || coin();
      level->isNew = level->isNew || coin();
      level->highscore = r.Range(0, 100000);
      level->highbones = r.Range(0, 200);
      level->highfrontflips = r.Range(0, 30);
      level->highbackflips = r.Range(0, 30);
      for (const auto& ch : level->challenges) ch->completed = ch->completed || coin();
    }
  }
  for (const auto& s : _data.starRoadRewards) s->collected = coin();
}

}  // namespace persistence_test
