#pragma once
// The seams whose services are not built yet, served by stand-ins that log what the service would
// do and give the answer the game goes on with (nothing set up, nothing due, no icon): the replay
// recorder, the analytics match report, the purchase report; notifications, the mobile services and
// the settings' screens. Their real
// implementations replace them in MainScene as they arrive.
#include "game/GameStateSeams.h"
#include "game/MatchReport.h"
#include "gameplay/ReplayRecorder.h"
#include "screens/ScreenSeams.h"

class GameState;
class PlaySettlement;

class LoggedReplayRecorder : public ReplayRecorder {
 public:
  void StartRecording() override;
  void StopRecording() override;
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

