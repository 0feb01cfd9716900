#pragma once
// The seams whose services are not built yet, served by stand-ins that log what the service would
// do and give the answer the game goes on with (nothing set up, nothing due, no icon): the replay
// recorder, the advert break (it goes straight on to the game-over screen), the analytics match
// report, the purchase report; the ad service and advert flow, notifications, the mobile services and
// the settings' screens. Their real
// implementations replace them in MainScene as they arrive.
#include "game/GameStateSeams.h"
#include "game/MatchReport.h"
#include "gameplay/AdvertBreak.h"
#include "gameplay/ReplayRecorder.h"
#include "screens/ScreenSeams.h"

class GameState;
class PlaySettlement;

class LoggedReplayRecorder : public ReplayRecorder {
 public:
  void StartRecording() override;
  void StopRecording() override;
};

class LoggedAdvertBreak : public AdvertBreak {
 public:
  explicit LoggedAdvertBreak(PlaySettlement& _settlement) : settlement_(_settlement) {}
  void PreloadAds(float _delay) override;
  void ShowAdBreak() override;

 private:
  PlaySettlement& settlement_;
};

class LoggedMatchReport : public MatchReport {
 public:
  void SendMatch(const MatchFacts& _facts) override;
};

// A run without a store (tests of other parts): initialisation fails, so the game runs without
// prices and refuses every purchase, as on a device whose store is unavailable.
class LoggedStore : public StoreService {
 public:
  void Initialize(engine::StoreListener& _listener) override;
  void Unsubscribe(engine::StoreListener& _listener) override;
  bool Buy(const std::string& _productId, int _quantity) override;
  void RestorePurchases() override;
  void FinishTransaction(const std::string& _transactionId) override;

 private:
  engine::StoreListener* listener_ = nullptr;
};

// The analytics side of a purchase until the analytics bridge is written.
class LoggedPurchaseReport : public PurchaseReport {
 public:
  void StartAnalytics() override;
  void SendInAppPurchase(const InAppPurchase& _purchase) override;
};

class LoggedAds : public AdService, public AdvertFlow {
 public:
  void SetupAdService() override;
  bool SetupMediation() override;
  void CreatePlacements() override;
  bool IsOverlayActive() const override;
  void HideOverlay() override;
  void SetRewardedEntryPoint(const std::string& _name) override;
  void ShowAd(adType _type) override;
};

// The screens' purchases until the store is built: each is logged, and the purchase dialog says it
// failed (there is nothing to buy from), as the purchase flow does when the store refuses.
class LoggedNotifications : public NotificationService {
 public:
  void CheckNotification() override;
  void ScheduleNotification(int _type, int _minutes) override;
  void CancelNotification(const std::string& _name) override;
  void ClearBadge() override;
};

class LoggedMobileServices : public MobileServices, public RecorderPauses {
 public:
  void Init() override;
  void PauseRecording() override;
  void ResumeRecording() override;
};

class LoggedMenuScreens : public MenuScreens {
 public:
  void ShowLanguage() override;
  void ShowMoreInfo() override;
  void InitDeleteAccount() override;
};

