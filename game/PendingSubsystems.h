#pragma once
// Stand-ins for the subsystems that are not written yet: the store, the ad service and advert
// flow, notifications, the mobile services and replay recorder, the character deck, the settings'
// screens, the currency bar and the map's economy. Each call logs what the subsystem would do
// and gives the answer the game goes on with (nothing set up, nothing due, no icon). Their real
// implementations replace them in MainScene as they arrive.
#include "game/GameStateSeams.h"
#include "screens/ScreenSeams.h"

class PendingStore : public StoreService {
 public:
  void InitStore() override;
};

class PendingAds : public AdService, public AdvertFlow {
 public:
  void SetupAdService() override;
  bool SetupMediation() override;
  void CreatePlacements() override;
  bool IsOverlayActive() const override;
  void HideOverlay() override;
  void SetRewardedEntryPoint(const std::string& _name) override;
};

class PendingNotifications : public NotificationService {
 public:
  void CheckNotification() override;
  void ScheduleNotification(int _type, int _minutes) override;
  void ClearBadge() override;
};

class PendingMobileServices : public MobileServices, public RecorderPauses {
 public:
  void Init() override;
  void PauseRecording() override;
  void ResumeRecording() override;
};

// The deck's object is shown and hidden by the screen machine itself; the deck's own show and
// hide (its cards, the new-character marker) are logged.
class PendingDeck : public CharacterDeck {
 public:
  void Show() override;
  void Hide() override;
  void CustomiseFinished() override;
};

class PendingMenuScreens : public MenuScreens {
 public:
  void ShowLanguage() override;
  void ShowMoreInfo() override;
  void InitDeleteAccount() override;
};

class PendingCurrencyBar : public CurrencyBar {
 public:
  void Refresh() override;
  engine::GameObject* EnergyIcon() override;
  engine::GameObject* CoinIcon() override;
};

class PendingEconomy : public MapEconomy {
 public:
  bool ClaimDailyGift(bool& _coins, int& _value) override;
  void OfferStarterPack() override;
  void BuyNoAds() override;
};
