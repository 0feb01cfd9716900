#pragma once
// The game's advert flow: the interstitial and rewarded placements, their listeners (which only
// log and hand their work to the main thread), a rewarded show with its connecting wait of 12 s,
// the rewards (energy, double-up, free spin, save life), the preloads, and the ad break at the
// end of a play. The overlay's state (which panel shows, the connecting fill) is kept here; the
// screens draw it.
//
// A reward is granted once per advert shown, when the advert is dismissed after the network
// reported its reward: a reward reported twice grants once, an advert closed early grants
// nothing.
#include <memory>
#include <string>

#include "content/Enums.h"
#include "engine/platform/AdScreen.h"
#include "engine/time/Routine.h"
#include "game/GameStateSeams.h"
#include "gameplay/AdvertBreak.h"
#include "screens/ScreenSeams.h"
#include "services/AdsConfigurator.h"

class GameState;
class PlaySettlement;

// What the bot and the headless summary read of the adverts watched.
struct AdvertCounts {
  int rewardedShown = 0;
  int rewardsGranted = 0;
  int interstitialsShown = 0;
};

class GameAdverts : public AdService, public AdvertFlow, public AdvertBreak {
 public:
  // The overlay's panels (UIVideoAd).
  enum class Panel { None, Connecting, NoAds, EnergyPostAd, DoubleUpPostAd, FreeSpinPostAd, AdBreak };
  static constexpr float kConnectWait = 12.0f;  ///< s of unscaled time
  static constexpr int kEnergyReward = 25;

  GameAdverts(GameState& _gameState, PlaySettlement& _settlement);
  // Where an advert on screen is drawn by the game (the desktop's network); none: not drawn.
  void UseScreen(engine::AdScreen* _screen) { screen_ = _screen; }
  ~GameAdverts() override;  // the wrapper's slots get their do-nothing listeners back
  GameAdverts(const GameAdverts&) = delete;
  GameAdverts& operator=(const GameAdverts&) = delete;

  // AdService (start-up).
  void SetupAdService() override;
  bool SetupMediation() override;
  void CreatePlacements() override;
  bool IsOverlayActive() const override { return panel_ != Panel::None; }
  void HideOverlay() override { HideAd(); }
  // AdvertFlow (the screens' buttons).
  void SetRewardedEntryPoint(const std::string& _name) override { rewardedEntryPointName = _name; }
  void ShowAd(adType _type) override;
  // AdvertBreak and AdvertFlow: the loads ahead (a jump's set-up, the world map shown).
  void PreloadAds(float _waitDuration) override;
  // AdvertBreak (the end of a play).
  void ShowAdBreak() override;

  // The overlay's controls.
  void HideAd();
  void Close();
  void DoubleUpClose();
  void WatchAnother() { ShowAd(overlayAdType_); }
  void ButtonNoAdsOk() { HideAd(); }
  // The free-spin reward's Spin: the overlay and the not-enough-coins dialog close and the prize
  // machine spins the free spin just won.
  void SpinNow();
  void HideInterstitial();
  Panel panel() const { return panel_; }
  // An advert is on screen (shown, not yet dismissed): it covers the game, drawn or not.
  bool AdvertPlaying() const { return advertPlaying_; }
  float connectingFill() const { return connectingFill_; }
  const AdvertCounts& counts() const { return counts_; }

  // The fields of the flow.
  std::shared_ptr<ku::ads::PadrixPlacement> rewardedPlacement;
  std::shared_ptr<ku::ads::PadrixPlacement> interstitialsPlacement;
  adType currentAdType = adType::Energy;
  std::string rewardedEntryPointName = "rewarded";

  // The listeners: called on the network's thread, they log and hand their work on.
  class CustomListener : public ku::ads::IConfiguratorListener {
   public:
    explicit CustomListener(GameAdverts& _ads) : ads_(_ads) {}
    void OnPadrixInitialized() override;

   private:
    GameAdverts& ads_;
  };
  class MyInterstitialsListener : public ku::ads::IInterstitialsListener {
   public:
    explicit MyInterstitialsListener(GameAdverts& _ads) : ads_(_ads) {}
    void OnInterstitialLoaded(ku::ads::Placement& _placement, const std::string& _providerName, bool _success) override;
    void OnInterstitialShown(ku::ads::Placement& _placement, const std::string& _providerName, bool _success) override;
    void OnInterstitialDismissed(ku::ads::Placement& _placement, const std::string& _providerName) override;
    void OnInterstitialClicked(ku::ads::Placement& _placement, const std::string& _providerName) override;
    void OnInterstitialImpressionRegistered(ku::ads::Placement&, const std::string&, const ku::ads::ImpressionData&) override {}

   private:
    GameAdverts& ads_;
  };
  class MyRewardedVideosListener : public ku::ads::IRewardedVideosListener {
   public:
    explicit MyRewardedVideosListener(GameAdverts& _ads) : ads_(_ads) {}
    void OnRewardedVideoLoaded(ku::ads::Placement& _placement, const std::string& _providerName, bool _success) override;
    void OnRewardedVideoShown(ku::ads::Placement& _placement, const std::string& _providerName, bool _success) override;
    void OnRewardedVideoDismissed(ku::ads::Placement& _placement, const std::string& _providerName) override;
    void OnRewardedVideoClicked(ku::ads::Placement&, const std::string&) override {}
    void OnRewardedVideoRewarded(ku::ads::Placement& _placement, const std::string& _providerName,
                                 const std::string& _currency, int _amount) override;
    void OnRewardedVideoImpressionRegistered(ku::ads::Placement&, const std::string&, const ku::ads::ImpressionData&) override {}

   private:
    GameAdverts& ads_;
  };

 private:
  // Hands `_work` to the main thread; dropped if this flow is gone by the time it would run.
  template <typename F>
  void Post(F&& _work);
  // Main-thread work of the callbacks.
  void RewardedShown(bool _success);
  void RewardedRewarded(const std::string& _currency, int _amount);
  void RewardedDismissed();
  void InterstitialShown(bool _success);
  void InterstitialDismissed();
  void InterstitialClicked();
  void Grant();
  void ShowVideoAd(adType _type);
  void ShowPostAd(Panel _panel);
  void ShowEnergyPostAd(int _energyAdValue);
  void ShowDoubleUpPostAd();
  void ShowFreeSpinPostAd();
  void ShowSaveLifePostAd();
  void FadeMusicBackIn();
  // The overlay's model and its drawing (the "UIVideoAd" layout, when the interface has it).
  void SetPanel(Panel _panel);
  void UpdateView();
  engine::GameObject* View();
  void StartAdvertScreen();
  engine::Routine AdvertScreen();
  engine::Routine WaitForAd();
  engine::Routine ShowInterstitital();
  engine::Routine PreloadRoutine(float _waitDuration);

  GameState& gs_;
  PlaySettlement& settlement_;
  CustomListener customListener_{*this};
  MyInterstitialsListener interstitialsListener{*this};
  MyRewardedVideosListener rewardedVideosListener{*this};
  engine::RoutineHandle preloadAds;
  engine::RoutineHandle waitForAd_;
  engine::RoutineHandle showInterstitial_;
  Panel panel_ = Panel::None;
  adType overlayAdType_ = adType::Energy;
  float connectingFill_ = 0;
  // One number per rewarded show: the reward of show n is granted once, only when show n
  // reported it before its dismissal.
  int showNumber_ = 0;
  int rewardedShow_ = -1;
  int grantedShow_ = -1;
  bool interstitialUp_ = false;  ///< the ad break's interstitial is asked for or on screen
  AdvertCounts counts_;
  engine::AdScreen* screen_ = nullptr;
  bool advertUp_ = false;   ///< an advert's frame is drawn
  bool advertPlaying_ = false;
  bool viewWired_ = false;  ///< the overlay's buttons are connected
  engine::RoutineHandle advertScreen_;
  std::string rewardText_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);  ///< watched by the work handed over
};
