#include "game/MainScene.h"

#include <filesystem>

#include "content/Data.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Config.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/platform/QuitSignals.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/UIComponents.h"
#include "engine/prefs/MemoryPrefStore.h"
#include "engine/prefs/SqlitePrefStore.h"
#include "engine/scene/Templates.h"
#include "engine/text/Localization.h"
#include "game/GameAdverts.h"
#include "game/GameContentListener.h"
#include "game/GameEconomy.h"
#include "game/GameScreenHost.h"
#include "game/GameState.h"
#include "game/PendingServices.h"
#include "game/PlaySettlement.h"
#include "game/RatingPrompt.h"
#include "game/UIStartScreens.h"
#include "engine/puppet/PuppetComponents.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderComponents.h"
#include "gameplay/CameraAbove.h"
#include "gameplay/CameraComponents.h"
#include "gameplay/CameraRacer.h"
#include "gameplay/CharacterDresser.h"
#include "gameplay/PlaySceneLook.h"
#include "gameplay/SceneLighting.h"
#include "gameplay/GamePlayer.h"
#include "gameplay/LevelComponents.h"
#include "engine/puppet/PoseAssets.h"
#include "screens/GameUI.h"
#include "screens/ScreenSeams.h"
#include "screens/UICharacter.h"
#include "screens/UITutorial.h"
#include "screens/UIStoreConfirm.h"
#include "screens/ScreenComponents.h"
#include "screens/UIGame.h"
#include "screens/UIGameComponents.h"
#include "screens/UIGameRacer.h"
#include "content/LevelDefinition.h"
#include "gameplay/Pickup.h"
#include "sdk/MainThreadDispatcher.h"
#include "services/AdsBridge.h"
#include "services/SoundManager.h"

namespace {
// The shop's buy buttons go to the game state's purchase flow.
class ShopThroughGameState : public ShopPurchases {
 public:
  explicit ShopThroughGameState(GameState& _gameState) : gameState_(_gameState) {}
  void PurchaseItem(const std::string& _productId) override { gameState_.PurchaseItem(_productId); }

 private:
  GameState& gameState_;
};
}  // namespace

struct MainScene::Seams {
  Seams(GameState& _gameState, engine::Scene& _scene, Data& _data, uint64_t _seed, engine::Store* _store,
        PlaySettlement& _settlement)
      : host(_gameState), rateUs(_gameState), hitTest(_scene), ads(_gameState, _settlement), economy(_gameState, _seed),
        purchases(_gameState) {
    game = {&_data,          &startScreens, _store ? _store : &store, &startScreens, &purchaseReport, &ads,
            &notifications, &mobileServices, &hitTest};
    // The play's replay recorder joins once it is made; the currency bar and the deck are the
    // interface's own.
    screens = {&host,     &_data, &_gameState, &_gameState.play, nullptr, &menus, &rateUs, nullptr, &ads,
               nullptr, &mobileServices, &economy, &purchases};
  }
  GameScreenHost host;
  GameRateUsRules rateUs;
  UIStartScreens startScreens;
  UIEventHitTest hitTest;
  LoggedStore store;  ///< when the run has no store of its own
  LoggedPurchaseReport purchaseReport;
  GameAdverts ads;
  LoggedNotifications notifications;
  LoggedMobileServices mobileServices;
  LoggedMenuScreens menus;
  GameEconomy economy;
  ShopThroughGameState purchases;
  GameStateSeams game;
  ScreenSeams screens;
};

const ScreenSeams& MainScene::screenSeams() const { return seams_->screens; }

void MainScene::UseInterface(GameUI& _ui) { seams_->startScreens.Use(_ui); }

// Content files refer to components by name, so the constructor calls this before it loads
// templates or builds objects.
void MainScene::RegisterComponents() {
  engine::RegisterPhysicsComponents();
  engine::RegisterUIComponents();
  engine::ComponentRegistry::Register<Pickup>("Pickup");
  engine::ComponentRegistry::Register<LevelDefinition>("LevelDefinition");
  RegisterLevelComponents();
  engine::RegisterRenderComponents();
  engine::RegisterPuppetComponents();
  RegisterCameraComponents();
  RegisterPlaySceneLook();
  GamePlayer::RegisterComponents();
  RegisterScreenComponents();
  RegisterHudComponents();
}

uint64_t MainScene::RunSeed(std::optional<uint64_t> _given) {
  if (_given) return *_given;
  const uint64_t drawn = engine::Random::EntropySeed();
  engine::log::Info("random seed {} (the same draws again with --seed {})", drawn, drawn);
  return drawn;
}

MainScene::MainScene(const MainSceneOptions& options) {
  namespace fs = std::filesystem;
  seed_ = RunSeed(options.seed);
  engine::Random::Global().Seed(seed_);
  RegisterComponents();
  engine::PoseAssets::SetDirectory(options.assetsDir);

  auto& templates = engine::Templates::Global();
  const std::string templatesDir = options.assetsDir + "/templates";
  if (fs::is_directory(templatesDir) && templates.Names().empty()) {
    try {
      templates.LoadDirectory(templatesDir);
    } catch (const std::exception& e) {
      engine::log::Error("templates: {}", e.what());
    }
  }
  auto& terms = engine::Localization::Global();
  if (terms.Languages().empty()) terms.LoadFolder(options.assetsDir + "/terms");

  if (!options.dataDir.empty()) {
    std::error_code ec;
    fs::create_directories(options.dataDir, ec);
    store_ = std::make_unique<engine::SqlitePrefStore>(options.dataDir + "/prefs.db");
  } else {
    store_ = std::make_unique<engine::MemoryPrefStore>();
  }

  scene_ = std::make_unique<engine::Scene>();
  engine::PhysicsWorld::Of(*scene_);
  engine::TweenRunner::Of(*scene_);
  auto* audio = scene_->AddSystem<engine::AudioSystem>(
      *scene_, engine::AudioDevice::Open(options.nullAudio ? engine::AudioBackend::Null : engine::AudioBackend::Auto));
  audio->clips().LoadFolder(options.assetsDir + "/sounds");

  // The dispatcher runs its pass on the main thread, once a frame.
  dispatcher_ = &sdk::MainThreadDispatcher::Initialize();
  scene_->CreateObject("Singletons");

  // Content first: the profile load reads the character table.
  if (!options.assetsDir.empty()) engine::Config::Global().Set("paths.assets", options.assetsDir);
  // It builds the levels when it wakes, through the level objects.
  auto* dataObj = scene_->CreateObject("Data");
  dataObj->SetActive(false);
  data = dataObj->AddComponent<Data>();
  levelObjects_ = std::make_unique<ComponentLevelObjects>();
  data->UseLevelObjects(*levelObjects_);
  dataObj->SetActive(true);

  auto* musicObj = scene_->CreateObject("BgMusic");
  auto* music = musicObj->AddComponent<engine::AudioSource>();
  music->clip = audio->clips().Get("music_main");
  music->loop = true;
  music->volume = 0;

  auto* soundObj = scene_->CreateObject("SoundManager");
  sound = soundObj->AddComponent<SoundManager>();

  // The game state wakes once its store and references are in place.
  auto* gsObj = scene_->CreateObject("GameState");
  gsObj->SetActive(false);
  gameState = gsObj->AddComponent<GameState>();
  gameState->UseProfileStore(store_.get());
  if (options.clockOffset.count() != 0) {
    // The one clock of the profile's timers (energy, gifts, offers), moved for people testing them.
    ProfileServices services = gameState->profileServices();
    services.clock = [offset = options.clockOffset] { return std::chrono::system_clock::now() + offset; };
    gameState->SetProfileServices(std::move(services));
    engine::log::Info("clock moved by {} s", options.clockOffset.count());
  }
  sound->UseProfile(*gameState);
  // Content progress is loaded after the profile and saved with it, over the same store.
  data->SetStore(store_.get(), gameState->profileServices().secure);
  // The end of a play is settled before the seams are made: the advert flow shows the game-over
  // screen through it.
  matchReport_ = std::make_unique<LoggedMatchReport>();
  settlement_ = std::make_unique<PlaySettlement>(*gameState, *data, *matchReport_);
  ku::ads::PadrixSDK::UsePlatform(options.adPlugin);
  seams_ = std::make_unique<Seams>(*gameState, *scene_, *data, seed_, options.store, *settlement_);
  seams_->ads.UseScreen(options.adScreen);
  gameState->Connect(seams_->game);
  contentListener_ = std::make_unique<GameContentListener>(*gameState, *gameState);
  data->UseListener(*contentListener_);
  gameState->bgMusic = music;
  // The play's seams: the HUD and tutorial, the end of the play and what it reaches, the cameras
  // (below, once the camera is made).
  PlayContext& play = gameState->play;
  hud_ = std::make_unique<HudRacerListener>();
  recorder_ = std::make_unique<LoggedReplayRecorder>();
  settlement_->UseAdverts(seams_->ads);
  play.seams.adverts = &seams_->ads;
  play.seams.listener = hud_.get();
  play.seams.recorder = recorder_.get();
  seams_->screens.recorder = recorder_.get();
  play.seams.playEnd = settlement_.get();
  play.seams.session = gameState;
  play.seams.dresser = &CharacterDresser::Shared();
  // The local racer and the camera that follows it.
  GamePlayer* player = GamePlayer::CreateRacer(*scene_, true);
  auto* camObj = scene_->CreateObject("Main Camera");
  // A portrait screen is narrow: a wide lens keeps the landing zones in view beside the racer.
  camObj->AddComponent<engine::Camera>()->fieldOfView = 72.0f;
  SceneLighting::Create(*scene_, *gameState, play)->drawn = options.drawn;
  gameState->gameCamera = camObj->AddComponent<CameraAbove>();
  gameState->gameCamera->drawn = options.drawn;
  cameras_ = std::make_unique<SceneRacerCameras>(*gameState->gameCamera, play, *gameState);
  hudRacer_ = std::make_unique<PlayRacerControl>(play);
  play.seams.cameras = cameras_.get();
  if (player) {
    player->Join(play, *gameState);
    gameState->gameCamera->target = player->gameObject();
  }
  gameState->consentService = options.consentService;
  gsObj->SetActive(true);

  // The interface: every screen and dialog, and the in-game HUD over the play.
  try {
    engine::GameObject* ui =
        LoadGameUI(*scene_, options.assetsDir + "/ui", screenSeams(), {options.assetsDir + "/ui/Game.json"});
    if (GameUI* gameUI = GameUI::Instance()) {
      UseInterface(*gameUI);
      seams_->screens.currency = &gameUI->currency();
      // The character screen marks the parts given as new (its badges, the deck's marker).
      CharacterScreen* characters = gameUI->character();
      if (!characters) throw engine::ContentError("no character screen 'UICharacter' with a UICharacter");
      data->UseNewPartsListener(*characters);
      settlement_->ShowOn(*gameUI);
    }
    if (engine::GameObject* confirm = ui ? ui->FindInDescendants("UIStoreConfirm") : nullptr)
      purchaseConfirmation_ = confirm->GetComponent<UIStoreConfirm>();
    if (!purchaseConfirmation_) engine::log::Error("the interface has no UIStoreConfirm: purchases cannot be confirmed");
    if (engine::GameObject* hudObj = ui ? ui->FindInDescendants("UIGame") : nullptr)
      if (auto* hud = hudObj->GetComponent<UIGame>()) hud->racer = hudRacer_.get();
  } catch (const std::exception& e) {
    // Nothing plays without the screen machine: the start-up names it.
    throw engine::ContentError(std::string("the interface cannot be built: ") + e.what());
  }
}

MainScene::~MainScene() {
  Quit();
  scene_.reset();
  seams_.reset();  // the advert flow gives the wrapper its do-nothing listeners back
  ku::ads::PadrixSDK::UsePlatform(nullptr);
}

GameAdverts& MainScene::adverts() const { return seams_->ads; }

void MainScene::Frame(float realDeltaTime) {
  // Work queued for the main thread runs before the tick, so components see its results in the
  // same frame.
  if (dispatcher_) dispatcher_->DispatchPass();
  scene_->Tick(realDeltaTime);
}

void MainScene::Pause(bool paused) { scene_->SendApplicationPause(paused); }

void MainScene::Quit() {
  if (quit_ || !scene_) return;
  quit_ = true;
  engine::QuitSignals::Hold hold;
  scene_->SendApplicationQuit();
}
