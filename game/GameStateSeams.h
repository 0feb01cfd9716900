#pragma once
// What the game state drives during start-up, pause and quit: the screens, and the store,
// adverts, notifications and mobile services. Each is an interface the game state calls; the
// scene (MainScene) hands over an implementation of every one before the game state wakes (a
// stand-in that logs what it would do where the subsystem is not written yet).
#include <string>

#include "content/Enums.h"
#include "engine/platform/NotificationService.h"
#include "engine/platform/Store.h"

namespace engine {
class GameObject;
}
class Data;

// The screens, as start-up, location loading and pause use them.
class StartScreens {
 public:
  virtual ~StartScreens() = default;
  // The world map shown directly (not through the screen transition).
  virtual void ShowMainMenu(bool _shown) = 0;
  // Shows the consent dialog (GDPR form when `_gdpr`, else the plain one) with its context term;
  // returns the dialog's object so the start routine can wait while it is open.
  virtual engine::GameObject* ShowConsentDialog(bool _gdpr, const std::string& _context) = 0;
  // A state change through the screen machine.
  virtual void ChangeState(gameState _state) = 0;
  virtual void HideLoadingScreen() = 0;
  virtual bool IsLevelPopupShown() const = 0;
  virtual void CloseLevelPopup() = 0;
  // After the A/B group was applied: the group label and the currency bar refresh.
  virtual void ABTestApplied() = 0;
  // A balance changed (energy regenerated): the currency bar shows it.
  virtual void RefreshCurrency() = 0;
  // The HUD is up, and its pause (when the application is paused).
  virtual bool IsHudActive() const = 0;
  virtual void PauseGame() = 0;
};

// The store (the platform's interface): initialised before the first frame, buys, restores.
using StoreService = engine::Store;

// What a purchase shows: the purchase dialog (GameUI.ShowPurchaseDialogue / HidePurchaseDialogue)
// and the shop's groups after a grant that changes them (UIShop.UpdateGroups).
class PurchaseScreens {
 public:
  virtual ~PurchaseScreens() = default;
  virtual void ShowPurchaseDialogue(const std::string& _header, const std::string& _info, bool _okButton) = 0;
  virtual void HidePurchaseDialogue() = 0;
  virtual void UpdateShopGroups() = 0;
};

// A new purchase as analytics hears it (SendInAppPurchase of the analytics bridge).
struct InAppPurchase {
  float value = 0;  ///< the reported price
  std::string productId, productFamily, localCurrency, localPrice, receipt, signedReceipt, transactionId;
};
class PurchaseReport {
 public:
  virtual ~PurchaseReport() = default;
  // The start call of the analytics service, made before each grant.
  virtual void StartAnalytics() = 0;
  virtual void SendInAppPurchase(const InAppPurchase& _purchase) = 0;
};

// The ad service: logging, user id and event reporting; mediation; placements; the overlay.
class AdService {
 public:
  virtual ~AdService() = default;
  virtual void SetupAdService() = 0;
  // Whether the mediation was set up.
  virtual bool SetupMediation() = 0;
  virtual void CreatePlacements() = 0;
  virtual bool IsOverlayActive() const = 0;
  virtual void HideOverlay() = 0;
};

// Notifications (the platform's interface): scheduled, cancelled by name, the badge.
using NotificationService = engine::NotificationService;

// The mobile-services runtime (the replay recorder's platform side).
class MobileServices {
 public:
  virtual ~MobileServices() = default;
  virtual void Init() = 0;
};

// Whether the pointer is over an interface element.
class InterfaceHitTest {
 public:
  virtual ~InterfaceHitTest() = default;
  virtual bool IsPointerOverUI() const = 0;
};

// Every seam of the game state; each one is required.
struct GameStateSeams {
  Data* content = nullptr;  ///< content progress is loaded after the profile
  StartScreens* screens = nullptr;
  StoreService* store = nullptr;
  PurchaseScreens* purchases = nullptr;
  PurchaseReport* purchaseReport = nullptr;
  AdService* ads = nullptr;
  NotificationService* notifications = nullptr;
  MobileServices* mobileServices = nullptr;
  InterfaceHitTest* hitTest = nullptr;
};
