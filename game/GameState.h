#pragma once
// The long-lived state of the running game: the game-state machine, the play (PlayContext: the
// racers' tuning and results, the racers and the coin pool), the player profile (PlayerProfile),
// start-up, pause, resume and quit.
#include <array>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "content/Economy.h"
#include "content/Enums.h"
#include "content/Balance.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/platform/ConsentService.h"
#include "engine/platform/Store.h"
#include "engine/scene/Component.h"
#include "content/EncryptedPlayerPrefs.h"
#include "game/GameStateSeams.h"
#include "content/PlayerProfile.h"
#include "gameplay/PlayContext.h"
#include "gameplay/PlaySession.h"
#include "screens/ScreenState.h"

namespace engine {
class AudioSource;
class PrefStore;
namespace net {
class HttpClient;
}
}  // namespace engine

class Pickup;
class GamePlayer;
class CameraAbove;

class GameState : public engine::Component, public PlayerProfile, public PlaySession {
 public:
  GameState();
  ~GameState() override;

  static GameState* Instance() { return instance; }

  // Class-wide values.
  static inline GameState* instance = nullptr;
  static inline bool isDebugBuild = false;
  static inline std::string prefabsPath = "Prefabs/";
  static inline std::string locationPrefabsPath = "Locations/";
  // The interface scale and the game state live with the screens that read them.
  static inline float& minScreenLength = screenstate::minScreenLength;
  static inline float& screenScale = screenstate::screenScale;
  static constexpr int pickupCount = PickupPool::kCount;
  static constexpr float maxMusicVolume = 0.5f;
  static constexpr int dinoId = 74;
  static constexpr int bobId = 75;
  static inline gameState& previousGameState = screenstate::previous;
  static inline gameState& currentGameState = screenstate::current;

  // The play: tuning, results, racers, coins, the pirate run and the racers' seams.
  PlayContext play;

  // Level objects.
  engine::GameObject* sceneDynamicHolder = nullptr;
  std::vector<engine::Vec3> levelDynamicPos;
  std::vector<engine::Quat> levelDynamicRot;

  // Flags and counters of the running game.
  bool gameUIOn = true;
  bool debugOn = isDebugBuild;
  bool loadLocationCoroutineRunning = false;
  int levelsPlayed = 0;
  std::string sessionId;
  int freeGiftValue = 0;
  // Energy is in use for this player (set by the A/B group: "Control" only).
  bool useEnergy = false;

  // Advert flow: the clock of the interstitial rule.
  std::chrono::system_clock::time_point lastInterstitialTime{};
  int gamesSinceLastInterstitital = 0;

  // Music.
  engine::AudioSource* bgMusic = nullptr;
  float musicVolume = 0;
  float musicFadeDuration = 1;
  engine::RoutineHandle musicFadeCoroutine;

  // References set in the layout.
  CameraAbove* gameCamera = nullptr;
  bool useAddressables = false;

  // The subsystems that start-up and pause drive: handed over before the game state wakes.
  void Connect(const GameStateSeams& _seams);
  const GameStateSeams& seams() const { return seams_; }
  // The consent service (none: treated as failing at once).
  engine::ConsentService* consentService = nullptr;
  // Time limit of the country look-up and of each wait on the consent service.
  float serviceWaitLimit = 10.0f;  ///< s
  // Shortest time a first run's loading screen stays up, from the start of its level's load.
  float firstRunMinimumWait = 1.0f;  ///< s

  // Steps of the start routine reached so far, for the headless report and tests.
  std::vector<std::string> startSteps;
  bool startGameFinished = false;

  // Operations.
  void ChangeGameState(gameState _state) { currentGameState = _state; }
  void Reset();
  // What the racers ask of the session (PlaySession).
  void RestartLevel() override;
  bool IsPointerOverUIObject() const override;
  bool InterfaceShown() const override { return gameUIOn; }
  void CreditCoins(balanceReason _reason, int _coins) override { ChangeBalance(*this, currency::Coins, _reason, _coins); }
  // Price of the next paid spin of the prize machine.
  int GetSpinCost() const { return economy::SpinCost(spinCount); }
  // Switches the game to the selected level of a location (the level is the one selected in
  // Data); a call while a load runs is ignored.
  void LoadLocation(int _locationId, int _sublocationId, const std::string& _levelId, bool _preview, bool _firstRun);
  engine::Routine LoadLocationCoroutine(int _locationId, int _sublocationId, std::string _levelId, bool _preview,
                                        bool _firstRun);
  template <typename T>
  static std::vector<T> Randomize(const std::vector<T>& source) {
    return PlayerProfile::Randomize(source, engine::Random::Global());
  }
  static int mod(int x, int m) { return ((x % m) + m) % m; }

  // Music fades.
  void FadeInMusic(float _volume);
  void FadeOutMusic(float _volume);
  engine::Routine FadeInMusicCoroutine(float _volume);
  engine::Routine FadeOutMusicCoroutine(float _volume);

  // Region and consent.
  static bool IsGDPRCountry(const std::string& _code);
  static bool IsCCPACountry(const std::string& _code);
  static bool IsCMPCountry(const std::string& _code);
  static bool IsOptInKelvaroCountry(const std::string& _code);
  void DetectCountryCode();
  // Parses the look-up answer; false (and `userCountry` unchanged) unless it holds a
  // two-letter code.
  bool ApplyCountryAnswer(const std::string& body);
  void SetupIronsourceAds();

  // A/B group: the interstitial rules and whether energy is in use follow `playerGroup`.
  std::string interstitialsLogicGroup = "A";
  void UpdateABTest();

  // The profile: store and save points.
  void UseProfileStore(engine::PrefStore* store);

  // Lifecycle.
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

  engine::Routine StartGame();

  // The consent listeners: called on the service's thread, they only set atomics that the start
  // routine reads on the main thread.
  class MyLoadConsentListener : public engine::IConsentLoadListener {
   public:
    explicit MyLoadConsentListener(GameState& gs) : gs_(gs) {}
    void OnConsentLoaded() override;
    void OnFailure(int errorCode, const std::string& error) override;

   private:
    GameState& gs_;
  };
  class MyResultConsentListener : public engine::IConsentResultListener {
   public:
    explicit MyResultConsentListener(GameState& gs) : gs_(gs) {}
    void OnConsentFinished(bool consentGiven) override;
    void OnFailure(int errorCode, const std::string& error) override;

   private:
    GameState& gs_;
  };
  MyLoadConsentListener loadConsentListener{*this};
  MyResultConsentListener requestConsentListener{*this};

  bool delayStart() const { return delayStart_; }
  // The start routine is waiting on an outside service (country look-up, consent); a headless
  // run on a fake clock gives the service's thread real time while this holds.
  bool WaitingForService() const { return waitingForService_ || delayStart_; }
  // The answer the start routine is waiting for has arrived; the routine reads it on its next
  // frame. A headless run waits in real time for this before it steps, so the number of frames a
  // start-up takes does not depend on how fast the machine or the service thread is.
  bool ServiceAnswered() const;
  // Waits in real time (up to `serviceWaitLimit` seconds) while the start routine waits on a
  // service that has not answered yet.
  void AwaitServiceAnswer() const;
  // Purchases (GameStatePurchases.cpp). The store's events arrive on its thread and are handed to
  // the main thread, where these run.
  void PurchaseItem(const std::string& _iap_id);
  void OnInitializeStoreComplete(const engine::StoreInitResult& result, const std::string& error);
  void OnTransactionStateChange(const std::vector<engine::StoreTransaction>& result);
  void OnRestorePurchasesComplete(const std::vector<engine::StoreTransaction>& result, const std::string& error);
  // A restore the player asked for (the launch's own restore starts with the store): its
  // no-adverts confirmation shows even when this profile has shown it before.
  void RestorePurchases();
  void UnlockPurchasedProduct(const std::string& _sku, const engine::StoreTransaction& transaction, bool _restored);
  static std::string RemoveNonAsciiCharacters(const std::string& value);
  // What purchases granted in this run (new and restored), for the bot's report.
  struct PurchaseGrants {
    int coins = 0, energy = 0;
    std::vector<std::string> products;  ///< each granted product id, in order ("(restored)" after a restore)
    std::vector<int> characters;        ///< unlocked whole
  };
  PurchaseGrants purchaseGrants;

  bool consentLoaded() const { return consentLoaded_; }
  bool consentFinished() const { return consentFinished_; }

 private:
  StartScreens& screens() const;
  void InitStore();
  void CloseStore();
  class StoreEvents;
  std::unique_ptr<StoreEvents> storeEvents_;
  std::shared_ptr<GameState*> storeTarget_;
  bool restoreAsked_ = false;  ///< the restore running was asked for by the player  ///< what the handed-over store events reach; none once gone
  void Step(const std::string& s);
  void ClearDynamicPoses();
  void ApplySky(const std::string& skyName);
  void ApplyMusicVolume(float v);
  engine::Routine RampMusic(float target);
  void ApplyLoadEffects(const ProfileLoadEffects& effects);
  engine::Routine CountryLookup();
  engine::Routine WaitWithLimit(std::atomic<bool>& flag, const char* what);

  GameStateSeams seams_;
  bool delayStart_ = false;
  bool waitingForService_ = false;
  const std::atomic<bool>* awaitedFlag_ = nullptr;  ///< what WaitWithLimit is waiting on
  std::atomic<bool> consentLoaded_{false};
  std::atomic<bool> consentFinished_{false};
  std::atomic<int> consentAnswer_{-1};  // set by the result listener; copied on the main thread
  std::unique_ptr<engine::PrefStore> ownedStore_;
  std::unique_ptr<EncryptedPlayerPrefs> secure_;
  std::unique_ptr<engine::net::HttpClient> http_;
  struct CountryReply;
  std::shared_ptr<CountryReply> countryReply_;
};
