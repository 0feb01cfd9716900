/*
 * Runs the game from waking to quitting. Connect must come before Awake, which sets up the screen,
 * tuning, profile and content. Start then fills the coin pool and launches StartGame, a routine
 * that passes through country, consent, adverts and A/B group and ends on the first level or the
 * world map. Consent answers arrive on another thread, so they cross over in atomics that the
 * routine reads between frames. Update adds regenerated energy, and pausing or quitting saves the
 * profile.
 */
#include "game/GameState.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "content/Data.h"
#include "content/DataRecords.h"
#include "engine/core/Config.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Screen.h"
#include "engine/prefs/MemoryPrefStore.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Templates.h"
#include "engine/text/Localization.h"
#include "gameplay/Pickup.h"

void GameState::Connect(const GameStateSeams& _seams) {
  // Checked together here because later code, such as StartGame, uses most of these pointers
  // without testing them.
  assert(_seams.content && _seams.screens && _seams.store && _seams.purchases && _seams.purchaseReport && _seams.ads && _seams.notifications &&
         _seams.mobileServices && _seams.hitTest);
  seams_ = _seams;
}

StartScreens& GameState::screens() const {
  assert(seams_.screens && "GameState: the screens are used before Connect");
  return *seams_.screens;
}
void GameState::Step(const std::string& s) {
  startSteps.push_back(s);
  engine::log::Debug("StartGame: {}", s);
}

// Builds the encrypted layer over the store and hands both to the profile services. The services
// are copied first, so fields not set here, such as the clock, keep their values. The store stays
// the caller's and must outlive its use here. The two functions that need the content look it up
// when they run, so this may be called before Connect.
void GameState::UseProfileStore(engine::PrefStore* store) {
  auto keys = EncryptedPlayerPrefs::Keys::FromConfig(engine::Config::Global());
  secure_ = std::make_unique<EncryptedPlayerPrefs>(*store, keys, engine::Random::Global());
  ProfileServices services = profileServices();
  services.store = store;
  services.secure = secure_.get();
  services.random = &engine::Random::Global();
  services.applicationVersion = engine::DeviceInfo::Current().applicationVersion;
  services.deviceMemoryMb = engine::DeviceInfo::Current().systemMemoryMB;
  // Until the player picks one, the language is the system's (or English).
  services.currentLanguage = [] {
    const engine::Localization& terms = engine::Localization::Global();
    return terms.LanguageChosen() ? terms.CurrentLanguage() : terms.SystemLanguage();
  };
  // The profile reads the character table and saves content progress first, once connected.
  services.characters = [this] {
    assert(seams_.content && "the profile loads before the game state's seams are connected");
    std::vector<ProfileCharacter> out;
    for (const auto& c : seams_.content->characters) out.push_back(ProfileCharacter{c->id, c->starRoad, c->special});
    return out;
  };
  services.saveContent = [this] {
    assert(seams_.content && "the profile saves before the game state's seams are connected");
    seams_.content->Save();
  };
  SetProfileServices(std::move(services));
}

void GameState::Reset() {
  // Awake passes this value to the physics world, which is why it calls Reset first.
  play.tuning.gravity = RacerTuning{}.gravity;
  ResetTuning();
}

void GameState::Awake() {
  engine::log::Debug("Awake()");
  auto& screen = engine::Screen::Current();
  screen.targetFrameRate = 60;
  instance = this;
  gameUIOn = true;

  // Devices with 3000 MB or less get each side divided by 1.2: 1920 x 1080 becomes 1600 x 900,
  // about 69 percent of the pixels.
  if (engine::DeviceInfo::Current().systemMemoryMB <= 3000) {
    screen.SetResolution(static_cast<int>(std::floor(screen.width / 1.2)),
                         static_cast<int>(std::floor(screen.height / 1.2)), true, 60);
  }
  // Taken from the shorter side, so the scale is the same in portrait and landscape; a shorter
  // side of 960 gives 1.5.
  minScreenLength = static_cast<float>(std::min(screen.width, screen.height));
  screenScale = minScreenLength / 640.0f;
  engine::log::Debug("screenScale: {} screen: {} x {}", screenScale, screen.width, screen.height);

  assert(seams_.content && "GameState wakes before its seams are connected");
  ChangeGameState(gameState::MainMenu);
  Reset();

  if (!profileServices().store) {
    engine::log::Error("GameState: no preference store set; the profile lives in memory only");
    // The member keeps the store alive, since UseProfileStore takes only a raw pointer.
    ownedStore_ = std::make_unique<engine::MemoryPrefStore>();
    UseProfileStore(ownedStore_.get());
  }
  ApplyLoadEffects(LoadBase());
  seams_.content->LoadData();

  engine::PhysicsWorld::Of(scene()).SetGravity(engine::Vec3(0, play.tuning.gravity, 0));
  debugOn = isDebugBuild;
}

void GameState::ApplyLoadEffects(const ProfileLoadEffects& effects) {
  engine::Localization& terms = engine::Localization::Global();
  // With no languages loaded the stored choice is not tried at all, so no warning is logged for
  // it.
  if (!terms.Languages().empty() && !terms.SetCurrentLanguage(effects.language)) {
    const std::string instead = terms.SystemLanguage();
    engine::log::Warn("profile: the stored language '{}' has no terms; {} is used", effects.language, instead);
    terms.SetCurrentLanguage(instead);
  }
  // Texture quality: full resolution with high detail, else half.
  engine::RenderWorld::Of(scene()).settings.textureLimit = effects.fullResolutionTextures ? 0 : 1;
  if (effects.startCountryLookup) DetectCountryCode();
  UpdateABTest();
}

// A group other than these three leaves useEnergy as it was. That includes the empty group, which
// StartGame later replaces with "A" before calling this again.
void GameState::UpdateABTest() {
  interstitialsLogicGroup = playerGroup;
  if (playerGroup == "Control") useEnergy = true;
  else if (playerGroup == "A" || playerGroup == "B") useEnergy = false;
  screens().ABTestApplied();
}

void GameState::Start() {
  engine::log::Debug("Start()");
  auto* container = scene().CreateObject("PickupContainer");
  auto& templates = engine::Templates::Global();
  const std::string coin = prefabsPath + "CoinPickup";
  // The coins are made once and kept inactive until needed. A template without a Pickup leaves a
  // null slot, and an exception ends the loop with the remaining slots unfilled, so users of the
  // pool must expect nulls.
  for (int i = 0; i < pickupCount; ++i) {
    try {
      engine::GameObject* go = templates.Instantiate(scene(), coin, container);
      go->SetActive(false);
      Pickup* pickup = go->GetComponent<Pickup>();
      play.pickups.items[static_cast<size_t>(i)] = pickup;
      if (pickup) pickup->play = &play;
      else engine::log::Error("GameState: template {} has no Pickup", coin);
    } catch (const std::exception& e) {
      engine::log::Error("GameState: coin pool: {}", e.what());
      break;
    }
  }
  lastInterstitialTime = profileServices().clock();
  gamesSinceLastInterstitital = 0;
  engine::Screen::Current().neverSleep = true;
  InitStore();
  StartRoutine(StartGame());
}

void GameState::Update() {
  if (!baseLoaded) return;
  // Works on a copy, so the new count enters the profile through SetBalance with its reason.
  int energy = energyCount;
  if (!economy::RegenerateEnergy(energy, energyTime, DateTime::Now(profileServices().clock))) return;
  SetBalance(*this, currency::Energy, balanceReason::EnergyRegeneration, energy);
  screens().RefreshCurrency();
}

// The limit runs on unscaled time, so a stopped time scale cannot stretch it: with 10 s, a wait
// begun at 12 s gives up on the first frame at or after 22 s. The flag is tested before the
// deadline, so an answer seen in that same frame still counts. On a timeout the flag is set as
// well, and the caller goes on as if answered. The flag is held by reference and must outlive the
// routine.
engine::Routine GameState::WaitWithLimit(std::atomic<bool>& flag, const char* what) {
  const double until = time().unscaledTime + serviceWaitLimit;
  waitingForService_ = true;
  awaitedFlag_ = &flag;
  // The answer is looked at only at the start of a frame, never in the frame that asked: it comes
  // from the service's own thread, and whether it is in by then depends on
  // how busy the machine is. A headless run waits for it before the next frame (AwaitServiceAnswer),
  // so the start-up takes the same frames on any machine.
  for (;;) {
    co_await engine::WaitForFrame();
    if (flag.load()) break;
    if (time().unscaledTime >= until) {
      engine::log::Error("StartGame: no answer from the {} within {} s; going on without it", what, serviceWaitLimit);
      flag = true;
      break;
    }
  }
  waitingForService_ = false;
  awaitedFlag_ = nullptr;
}

engine::Routine GameState::StartGame() {
  // Kept in a local because the member is cleared at once, while the choice between first level
  // and world map comes at the end.
  const bool wasFirstRun = firstRun;
  firstRun = false;
  seams_.notifications->ClearBadge();
  Step("first run remembered");

  while (delayStart_) co_await engine::WaitForFrame();
  Step("country known");

  engine::log::Debug("userCountry: {} IsCMPCountry(userCountry): {} consentLoaded: {} consentFinished: {}",
                     userCountry, IsCMPCountry(userCountry), consentLoaded_.load(), consentFinished_.load());

  const bool cmp = IsCMPCountry(userCountry) || userCountry == "--";
  if (cmp) {
    // Cleared before the service is asked: it may answer at once on its own thread, and a later
    // clear would wipe out that answer and cost the full time limit.
    consentLoaded_ = false;
    consentFinished_ = false;
    if (consentService) {
      consentService->Setup(false);
      consentService->LoadConsent(&loadConsentListener);
    } else {
      loadConsentListener.OnFailure(-1, "no consent service");
    }
    Step("consent service loading");
  }

  if (userConsent == -1) {
    engine::GameObject* dialog =
        screens().ShowConsentDialog(IsOptInKelvaroCountry(userCountry), "privacy_policy_with_ad_consent");
    // The reference is tested before each use, so the wait ends when the dialog object is gone as
    // well as when it is switched off.
    engine::Ref<engine::GameObject> dialogRef(dialog);
    while (dialogRef && dialogRef->activeSelf()) co_await engine::WaitForFrame();
    Step("consent dialog closed");
  }

  if (cmp) {
    // The load was started before the dialog, so time spent in the dialog already counts towards
    // it; the limit starts only here.
    co_await WaitWithLimit(consentLoaded_, "consent service (load)");
    if (consentService) consentService->RequestConsentIfRequired(&requestConsentListener);
    else requestConsentListener.OnFailure(-1, "no consent service");
    co_await WaitWithLimit(consentFinished_, "consent service (request)");
    // Takes the answer and puts -1 back in one step, so it is used once. A result of -1 means none
    // came, and userConsent keeps its value.
    int answer = consentAnswer_.exchange(-1);
    if (answer >= 0) userConsent = answer;
    Step("consent service finished");
  }

  // Adverts wait until the dialog and the consent service are done with. In the editor only
  // SetupIronsourceAds runs.
  if (!engine::DeviceInfo::Current().isEditor) seams_.ads->SetupAdService();
  SetupIronsourceAds();
  if (!engine::DeviceInfo::Current().isEditor) seams_.ads->CreatePlacements();
  Step("ads set up");

  co_await engine::WaitForSeconds(0.1f);
  co_await engine::WaitForSeconds(1.0f);

  // If either field is empty both are replaced, so a stored group without a trial is overwritten
  // too. Group "A" turns energy off through UpdateABTest.
  if (playerTrial.empty() || playerGroup.empty()) {
    playerTrial = "soft_launch_economy_tweak";
    playerGroup = "A";
    UpdateABTest();
  }
  Step("A/B group " + playerGroup);

  if (wasFirstRun) {
    engine::log::Debug("wasFirstRun");
    Data& d = *seams_.content;
    // The selection must be in place before LoadLocation, because the loading routine takes the
    // level from Data.
    d.selectedLevelIndex = 0;
    d.selectedLocationId = 1;
    d.selectedSublocationId = 0;
    d.selectedJumpIndex = 0;
    LoadLocation(1, 0, "", false, true);
    Step("first level");
  } else {
    if (musicOn) FadeInMusic(1);
    else FadeOutMusic(0);
    screens().ShowMainMenu(true);
    Step("world map");
  }

  seams_.notifications->CheckNotification();
  seams_.mobileServices->Init();
  co_await engine::WaitForFrame();
  // A first run's load holds its loading screen until this is set.
  startGameFinished = true;
  Step("done");
}

void GameState::OnApplicationPause(bool paused) {
  engine::log::Debug("OnApplicationPause:{}", paused ? "True" : "False");
  if (paused) {
    if (screens().IsHudActive()) screens().PauseGame();
    if (seams_.ads->IsOverlayActive()) seams_.ads->HideOverlay();
    // The delay in minutes equals the missing energy: with five points missing the notification
    // comes after five minutes.
    if (energyCount < baseEnergy && useEnergy && !unlimitedEnergy)
      seams_.notifications->ScheduleNotification(0, baseEnergy - energyCount);
    // Phones kill paused apps without a quit: a pause is a save point.
    SaveBase();
  } else if (currentGameState != gameState::Game) {
    // Outside a play time runs again on resume; during one the scale is left alone, so a game
    // paused above stays paused.
    scene().time().timeScale = 1;
  }
}

void GameState::OnApplicationQuit() {
  // Awake sets instance, so a quit before that does not save a profile that was never loaded.
  if (instance) SaveBase();
}

void GameState::OnDestroy() {
  CloseStore();
  // Cleared only while it still points here, so another game state that has woken since keeps its
  // place.
  if (instance == this) instance = nullptr;
}

bool GameState::IsPointerOverUIObject() const { return seams_.hitTest->IsPointerOverUI(); }
