/*
 * Runs the content check and turns its findings into an exit code. Term, character and sprite
 * files come first, then the templates are loaded, the layouts and the location list are read, and
 * the named templates and the levels are built in one scene. Small helpers then look at the built
 * objects: jump markers, challenge areas, scenery and the ground under landing zones. They share
 * one report, whose problem count decides the result, and a fault found by a helper does not stop
 * the run. A failed template load or location list ends it early, because the later steps need
 * both.
 */
#include "game/ContentCheck.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <set>
#include <vector>

#include "content/Data.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/BoundedInput.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Templates.h"
#include "game/ContentFiles.h"
#include "game/ContentReport.h"
#include "game/ContentRules.h"
#include "game/GameState.h"
#include "game/MainScene.h"
#include "gameplay/BumpHeadArea.h"
#include "gameplay/Jump.h"
#include "gameplay/JumpThroughArea.h"
#include "gameplay/LandInArea.h"
#include "gameplay/LevelComponents.h"
#include "gameplay/LevelLayers.h"
#include "gameplay/Location3DObject.h"
#include "gameplay/MultiJump.h"
#include "gameplay/TriggerSensor.h"
#include "services/SoundManager.h"

namespace {

constexpr int kMultiplayerLocationId = 1000;
constexpr int kTutorialLocationId = 1;
// Counts distinct uids: one named by two stories counts once. The number has to change together
// with the story lists, or the check fails.
constexpr size_t kPirateStoryUids = 28;

// Templates the game itself loads by name: required, or only reported while their author has not
// shipped them yet.
const std::vector<std::string> kRequiredCodeTemplates = {"Prefabs/CoinPickup"};
// A missing one gives a warning, which does not affect the exit code. These names are not added to
// the set of templates to build, so one is built on its own here only if a template tree or a
// location names it too.
const std::vector<std::string> kExpectedCodeTemplates = {"Prefabs/GamePlayer", "Prefabs/character03 Root"};

using Report = ContentReport;

// Every {"template": ...} name and every cannon ball template in a node tree.
void CollectTemplateRefs(const nlohmann::json& node, std::set<std::string>& out) {
  if (!node.is_object()) return;
  // The set keeps a name once, however many nodes use it, so a shared template is built a single
  // time later on.
  if (node.contains("template") && node["template"].is_string()) out.insert(node["template"].get<std::string>());
  // A Cannon that leaves out cannonBallTemplate still counts as naming Prefabs/CannonBall, so the
  // default ball has to exist as soon as one such cannon does.
  if (node.contains("components") && node["components"].is_array())
    for (const auto& c : node["components"])
      if (c.is_object() && c.value("type", std::string()) == "Cannon")
        out.insert(c.value("cannonBallTemplate", std::string("Prefabs/CannonBall")));
  if (node.contains("children") && node["children"].is_array())
    for (const auto& ch : node["children"]) CollectTemplateRefs(ch, out);
}

bool IsTriggerCollider(const engine::GameObject& o) {
  // One trigger is enough; solid colliders on the same object do not matter.
  for (auto* c : o.GetComponents<engine::Collider>())
    if (c->isTrigger()) return true;
  return false;
}

// Shared by single jumps and racers, which pass their own start, target and zone list. A missing
// start is reported and the check goes on; a missing target ends it, since the zones hang under
// the target and its name is used in the message after it.
void CheckZones(Report& r, const std::string& where, engine::GameObject* start,
                const std::vector<engine::GameObject*>& zones, engine::GameObject* target) {
  if (!start) r.Problem(where + ": no start marker");
  // Local positions are bounded by the tree rules; the placed marker must be as well.
  for (engine::GameObject* marker : {start, target}) {
    // A null marker gets distance 0, which passes, so the message below never asks a null pointer
    // for its name.
    const float distance = marker ? glm::length(marker->position()) : 0.0f;
    // The negated comparison also catches a NaN distance: NaN <= limit is false, so the problem is
    // reported, while distance > limit would let it through.
    if (!(distance <= content_rules::kWorldExtent))
      r.Problem(fmt::format("{}: '{}' lies {} m from the origin, more than 10000 m", where, marker->name(), distance));
  }
  if (!target) {
    r.Problem(where + ": no target");
    return;
  }
  if (zones.empty()) r.Problem(where + ": target '" + target->name() + "' has no landing zones");
  for (size_t i = 0; i < zones.size(); ++i) {
    auto* capsule = zones[i]->GetComponent<engine::CapsuleCollider>();
    if (!capsule) r.Problem(fmt::format("{}: landing zone {} '{}' has no capsule collider", where, i, zones[i]->name()));
    else if (!capsule->isTrigger())
      r.Problem(fmt::format("{}: landing zone {} '{}' must be a trigger (feet stand on the ground below it)", where, i,
                            zones[i]->name()));
  }
}

// Runs once for each of the three area types. Each direct child of an area counts as a sensor and
// needs both parts, so a plain empty child gives two problems. A sensor nested deeper is not seen
// here; CheckLevel finds it by going from the sensor up to its parent.
template <typename Area>
void CheckArea(Report& r, const std::string& where, const char* kind, engine::GameObject& root) {
  for (Area* area : root.GetComponentsInChildren<Area>(true)) {
    engine::GameObject* o = area->gameObject();
    std::string at = fmt::format("{}: {} '{}'", where, kind, o->name());
    if (o->childCount() == 0) r.Problem(at + " has no sensors");
    for (engine::GameObject* s : o->children()) {
      if (!s->GetComponent<TriggerSensor>()) r.Problem(at + ": sensor '" + s->name() + "' has no TriggerSensor");
      if (!IsTriggerCollider(*s)) r.Problem(at + ": sensor '" + s->name() + "' has no trigger collider");
    }
  }
}

// Works on two views of a level: the jumps and challenges held by Data, and the object tree under
// levelObject. levelObject may be null; the tree part is then skipped while the rest still runs.
void CheckLevel(Report& r, const Data::Location& loc, const Data::Level& level, engine::GameObject* levelObject) {
  std::string where = fmt::format("location {} level '{}' ({})", loc.id, level.name, level.uid);
  if (level.type == levelType::Multiplayer) {
    if (level.multiJumps.empty()) r.Problem(where + ": a race level needs a MultiJump");
    for (MultiJump* mj : level.multiJumps) {
      // With fewer than two starts this is reported, and a racer that does exist is still checked
      // below.
      if (mj->start.size() < 2) r.Problem(where + ": a MultiJump needs a start and a target for each of two racers");
      for (size_t k = 0; k < mj->start.size(); ++k) {
        // The two lists can differ in length. With two starts and one target, racer 1 gets a null
        // target, which CheckZones reports as missing, instead of a read past the end.
        engine::GameObject* t = k < mj->target.size() ? mj->target[k] : nullptr;
        std::vector<engine::GameObject*> zones = t ? t->children() : std::vector<engine::GameObject*>{};
        CheckZones(r, fmt::format("{} racer {}", where, k), mj->start[k], zones, t);
      }
    }
  } else {
    if (level.jumps.empty()) r.Problem(where + ": no active Jump among the level's children");
    // A null target is paired with an empty zone list; CheckZones returns at the missing target,
    // so the empty list gives no second problem.
    for (Jump* j : level.jumps)
      CheckZones(r, where + " jump '" + j->gameObject()->name() + "'", j->start,
                 j->target ? j->target->children() : std::vector<engine::GameObject*>{}, j->target);
  }
  if (levelObject) {
    CheckArea<JumpThroughArea>(r, where, "JumpThroughArea", *levelObject);
    CheckArea<LandInArea>(r, where, "LandInArea", *levelObject);
    CheckArea<BumpHeadArea>(r, where, "BumpHeadArea", *levelObject);
    // Starts from the sensors, so it also finds one with no area above it or with another object
    // in between. The parent is tested for null first because a root object has none.
    for (TriggerSensor* s : levelObject->GetComponentsInChildren<TriggerSensor>(true)) {
      engine::GameObject* p = s->gameObject()->parent();
      if (!p || (!p->GetComponent<JumpThroughArea>() && !p->GetComponent<LandInArea>() && !p->GetComponent<BumpHeadArea>()))
        r.Problem(where + ": sensor '" + s->gameObject()->name() + "' is not a direct child of a challenge area");
    }
  }
  bool landOnTarget = false;
  // Ids are compared within one level; two levels may use the same challenge id.
  std::set<int> ids;
  for (const auto& c : level.challenges) {
    // insert().second is false when the id is already in the set, so ids 1, 2, 2 give one problem,
    // at the third challenge.
    if (!ids.insert(c->id).second) r.Problem(fmt::format("{}: challenge id {} is used twice", where, c->id));
    if (c->type == challengeType::LandOnTarget) landOnTarget = true;
    if (c->type == challengeType::JumpThroughArea && !c->jumpThroughArea)
      r.Problem(fmt::format("{}: challenge {} (JumpThroughArea) names no ring area", where, c->id));
    if (c->type == challengeType::LandInArea && !c->landInArea)
      r.Problem(fmt::format("{}: challenge {} (LandInArea) names no landing area", where, c->id));
    if (c->type == challengeType::BumpHeadArea && !c->bumpHeadArea)
      r.Problem(fmt::format("{}: challenge {} (BumpHeadArea) names no bump area", where, c->id));
    // The three area types need a display name as well as the area itself, so a challenge lacking
    // both gives two problems.
    bool areaType = c->type == challengeType::JumpThroughArea || c->type == challengeType::LandInArea ||
                    c->type == challengeType::BumpHeadArea;
    if (areaType && c->targetString.empty())
      r.Problem(fmt::format("{}: challenge {} needs a targetString (the area's display name)", where, c->id));
  }
  // Hidden locations and pirate worlds are exempt, so their levels may do without a LandOnTarget
  // challenge.
  if (loc.showOnMap && !loc.isPirateWorld && !landOnTarget)
    r.Problem(where + ": no LandOnTarget challenge, so the next level never opens");
}

void CheckScenery(Report& r, const Data::Location& loc, size_t k, engine::GameObject& content) {
  std::string where = fmt::format("location {} sublocation {} content", loc.id, k);
  auto* root = content.GetComponent<Location3DObject>();
  if (!root) {
    r.Problem(where + ": its root has no Location3DObject");
    return;
  }
  if (!root->sceneStatic) r.Problem(where + ": no sceneStatic");
  // Returns here because the prop loop below dereferences sceneDynamic; a missing sceneStatic does
  // not stop the check.
  if (!root->sceneDynamic) {
    r.Problem(where + ": no sceneDynamic");
    return;
  }
  for (engine::GameObject* prop : root->sceneDynamic->children())
    if (!prop->GetComponent<engine::Rigidbody>())
      r.Problem(where + ": movable prop '" + prop->name() + "' has no Rigidbody");
}

// The feet land on ground: the landing ray of the controller must find the ground layer under every
// zone 0 (the zone's centre), within reach of a foot.
void CheckGroundUnderZones(Report& r, engine::PhysicsWorld& world, const Data::Location& loc, const Data::Level& level) {
  std::vector<std::pair<std::string, engine::GameObject*>> zones;
  // Jumps without a target or without zones are passed over, as there is nothing to cast a ray
  // from; CheckLevel is where such gaps are reported.
  for (Jump* j : level.jumps)
    if (j->target && j->target->childCount() > 0) zones.emplace_back(j->gameObject()->name(), j->target->GetChild(0));
  for (MultiJump* mj : level.multiJumps)
    for (size_t k = 0; k < mj->target.size(); ++k)
      if (mj->target[k] && mj->target[k]->childCount() > 0)
        zones.emplace_back(fmt::format("racer {}", k), mj->target[k]->GetChild(0));
  for (const auto& [jump, zone] : zones) {
    engine::RaycastHit hit;
    // The ray starts 1 m above the zone and is 2 m long, so ground counts from 1 m above the
    // centre to 1 m below it. For a zone at height 3 it runs from 4 down to 2.
    engine::Vec3 from = zone->position() + engine::Vec3(0, 1.0f, 0);
    if (!world.Raycast(from, engine::Vec3(0, -1, 0), hit, 2.0f, level_layers::kGroundMask))
      r.Problem(fmt::format("location {} level '{}' ({}) {}: no ground under landing zone 0", loc.id, level.name,
                            level.uid, jump));
  }
}

// Reports its own failure, so a caller that gets false has only to stop. The output is written on
// success alone.
bool ReadJson(Report& r, const std::string& path, nlohmann::json& out) {
  std::error_code ec;
  // The error_code form does not throw; a path whose status cannot be read counts as not found.
  if (!std::filesystem::exists(path, ec)) {
    r.Problem(path + ": not found");
    return false;
  }
  std::string why;
  std::optional<nlohmann::json> read = engine::ReadJsonFile(path, engine::kContentLimits, &why);
  if (!read) {
    r.Problem(path + ": malformed JSON: " + why);
    return false;
  }
  out = std::move(*read);
  return true;
}

}  // namespace

// Returns early in three cases, each with its problem already reported: templates that cannot be
// loaded, a location file that cannot be read, and a list that Data refuses. Otherwise it runs to
// the end and takes the result from the problem count.
int CheckContent(const std::string& assetsDir, std::ostream& out) {
  Report r(out);
  // Has to come before layouts and templates are built, since their JSON names components by type.
  MainScene::RegisterComponents();
  // These three take nothing from the template library, so they run before it is loaded, and their
  // faults are printed even when that load fails.
  CheckTermFiles(assetsDir, r);
  CheckCharacterFiles(assetsDir, r);
  CheckSpriteFiles(assetsDir, r);
  engine::TemplateLibraryScope scope;
  auto& templates = engine::Templates::Global();

  // Templates.
  try {
    int n = templates.LoadDirectory(assetsDir + "/templates");
    // A file the loader passed over is a problem even though the load as a whole succeeded.
    for (const auto& skipped : templates.SkippedFiles()) r.Problem(skipped);
    for (const auto& name : templates.Names())
      if (const nlohmann::json* tree = templates.Json(name)) content_rules::CheckTree(*tree, templates.FileOf(name), r);
    r.Line(fmt::format("templates: {}", n));
  } catch (const engine::ContentError& e) {
    r.Problem(e.what());
    r.Line("content check: failed");
    return 1;
  }
  // Starts with the names used in code, then gains those found in the trees here and those the
  // locations name further down. It is built from in one pass once it is complete.
  std::set<std::string> referenced(kRequiredCodeTemplates.begin(), kRequiredCodeTemplates.end());
  for (const auto& name : templates.Names())
    if (const nlohmann::json* tree = templates.Json(name)) CollectTemplateRefs(*tree, referenced);
  for (const auto& name : kExpectedCodeTemplates)
    if (!templates.Has(name)) r.Warning("template '" + name + "' that the game loads is not shipped yet");

  // Location list.
  const std::string locationsPath = assetsDir + "/content/locations.json";
  nlohmann::json locationsJson;
  // Placed after the template load because layouts are built with those templates, and before the
  // location list so that layout faults are still reported when the list cannot be read.
  CheckLayoutFiles(assetsDir, r);
  if (!ReadJson(r, locationsPath, locationsJson)) {
    r.Line("content check: failed");
    return 1;
  }
  content_rules::CheckLocations(locationsJson, locationsPath, r);

  // Must stay declared ahead of the scene: locals are destroyed in reverse order, so the scene and
  // its Data go first.
  const ComponentLevelObjects levelObjects;  // outlives the scene's Data
  engine::Scene scene;
  engine::PhysicsWorld& world = engine::PhysicsWorld::Of(scene);
  engine::GameObject* dataObject = scene.CreateObject("Data");
  // Kept inactive while the Data component is added and filled. Switching it on further down is
  // what builds the levels; by then the list is loaded and the named templates have been tried.
  dataObject->SetActive(false);
  Data* data = dataObject->AddComponent<Data>();
  data->UseLevelObjects(levelObjects);
  data->locationsFile.clear();
  {
    // The log is captured to recover the reason, since LoadLocationsJson returns just true or
    // false. The last line containing "Data: " wins, and the general text stays if there is none.
    engine::LogCapture log;
    if (!data->LoadLocationsJson(locationsJson, locationsPath)) {
      std::string why = "the location list is malformed";
      for (const auto& line : log.Lines())
        if (line.find("Data: ") != std::string::npos) why = line;
      r.Problem(why);
      r.Line("content check: failed");
      return 1;
    }
  }

  // Every template the locations name must exist and build.
  for (const auto& loc : data->locations.items) {
    for (size_t k = 0; k < loc->locationObjectTemplates.size(); ++k) {
      const std::string& levels = loc->locationObjectTemplates[k];
      // An empty levels template skips the sublocation as a whole, so no 3D content name is asked
      // for either.
      if (levels.empty()) continue;
      referenced.insert(levels);
      // The list of names may be shorter than the list of templates, so the index is tested before
      // the name is read.
      if (k < loc->locationPrefabNames.size() && !loc->locationPrefabNames[k].empty())
        referenced.insert(GameState::locationPrefabsPath + loc->locationPrefabNames[k]);
      else
        r.Problem(fmt::format("location {} sublocation {}: no 3D content named", loc->id, k));
    }
  }
  std::map<std::string, engine::GameObject*> built;
  for (const auto& name : referenced) {
    if (!templates.Has(name)) {
      r.Problem("template '" + name + "' is named but not found under " + assetsDir + "/templates");
      continue;
    }
    // One template failing to build does not stop the others. It is left out of the map, and the
    // lookups below then skip its scenery checks.
    try {
      engine::GameObject* o = templates.Instantiate(scene, name);
      // Switched off at once so that scenery sharing the same space stays out of the ground rays
      // until its own turn.
      o->SetActive(false);
      built[name] = o;
    } catch (const engine::ContentError& e) {
      r.Problem(e.what());
    }
  }

  // Levels, built as the game builds them.
  {
    engine::LogCapture log;
    // Waking Data builds the levels. What it logs meanwhile is turned into problems, cut to begin
    // at "Data: level '" so that anything before it on the line is dropped.
    dataObject->SetActive(true);
    // A challenge whose object has no area of its kind.
    for (const auto& line : log.Lines())
      if (line.find("Data: level '") != std::string::npos) r.Problem(line.substr(line.find("Data: level '")));
  }
  std::map<challengeType, int> perType;
  // Stays true once set: for shown, hidden, shown the third location is reported, and so is each
  // shown one after it.
  bool hiddenSeen = false;
  for (const auto& locPtr : data->locations.items) {
    const Data::Location& loc = *locPtr;
    if (!loc.showOnMap) hiddenSeen = true;
    else if (hiddenSeen)
      r.Problem(fmt::format("location {} is shown on the map after a hidden location", loc.id));
    r.Line(fmt::format("location {} '{}': {} levels", loc.id, loc.name, loc.levels.size()));
    if (loc.levels.empty()) r.Problem(fmt::format("location {} has no levels", loc.id));
    for (size_t k = 0; k < loc.locationPrefabNames.size(); ++k) {
      auto it = built.find(GameState::locationPrefabsPath + loc.locationPrefabNames[k]);
      if (it != built.end()) CheckScenery(r, loc, k, *it->second);
    }
    // One sublocation's scenery at a time in the world: levels of different sublocations share space.
    for (size_t k = 0; k < loc.locationPrefabNames.size(); ++k) {
      auto it = built.find(GameState::locationPrefabsPath + loc.locationPrefabNames[k]);
      if (it == built.end()) continue;
      it->second->SetActive(true);
      // A level's sublocationId is matched against the index of the prefab name; a level whose id
      // matches no built scenery gets no ground check.
      for (const auto& level : loc.levels)
        if (level->sublocationId == static_cast<int>(k)) CheckGroundUnderZones(r, world, loc, *level);
      it->second->SetActive(false);
    }
    for (const auto& level : loc.levels) {
      engine::GameObject* sub = loc.SublocationObject(level->sublocationId);
      // Null when the sublocation has no object or nothing in it is found under the level's name;
      // CheckLevel accepts that.
      engine::GameObject* levelObject = sub ? sub->Find(level->name) : nullptr;
      CheckLevel(r, loc, *level, levelObject);
      for (const auto& c : level->challenges) ++perType[c->type];
    }
  }
  for (const auto& p : data->CheckLevelUids()) r.Problem(p);

  // Tutorial levels and the race.
  const Data::Location* first = data->locations[0];
  if (!first || first->id != kTutorialLocationId)
    r.Problem(fmt::format("the first location must be location {}: it holds the tutorial levels", kTutorialLocationId));
  if (data->tutorialLevelId1.empty()) r.Problem("no first tutorial level (level 1 of location 1)");
  if (data->tutorialBackflipLevelId.empty()) r.Problem("no back-flip tutorial level (level 5 of location 1)");
  if (data->tutorialContinuousLevelId.empty()) r.Problem("no continuous-jump level for its tutorial");
  if (const Data::Location* race = data->GetLocation(kMultiplayerLocationId)) {
    // The empty test comes first because the other two read levels[0].
    if (race->levels.empty() || race->levels[0]->type != levelType::Multiplayer || race->levels[0]->sublocationId != 0)
      r.Problem("location 1000: level 0 of sublocation 0 must be a Multiplayer level");
  } else {
    r.Problem("no race location 1000");
  }

  // Pirate stories.
  std::set<std::string> storyUids;
  for (const auto& story : data->pirateLevelIds) storyUids.insert(story.begin(), story.end());
  if (storyUids.size() != kPirateStoryUids)
    r.Problem(fmt::format("the pirate stories name {} distinct levels, expected {}", storyUids.size(), kPirateStoryUids));
  for (const auto& p : data->CheckStoryLevels()) r.Problem(p);
  for (const auto& uid : storyUids) {
    const Data::Level* level = data->GetLevel(uid);
    // A uid that GetLevel does not find is passed over here; this test is about placement alone.
    if (level && level->sublocationId != 0)
      r.Problem("pirate level '" + uid + "' must be in sublocation 0 (the pirate run loads only that one)");
  }
  r.Line(fmt::format("pirate levels: {} ({} in the stories)", data->pirateLevels.size(), storyUids.size()));

  std::string types;
  // Walks the enum from 0 to LimitedJumps, so a type added after that one would be missing from
  // the line. perType[ct] creates a 0 for a type no level uses, so unused types are printed too.
  for (int t = 0; t <= static_cast<int>(challengeType::LimitedJumps); ++t) {
    auto ct = static_cast<challengeType>(t);
    types += fmt::format("{}{} {}", types.empty() ? "" : ", ", ToString(ct), perType[ct]);
  }
  r.Line("challenges: " + types);

  // Sounds.
  engine::ClipLibrary clips;
  {
    engine::LogCapture log;
    clips.LoadFolder(assetsDir + "/sounds");
  }
  for (const auto& e : clips.Errors()) r.Problem("sound: " + e);
  for (const auto& name : SoundManager::MissingClips(clips))
    r.Problem("sound '" + name + "' has no clip in " + assetsDir + "/sounds");
  r.Line(fmt::format("sounds: {}", clips.Size()));

  // Warnings are not counted, so a run with nothing but warnings prints OK and returns 0.
  r.Line(r.problems() == 0 ? std::string("content check: OK") : fmt::format("content check: {} problems", r.problems()));
  return r.problems() == 0 ? 0 : 1;
}
