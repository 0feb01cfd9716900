/*
 * Brings the content singleton to life and holds the small helpers its other methods share.
 * ReadFields takes the layout's settings, then Awake publishes the instance, builds the tables and
 * logs what the story check finds. The level objects must be handed over before Awake, as the
 * level build uses them.
 */
#include "content/Data.h"

#include <nlohmann/json.hpp>

#include <cassert>
#include <filesystem>

#include "engine/core/Config.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/Templates.h"

Data* Data::instance = nullptr;

namespace {

// Registers the component during static initialisation, under the name it is created by.
const bool kRegistered = [] {
  engine::ComponentRegistry::Register<Data>("Data");
  return true;
}();

}  // namespace

Data* Data::Instance() { return instance; }

void Data::ReadFields(const engine::FieldReader& fields) {
  locationsFile = fields.String("locationsFile", locationsFile);
  if (fields.Has("packMaterials")) packMaterials = fields.Strings("packMaterials");
  if (const auto* inline_ = fields.Raw("locations")) {
    // Wrapped to match the root object of a location file, so both sources go through one loader.
    // A list filled here keeps InitLocations from reading `locationsFile`.
    nlohmann::json root = {{"locations", *inline_}};
    if (!LoadLocationsJson(root, fields.file())) fields.Fail("locations", "not a valid location list");
  }
}

void Data::Awake() {
  engine::log::Debug("Data.Awake()");
  instance = this;
  loaded = false;
  InitCharacters();
  InitLocations();
  InitStarRoadRewards();
  InitPirateLevelIds();
  // Runs last because it compares the story uids with the levels, and both must be built by then.
  auto problems = CheckStoryLevels();
  if (!problems.empty())
    engine::log::Error("Data: {} problems with the pirate stories, first: {}", problems.size(), problems.front());
}

void Data::OnDestroy() {
  // A newer Data may have taken over the pointer in its Awake; destroying the older one must not
  // clear it.
  if (instance == this) instance = nullptr;
}

engine::Random& Data::Rng() const { return random ? *random : engine::Random::Global(); }

const LevelObjects& Data::Objects() const {
  assert(levelObjects_ && "Data: the level objects are used before UseLevelObjects");
  return *levelObjects_;
}

ContentListener& Data::Listener() const {
  assert(listener_ && "Data: the listener is told before UseListener");
  return *listener_;
}

int Data::LocationPosition(int _id) const {
  for (int j = 0; j < locations.Length(); ++j)
    if (locations[j]->id == _id) return j;
  return -1;
}

std::string Data::ResolveContentPath(const std::string& _path) const {
  std::filesystem::path p(_path);
  if (p.is_absolute()) return _path;
  return (std::filesystem::path(engine::Config::Global().GetString("paths.assets", "assets")) / p).string();
}
