#pragma once
// Test doubles of the game state's seams: each records what the game state asked. The screens
// double forwards to the game's own screens only when it is given them.
#include <algorithm>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "game/GameState.h"
#include "game/GameStateSeams.h"

namespace gametest {

class RecordingStartScreens : public StartScreens {
 public:
  explicit RecordingStartScreens(StartScreens* _game = nullptr) : game_(_game) {}

  int mainMenuShown = 0;
  int consentDialogs = 0;
  bool lastDialogGdpr = false;
  std::string lastContext;
  engine::GameObject* consentDialog = nullptr;  ///< what the consent question returns
  int abTests = 0;
  bool hudActive = false;
  int hudPauses = 0;

  void ShowMainMenu(bool _shown) override {
    mainMenuShown += _shown ? 1 : 0;
    if (game_) game_->ShowMainMenu(_shown);
  }
  engine::GameObject* ShowConsentDialog(bool _gdpr, const std::string& _context) override {
    ++consentDialogs;
    lastDialogGdpr = _gdpr;
    lastContext = _context;
    return consentDialog;
  }
  void ChangeState(gameState _state) override {
    if (game_) game_->ChangeState(_state);
  }
  void HideLoadingScreen() override {
    if (game_) game_->HideLoadingScreen();
  }
  bool IsLevelPopupShown() const override { return game_ && game_->IsLevelPopupShown(); }
  void CloseLevelPopup() override {
    if (game_) game_->CloseLevelPopup();
  }
  void ABTestApplied() override { ++abTests; }
  int currencyRefreshes = 0;
  void RefreshCurrency() override {
    ++currencyRefreshes;
    if (game_) game_->RefreshCurrency();
  }
  bool IsHudActive() const override { return hudActive; }
  void PauseGame() override { ++hudPauses; }

 private:
  StartScreens* game_;
};

class RecordingNotifications : public NotificationService {
 public:
  int scheduledType = -1, scheduledMinutes = -1;  ///< -1: nothing scheduled
  std::vector<std::pair<int, int>> scheduled;     ///< every (type, minutes), in order
  std::vector<std::string> cancelled;
  void CheckNotification() override {}
  void ScheduleNotification(int _type, int _minutes) override {
    scheduledType = _type;
    scheduledMinutes = _minutes;
    scheduled.emplace_back(_type, _minutes);
  }
  void CancelNotification(const std::string& _name) override { cancelled.push_back(_name); }
  void ClearBadge() override {}
};

class RecordingAds : public AdService {
 public:
  bool overlayActive = false;
  int overlaysHidden = 0;
  void SetupAdService() override {}
  bool SetupMediation() override { return false; }
  void CreatePlacements() override {}
  bool IsOverlayActive() const override { return overlayActive; }
  void HideOverlay() override { ++overlaysHidden; }
};

// A store that takes every buy of a product it was told of and answers nothing by itself: the
// test reports the transactions.
class FakeStore : public StoreService {
 public:
  std::vector<std::string> known;  ///< products it sells; empty: every id
  std::vector<std::string> buys, finished;
  int restores = 0;
  void Initialize(engine::StoreListener&) override {}
  void Unsubscribe(engine::StoreListener&) override {}
  bool Buy(const std::string& _productId, int _quantity) override {
    if (_quantity != 1) return false;
    if (!known.empty() && std::find(known.begin(), known.end(), _productId) == known.end()) return false;
    buys.push_back(_productId);
    return true;
  }
  void RestorePurchases() override { ++restores; }
  void FinishTransaction(const std::string& _transactionId) override { finished.push_back(_transactionId); }
};

// Every purchase dialog shown ("header|info|ok") or hidden ("hidden"), in order.
class RecordingPurchaseScreens : public PurchaseScreens {
 public:
  std::vector<std::string> shown;
  int shopUpdates = 0;
  void ShowPurchaseDialogue(const std::string& _header, const std::string& _info, bool _okButton) override {
    shown.push_back(_header + "|" + _info + "|" + (_okButton ? "ok" : "no ok"));
  }
  void HidePurchaseDialogue() override { shown.push_back("hidden"); }
  void UpdateShopGroups() override { ++shopUpdates; }
};

class RecordingPurchaseReport : public PurchaseReport {
 public:
  int starts = 0;
  std::vector<InAppPurchase> sent;
  void StartAnalytics() override { ++starts; }
  void SendInAppPurchase(const InAppPurchase& _purchase) override { sent.push_back(_purchase); }
};

// Hands the game state one double in place of its seam.
template <typename T>
void Replace(GameState& _gs, T* GameStateSeams::*_seam, std::type_identity_t<T>& _double) {
  GameStateSeams s = _gs.seams();
  s.*_seam = &_double;
  _gs.Connect(s);
}

}  // namespace gametest
