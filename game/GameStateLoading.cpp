// Location loading: the sublocation's level object, its 3D content (loaded or reused), the start
// poses of its movable objects, sky and ambient sound; then the play starts.
#include <future>

#include <nlohmann/json.hpp>

#include "content/Data.h"
#include "content/DataRecords.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/BoundedInput.h"
#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/StaticBatch.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Templates.h"
#include "game/GameState.h"
#include "gameplay/CameraAbove.h"
#include "gameplay/GamePlayer.h"
#include "gameplay/Location3DObject.h"

namespace {
// The sky of each location, by the name its content gives.
struct SkyEntry {
  const char* name;
  engine::SkyGradient sky;
};
const SkyEntry kSkies[] = {
    {"Skies/Morning", {{0.36f, 0.62f, 0.95f, 1}, {0.86f, 0.92f, 0.98f, 1}, {0.55f, 0.62f, 0.68f, 1}}},
    {"Skies/Noon", {{0.20f, 0.50f, 0.92f, 1}, {0.70f, 0.85f, 0.98f, 1}, {0.50f, 0.58f, 0.66f, 1}}},
    {"Skies/Desert", {{0.45f, 0.62f, 0.88f, 1}, {0.98f, 0.86f, 0.66f, 1}, {0.70f, 0.58f, 0.44f, 1}}},
    {"Skies/Snow", {{0.55f, 0.68f, 0.86f, 1}, {0.93f, 0.95f, 0.98f, 1}, {0.80f, 0.84f, 0.90f, 1}}},
    {"Skies/Dusk", {{0.24f, 0.22f, 0.52f, 1}, {0.98f, 0.62f, 0.46f, 1}, {0.36f, 0.28f, 0.36f, 1}}},
    {"Skies/Ash", {{0.22f, 0.16f, 0.18f, 1}, {0.86f, 0.42f, 0.22f, 1}, {0.28f, 0.18f, 0.14f, 1}}},
    {"Skies/Tropic", {{0.10f, 0.58f, 0.90f, 1}, {0.72f, 0.94f, 0.96f, 1}, {0.30f, 0.62f, 0.66f, 1}}},
    {"Skies/Stadium", {{0.08f, 0.10f, 0.26f, 1}, {0.40f, 0.36f, 0.62f, 1}, {0.14f, 0.14f, 0.20f, 1}}},
};

// Content by asset address: the address names a content template, whose file is read and parsed
// on a worker thread while the frame goes on; the instance is built on the main thread.
std::future<nlohmann::json> StartAddressLoad(const std::string& address) {
  const std::string file = engine::Templates::Global().FileOf(address);
  return std::async(std::launch::async, [address, file] {
    if (file.empty()) throw std::runtime_error("no content at address '" + address + "'");
    std::string why;
    std::optional<nlohmann::json> read = engine::ReadJsonFile(file, engine::kContentLimits, &why);
    if (!read) throw std::runtime_error(file + ": " + why);
    nlohmann::json tree = std::move(*read);
    if (!tree.is_object()) throw std::runtime_error(file + ": not a content tree");
    return tree;
  });
}

// Incremented before use, so the first content loaded by address gets handle 1, and 0 is left for
// content built from a bundled template.
std::uint64_t nextAddressHandle = 0;

// The name of sublocation `sub` in `names`, empty when there is none.
std::string EntryOf(const std::vector<std::string>& names, int sub) {
  // With three names, sub 2 gives the last one, while -1 and 3 give an empty string, which
  // LoadLocationCoroutine treats as no source.
  return sub >= 0 && sub < static_cast<int>(names.size()) ? names[static_cast<size_t>(sub)] : std::string();
}

}  // namespace

// The name must match a table entry exactly, including case. An unknown name is logged and the sky
// already set stays in place.
void GameState::ApplySky(const std::string& skyName) {
  for (const auto& e : kSkies)
    if (skyName == e.name) {
      engine::RenderWorld::Of(scene()).settings.sky = e.sky;
      return;
    }
  engine::log::Error("LoadLocation: unknown sky '{}'", skyName);
}

// The holder and both lists are cleared together because entry i of each list is the pose of child
// i of that holder. With a null holder RestartLevel returns at once.
void GameState::ClearDynamicPoses() {
  sceneDynamicHolder = nullptr;
  levelDynamicPos.clear();
  levelDynamicRot.clear();
}

// A request that arrives while a load is running is dropped, not queued.
void GameState::LoadLocation(int _locationId, int _sublocationId, const std::string& _levelId, bool _preview,
                             bool _firstRun) {
  if (loadLocationCoroutineRunning) return;
  StartRoutine(LoadLocationCoroutine(_locationId, _sublocationId, _levelId, _preview, _firstRun));
}

engine::Routine GameState::LoadLocationCoroutine(int _locationId, int _sublocationId, std::string _levelId,
                                                 bool _preview, bool _firstRun) {
  loadLocationCoroutineRunning = true;
  const double startTime = time().unscaledTime;
  co_await engine::WaitForFrame();

  Data& data = *seams_.content;
  // The location asked for, and its position in the list.
  int locationPosition = -1;
  Data::Location* location = nullptr;
  for (int i = 0; i < data.locations.Length(); ++i)
    if (data.locations[i] && data.locations[i]->id == _locationId) {
      locationPosition = i;
      location = data.locations[i];
      break;
    }
  const bool canReuse = data.currentLocation3DObject.get() && data.currentLocation3DObject_locationId == _locationId &&
                        data.currentLocation3DObject_sublocationId == _sublocationId;
  const std::string source =
      location ? EntryOf(useAddressables ? location->locationAssets : location->locationPrefabNames, _sublocationId) : "";
  // Nothing to play on: the player stays on the map (a first run, which came straight from
  // start-up, is shown it), and the loading flag never stays set.
  auto stayPut = [&] {
    engine::log::Error("LoadLocation: no content for location {} sublocation {}", _locationId, _sublocationId);
    loadLocationCoroutineRunning = false;
    if (_firstRun) screens().ShowMainMenu(true);
    screens().HideLoadingScreen();
  };
  const bool sourceKnown = !source.empty() && (useAddressables ? !engine::Templates::Global().FileOf(source).empty()
                                                                : engine::Templates::Global().Has(locationPrefabsPath + source));
  if (!location || (!canReuse && !sourceKnown)) {
    // What was loaded before stays loaded.
    stayPut();
    co_return;
  }

  bool reused = false;
  if (engine::GameObject* current = data.currentLocation3DObject.get()) {
    if (canReuse) {
      current->SetActive(true);
      reused = true;
    } else {
      data.UnloadCurrentLocationGameObject();
      ClearDynamicPoses();
    }
  }
  engine::GameObject* sublocationObject = nullptr;
  for (int i = 0; i < data.locations.Length(); ++i) {
    Data::Location* loc = data.locations[i];
    if (!loc) continue;
    for (size_t k = 0; k < loc->locationObjects.size(); ++k) {
      engine::GameObject* obj = loc->locationObjects[k].get();
      if (!obj) continue;
      const bool on = i == locationPosition && static_cast<int>(k) == _sublocationId;
      obj->SetActive(on);
      if (on) sublocationObject = obj;
    }
  }

  if (!reused) {
    engine::GameObject* content = nullptr;
    std::uint64_t handle = 0;
    if (useAddressables) {
      // Read off the main thread; the routine goes on when it has completed, one frame later.
      std::future<nlohmann::json> load = StartAddressLoad(source);
      co_await engine::WaitForFrame();
      try {
        const nlohmann::json tree = load.get();
        content = engine::Templates::Global().InstantiateJson(scene(), tree, engine::Templates::Global().FileOf(source));
        handle = ++nextAddressHandle;
      } catch (const std::exception& e) {
        engine::log::Error("LoadLocation: {}", e.what());
      }
    } else {
      try {
        content = engine::Templates::Global().Instantiate(scene(), locationPrefabsPath + source);
      } catch (const std::exception& e) {
        engine::log::Error("LoadLocation: {}", e.what());
      }
    }
    if (!content) {
      if (sublocationObject) sublocationObject->SetActive(false);
      stayPut();
      co_return;
    }
    // The static scenery is merged for drawing (before the first frame drawn with it).
    if (auto* root = content->GetComponent<Location3DObject>(); root && root->sceneStatic)
      root->sceneStatic->AddComponent<engine::StaticBatch>();
    data.currentLocation3DObject = content;
    data.currentAddressableHandle = handle;
    data.currentLocation3DObject_locationId = _locationId;
    data.currentLocation3DObject_sublocationId = _sublocationId;
  }

  if (!_preview) {
    engine::GameObject* content = data.currentLocation3DObject.get();
    auto* l3d = content ? content->GetComponent<Location3DObject>() : nullptr;
    engine::GameObject* dynamicRoot = l3d ? l3d->sceneDynamic : nullptr;
    if (reused && sceneDynamicHolder == dynamicRoot && levelDynamicPos.size() == (dynamicRoot ? dynamicRoot->childCount() : 0)) {
      // Reused content: props knocked over in the last play go back to their recorded poses,
      // they do not become the new start poses.
      RestartLevel();
    } else {
      sceneDynamicHolder = dynamicRoot;
      levelDynamicPos.clear();
      levelDynamicRot.clear();
      if (dynamicRoot)
        for (auto* child : dynamicRoot->children()) {
          levelDynamicPos.push_back(child->position());
          levelDynamicRot.push_back(child->rotation());
        }
    }
  }

  if (sublocationObject && !_preview && soundOn)
    if (auto* ambient = sublocationObject->GetComponent<engine::AudioSource>()) ambient->Play();
  ApplySky(location->skyboxMaterial);

  loadLocationCoroutineRunning = false;
  if (_preview) {
    co_await engine::WaitForFrame();
    co_return;
  }

  levelsPlayed++;
  screens().ChangeState(gameState::Game);
  if (GamePlayer* player = play.localRacer) {
    player->playerOrder = 0;
    player->ResetPlayer(true, true, true);
  }
  if (gameCamera) gameCamera->Snap();

  // A CPU racer belongs to a multiplayer level only.
  // (A racer leaves the play's list as it is destroyed.)
  for (GamePlayer* cpu : std::vector<GamePlayer*>(play.cpuRacers)) scene().Destroy(cpu->gameObject());
  play.cpuRacers.clear();
  Data::Level* level = data.GetCurrentLevel();
  if (level && level->type == levelType::Multiplayer) {
    engine::log::Debug("starting multiplayer level");
    try {
      if (GamePlayer* cpu = GamePlayer::CreateRacer(scene(), false)) {
        cpu->Join(play, *this);
        cpu->playerOrder = 1;
        cpu->ResetPlayer(true, true, false);
      }
    } catch (const std::exception& e) {
      engine::log::Error("LoadLocation: CPU racer: {}", e.what());
    }
  }

  co_await engine::WaitForFrame();
  double elapsed = time().unscaledTime - startTime;
  if (elapsed < 0.5) co_await engine::WaitForSecondsRealtime(static_cast<float>(0.5 - elapsed));
  if (_firstRun) {
    // A first run's loading screen stays until the start-up has finished too (a fixed 5 to 10 s
    // once covered a phone's first set-up by guesswork; here the content is in place by now),
    // and for a short minimum, so the first screen is not a flash.
    while (!startGameFinished || time().unscaledTime - startTime < firstRunMinimumWait)
      co_await engine::WaitForFrame();
  } else if (screens().IsLevelPopupShown()) {
    screens().CloseLevelPopup();
  }
  screens().HideLoadingScreen();
  co_await engine::WaitForFrame();
}
