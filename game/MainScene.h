#pragma once
// Builds the game's main scene as the game expects it: the audio system and clips, templates,
// the content singleton (first), the game state with its profile store, the sound manager, the
// music source and the main-thread dispatcher; then runs it frame by frame.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/platform/ApplicationPause.h"
#include "engine/scene/Scene.h"

class GameAdverts;
class ContentListener;
class Data;
class GameState;
class GameUI;
class HudRacerControl;
class LevelObjects;
class MatchReport;
class PlaySettlement;
class RacerListener;
class ReplayRecorder;
class SceneRacerCameras;
class SoundManager;
struct ScreenSeams;
namespace engine {
class PrefStore;
class ConsentService;
class PurchaseConfirmation;
class Store;
class AdPlugin;
class AdScreen;
}  // namespace engine
namespace sdk {
class MainThreadDispatcherRuntime;
}

struct MainSceneOptions {
  std::string dataDir;    ///< the profile store lives here; empty: in memory only
  std::string assetsDir;  ///< content root (sounds/, templates/, terms/ ...)
  bool nullAudio = true;  ///< silent, recording audio device (headless runs and tests)
  bool drawn = true;      ///< false: nothing will draw the scene (headless runs), effects only seen are skipped
  std::optional<uint64_t> seed;  ///< of the game's random source; none: from the system's entropy (logged)
  engine::ConsentService* consentService = nullptr;  ///< none: consent treated as unavailable
  engine::Store* store = nullptr;  ///< the platform's store; none: a run without one (no prices, no purchases)
  engine::AdPlugin* adPlugin = nullptr;  ///< the ad network; none: no advert is ever ready (logged)
  engine::AdScreen* adScreen = nullptr;  ///< where the game draws the network's advert; none: not drawn
  std::chrono::seconds clockOffset{0};  ///< added to the real clock the profile's timers read
};

class MainScene : public engine::ApplicationPauseListener {
 public:
  explicit MainScene(const MainSceneOptions& options);
  ~MainScene() override;
  MainScene(const MainScene&) = delete;
  MainScene& operator=(const MainScene&) = delete;

  // One frame: the dispatcher's pass, then the scene's frame.
  void Frame(float realDeltaTime);
  // The application pauses (true) or resumes: the scene's components hear it.
  void Pause(bool paused);
  // What the platform reports (the window's focus, minimising, the background): Pause.
  void OnApplicationPause(bool _paused) override { Pause(_paused); }
  // The quit path: the components hear it once (the game state saves), with the quit signals
  // held off until it is done.
  void Quit();

  engine::Scene& scene() { return *scene_; }
  // The seed the game's random source started from (the given one or the one drawn); a run
  // started again with it as `--seed` draws the same.
  uint64_t seed() const { return seed_; }
  // The seed of a run: the given one, or one drawn from the system's entropy and logged, so the
  // run can be repeated with --seed. The program draws it before it makes the services that
  // draw from it too (the simulated ad network), so one logged seed repeats all of them.
  static uint64_t RunSeed(std::optional<uint64_t> _given);
  Data* data = nullptr;
  GameState* gameState = nullptr;
  SoundManager* sound = nullptr;
  engine::PrefStore* store() const { return store_.get(); }
  // Where the end of each play is settled.
  PlaySettlement& playSettlement() const { return *settlement_; }
  // The advert flow: its overlay's panel and what was watched.
  GameAdverts& adverts() const;

  // The interface's question before a payment, for a store that has no sheet of its own.
  engine::PurchaseConfirmation* purchaseConfirmation() const { return purchaseConfirmation_; }

  // Registers every component type the content files may name.
  static void RegisterComponents();

  // What the screens are handed (the game, the profile, the play and the subsystems), for an
  // interface loaded beside the scene's own; and that interface made the one the start-up and
  // location loading talk to.
  const ScreenSeams& screenSeams() const;
  void UseInterface(GameUI& _ui);

 private:
  // The implementations of the game's and the screens' seams, wired once here.
  struct Seams;
  std::unique_ptr<Seams> seams_;
  std::unique_ptr<engine::PrefStore> store_;
  std::unique_ptr<LevelObjects> levelObjects_;  ///< Data's, for its level build
  std::unique_ptr<ContentListener> contentListener_;  ///< what Data tells the game
  // The play's seams (the scene goes first when the game ends).
  std::unique_ptr<RacerListener> hud_;
  std::unique_ptr<ReplayRecorder> recorder_;
  std::unique_ptr<MatchReport> matchReport_;
  std::unique_ptr<PlaySettlement> settlement_;
  std::unique_ptr<SceneRacerCameras> cameras_;
  std::unique_ptr<HudRacerControl> hudRacer_;
  std::unique_ptr<engine::Scene> scene_;
  sdk::MainThreadDispatcherRuntime* dispatcher_ = nullptr;
  uint64_t seed_ = 0;
  bool quit_ = false;
  engine::PurchaseConfirmation* purchaseConfirmation_ = nullptr;
};
