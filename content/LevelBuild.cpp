// The location list and the level build: every level of the game comes from a LevelDefinition on
// a direct child of a sublocation's level object, numbered in build order.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cassert>
#include <cctype>
#include <filesystem>

#include "content/Data.h"
#include "content/LevelDefinition.h"
#include "engine/core/BoundedInput.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Templates.h"

namespace {

// Works one byte at a time. The lambda takes unsigned char because std::tolower is undefined for a
// negative char, which a byte above 127 can be.
std::string Lower(std::string _s) {
  std::transform(_s.begin(), _s.end(), _s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return _s;
}

// Builds one location from its JSON block. Only the id is required; other missing fields take the
// defaults given here. A failed check ends in Fail, whose ContentError LoadLocationsJson catches,
// so a half-read location doesn't reach the list.
std::shared_ptr<Data::Location> ReadLocation(const engine::FieldReader& _f) {
  if (!_f.Has("id")) _f.Fail("id", "every location needs an id");
  auto loc = std::make_shared<Data::Location>(_f.Int("id", 0), _f.String("name", ""), _f.String("iap_id", ""),
                                              _f.Bool("unlocked", false), _f.Float("rarity", 0.0f));
  loc->starGateCount = _f.Int("starGateCount", 0);
  loc->isPirateWorld = _f.Bool("isPirateWorld", false);
  loc->showOnMap = _f.Bool("showOnMap", true);
  loc->skyboxMaterial = _f.String("skyboxMaterial", "");
  if (const nlohmann::json* subs = _f.Raw("sublocations")) {
    if (!subs->is_array()) _f.Fail("sublocations", "expected a list");
    for (const auto& s : *subs) {
      // null keeps an empty slot: the index is the sublocation id.
      if (s.is_null()) {
        // The four lists grow together, so one index means the same sublocation in each. For
        // [null, {"levels": "A"}] the template "A" lands at index 1, behind an empty entry.
        loc->locationObjectTemplates.emplace_back();
        loc->locationPrefabNames.emplace_back();
        loc->locationAssets.emplace_back();
        loc->locationAmbientClips.emplace_back();
      } else if (s.is_object()) {
        engine::FieldReader sf = _f.Sub(s);
        loc->locationObjectTemplates.push_back(sf.String("levels", ""));
        loc->locationPrefabNames.push_back(sf.String("prefab", ""));
        loc->locationAssets.push_back(sf.String("asset", ""));
        loc->locationAmbientClips.push_back(sf.String("ambient", ""));
      } else {
        _f.Fail("sublocations", "each sublocation must be an object or null");
      }
    }
    // One empty object slot per template; MakeSublocationObjects fills them later.
    loc->locationObjects.resize(loc->locationObjectTemplates.size());
  }
  return loc;
}

// The area component on the object a challenge names, or none when it names none. An object
// without the area is reported with the level, the challenge and the field.
template <typename A>
A* AreaOn(engine::GameObject* _object, A* (LevelObjects::*_areaOf)(engine::GameObject&) const,
          const LevelObjects& _objects, const engine::GameObject& _level, const Data::Challenge& _challenge,
          const char* _field, const char* _kind) {
  // A challenge that names no object is normal and stays silent; the error below is for a named
  // object that lacks the component.
  if (!_object) return nullptr;
  // The pointer to member picks which LevelObjects look-up runs. The look-ups are virtual, so the
  // call still reaches the implementing class.
  A* area = (_objects.*_areaOf)(*_object);
  if (!area)
    engine::log::Error("Data: level '{}' challenge {} {}: object '{}' has no {} component", _level.Path(),
                       _challenge.id, _field, _object->Path(), _kind);
  return area;
}

// Resolves the three area references separately, so one that is missing or wrong leaves its own
// pointer null and doesn't affect the other two.
void FindAreas(Data::Challenge& _challenge, const LevelDefinition::ChallengeAreas& _named, const LevelObjects& _objects,
               const engine::GameObject& _level) {
  _challenge.jumpThroughArea = AreaOn(_named.jumpThroughArea.get(), &LevelObjects::JumpThroughAreaOf, _objects, _level,
                                      _challenge, "jumpThroughArea", "JumpThroughArea");
  _challenge.landInArea =
      AreaOn(_named.landInArea.get(), &LevelObjects::LandInAreaOf, _objects, _level, _challenge, "landInArea", "LandInArea");
  _challenge.bumpHeadArea = AreaOn(_named.bumpHeadArea.get(), &LevelObjects::BumpHeadAreaOf, _objects, _level,
                                   _challenge, "bumpHeadArea", "BumpHeadArea");
}

}  // namespace

bool Data::LoadLocationsFile(const std::string& _path) {
  std::error_code ec;
  // The error_code overload reports a file system failure as "not found" instead of throwing.
  if (!std::filesystem::exists(_path, ec)) {
    engine::log::Error("Data: location list '{}' not found", _path);
    return false;
  }
  std::string why;
  std::optional<nlohmann::json> root = engine::ReadJsonFile(_path, engine::kContentLimits, &why);
  if (!root) {
    engine::log::Error("Data: location list '{}' is malformed: {}", _path, why);
    return false;
  }
  return LoadLocationsJson(*root, _path);
}

bool Data::LoadLocationsJson(const nlohmann::json& _root, const std::string& _file) {
  // Entries collect in a local list that replaces the current one after the last has been read.
  // One bad entry therefore rejects the whole file and leaves the earlier locations in place.
  LocationsList list;
  try {
    engine::FieldReader f(_root, _file, nullptr, nullptr);
    const nlohmann::json* entries = f.Raw("locations");
    if (!entries || !entries->is_array()) f.Fail("locations", "expected a list of locations");
    for (const auto& e : *entries) {
      if (!e.is_object()) f.Fail("locations", "each location must be an object");
      list.Add(ReadLocation(f.Sub(e)));
    }
  } catch (const engine::ContentError& e) {
    engine::log::Error("Data: {}", e.what());
    return false;
  }
  locations = std::move(list);
  return true;
}

// Can run again on the same location: slots that already hold an object are skipped, so nothing is
// created twice. A template that is unknown or fails to build leaves its slot empty and the loop
// goes on with the next sublocation.
void Data::MakeSublocationObjects(Location& _location) {
  auto& templates = engine::Templates::Global();
  // Taking the larger size means the list can grow but not shrink, so objects already in later
  // slots are kept.
  _location.locationObjects.resize(std::max(_location.locationObjects.size(), _location.locationObjectTemplates.size()));
  for (size_t k = 0; k < _location.locationObjectTemplates.size(); ++k) {
    const std::string& name = _location.locationObjectTemplates[k];
    if (name.empty() || _location.locationObjects[k]) continue;
    if (!templates.Has(name)) {
      engine::log::Error("Data: location {} sublocation {}: {}; its levels are skipped", _location.id, k,
                         templates.NotFound(name));
      continue;
    }
    // The common parent is looked up by name first and created when the first known template needs
    // it, so later sublocations share it.
    engine::GameObject* holder = gameObject()->Find("Locations");
    if (!holder) holder = scene().CreateObject("Locations", gameObject());
    try {
      _location.locationObjects[k] = templates.Instantiate(scene(), name, holder);
    } catch (const engine::ContentError& e) {
      engine::log::Error("Data: location {} sublocation {}: {}; its levels are skipped", _location.id, k, e.what());
    }
    // The slot is still empty if Instantiate threw. The clip list is checked separately because
    // its length may differ from that of the templates.
    if (engine::GameObject* sub = _location.locationObjects[k].get(); sub && k < _location.locationAmbientClips.size())
      AttachAmbientSound(*sub, _location.locationAmbientClips[k], _location.id, static_cast<int>(k));
  }
}

void Data::AttachAmbientSound(engine::GameObject& _sublocation, const std::string& _clip, int _locationId,
                              int _sublocationId) {
  // An AudioSource that the template brings along wins over the clip named in the location list.
  if (_clip.empty() || _sublocation.GetComponent<engine::AudioSource>()) return;
  auto* audio = scene().GetSystem<engine::AudioSystem>();
  if (!audio) return;  // a scene without sound (tools)
  engine::ClipPtr clip = audio->clips().Get(_clip);
  if (!clip) {
    engine::log::Warn("Data: location {} sublocation {}: ambient sound '{}' not found, silent", _locationId,
                      _sublocationId, _clip);
    return;
  }
  // Added after the clip has been found, so a missing sound leaves no idle component on the
  // sublocation.
  auto* source = _sublocation.AddComponent<engine::AudioSource>();
  source->clip = std::move(clip);
  source->loop = true;
  source->volume = kAmbientVolume;
}

// Rebuilds the levels of all locations. The location list itself is read when it is still empty,
// so one loaded beforehand is kept. The level objects must have been handed over by now, because
// InitLevels asks them for jumps and areas.
void Data::InitLocations() {
  if (locations.Length() == 0 && !locationsFile.empty()) LoadLocationsFile(ResolveContentPath(locationsFile));
  // Built once per start; a second run rebuilds instead of doubling the lists.
  pirateLevels.clear();
  challengeTargets.clear();
  if (!levelObjects_) {
    engine::log::Error("Data: no level objects handed over (UseLevelObjects); no level is built");
    assert(!"Data builds its levels without its level objects");
    return;
  }
  // These three run on across all locations. If the first location has three levels, numbered 0 to
  // 2, the next one starts at 3, and a uid repeated in another location is still noticed.
  bool continuousFound = false;
  int counter = 0;
  std::vector<std::string> uidsSeen;
  for (int j = 0; j < locations.Length(); ++j) {
    Location& loc = *locations[j];
    loc.levels.clear();
    MakeSublocationObjects(loc);
    for (size_t k = 0; k < loc.locationObjects.size(); ++k) {
      // An empty slot builds no levels but still uses up its index, so later sublocations keep
      // their ids.
      if (!loc.locationObjects[k]) continue;
      InitLevels(loc, j, static_cast<int>(k), continuousFound, counter, uidsSeen, challengeTargets);
    }
  }
  uidsSeen.clear();
}

// Turns the active children of one sublocation that carry a LevelDefinition into levels, in child
// order. A skipped child takes no number, so switching one off or moving it renumbers the levels
// after it.
void Data::InitLevels(Location& _location, int _locationPosition, int _sublocationId, bool& _continuousTutorialFound,
                      int& _levelCounter, std::vector<std::string>& _uidsSeen,
                      std::vector<std::string>& _targetStrings) {
  engine::GameObject* sub = _location.SublocationObject(_sublocationId);
  if (!sub) return;
  const Location* owner = locations[_locationPosition];
  if (!owner) owner = &_location;
  const LevelObjects& objects = Objects();
  // The loop runs over its own copy of the child list.
  const std::vector<engine::GameObject*> children = sub->children();
  for (engine::GameObject* child : children) {
    auto* def = child->GetComponent<LevelDefinition>();
    if (!def || !child->activeSelf()) continue;
    auto level = std::make_shared<Level>(def->uniqueId, child->name(), def->unlocked, def->type, owner->id,
                                         _sublocationId, _levelCounter, def->cameraStyle, _location.isPirateWorld);
    // A missing or repeated uid is logged, yet the level is still built and numbered. Stored
    // progress is matched by uid, so LoadLocations skips an entry whose uid is empty or shared
    // within its location.
    bool seen = std::find(_uidsSeen.begin(), _uidsSeen.end(), def->uniqueId) != _uidsSeen.end();
    if (def->uniqueId.empty() || seen) {
      engine::log::Error(
          "Level with name \"{}\" in location with name \"{}\" doesn't have unique value assigned in uniqueId. "
          "Please change it to be different from Ids on other levels. Use fromat xx-yyy where xx is location id "
          "and yyy is level id.",
          child->name(), sub->name());
    } else {
      _uidsSeen.push_back(def->uniqueId);
    }
    // The counter runs over the whole game, so these match the first and fifth level built, and
    // then only if that level belongs to location 1.
    if (owner->id == 1 && _levelCounter == 0) tutorialLevelId1 = level->uid;
    if (owner->id == 1 && _levelCounter == 4) tutorialBackflipLevelId = level->uid;
    if (!_continuousTutorialFound && def->type == levelType::ContinuousJump) {
      tutorialContinuousLevelId = level->uid;
      _continuousTutorialFound = true;
    }
    // Looks at direct children of the level root that are active; a jump nested deeper is not
    // found. One object may supply both a jump and a multi-jump.
    for (engine::GameObject* part : child->children()) {
      if (!part->activeSelf()) continue;
      if (Jump* jump = objects.JumpOf(*part)) level->jumps.push_back(jump);
      if (MultiJump* multi = objects.MultiJumpOf(*part)) level->multiJumps.push_back(multi);
    }
    for (size_t k = 0; k < def->challenges.size(); ++k) {
      const Challenge& authored = def->challenges[k];
      // The level gets its own copy, so marking a challenge completed later doesn't change the
      // LevelDefinition.
      auto challenge = std::make_shared<Challenge>(authored);
      // Challenges added in code name no objects; an authored one names its area's object.
      if (k < def->challengeAreas.size()) FindAreas(*challenge, def->challengeAreas[k], objects, *child);
      level->challenges.push_back(challenge);
      // Lowercased before the comparison, so "Pool" and "pool" give one entry. Empty targets are
      // left out.
      std::string term = Lower(authored.targetString);
      if (!term.empty() && std::find(_targetStrings.begin(), _targetStrings.end(), term) == _targetStrings.end())
        _targetStrings.push_back(term);
    }
    _location.levels.push_back(level);
    // Both lists share the same Level object, so a change made through one shows in the other.
    if (_location.isPirateWorld) pirateLevels.push_back(level);
    ++_levelCounter;
  }
}
