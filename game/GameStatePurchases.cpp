// Store purchases: set-up and prices, restore on launch, buying, the transaction handler and the
// grants. A purchase is granted once per transaction: its id is saved with the grant, and only
// then is the store told the transaction is finished, so a purchase reported again (after a stop
// between the two, or twice) is recognised and not granted again. Coins and energy are granted on
// a new purchase only, never on a restore.
#include <fmt/format.h>

#include <algorithm>
#include <cassert>

#include "content/Data.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game/GameState.h"
#include "game/PurchaseTable.h"
#include "sdk/MainThreadDispatcher.h"
#include "services/SoundManager.h"

// The store's events, heard on its thread and handed to the main thread; an event that arrives
// after the game state is gone is dropped.
class GameState::StoreEvents : public engine::StoreListener {
 public:
  explicit StoreEvents(std::weak_ptr<GameState*> _target) : target_(std::move(_target)) {}
  void OnInitializeStoreComplete(const engine::StoreInitResult& _result, const std::string& _error) override {
    Hand([_result, _error](GameState& gs) { gs.OnInitializeStoreComplete(_result, _error); });
  }
  void OnTransactionStateChange(const std::vector<engine::StoreTransaction>& _transactions) override {
    Hand([_transactions](GameState& gs) { gs.OnTransactionStateChange(_transactions); });
  }
  void OnRestorePurchasesComplete(const std::vector<engine::StoreTransaction>& _restored,
                                  const std::string& _error) override {
    Hand([_restored, _error](GameState& gs) { gs.OnRestorePurchasesComplete(_restored, _error); });
  }

 private:
  template <typename F>
  void Hand(F&& _work) {
    sdk::MainThreadDispatcher::Invoke(
        [target = target_, work = std::forward<F>(_work)] {
          if (auto gs = target.lock(); gs && *gs) work(**gs);
        },
        false);
  }
  std::weak_ptr<GameState*> target_;
};

GameState::~GameState() { CloseStore(); }

void GameState::InitStore() {
  assert(seams_.store && "GameState: the store is used before Connect");
  if (storeEvents_) return;
  storeTarget_ = std::make_shared<GameState*>(this);
  storeEvents_ = std::make_unique<StoreEvents>(storeTarget_);
  seams_.store->Initialize(*storeEvents_);
}

void GameState::CloseStore() {
  if (!storeEvents_) return;
  seams_.store->Unsubscribe(*storeEvents_);
  storeTarget_.reset();
  storeEvents_.reset();
}

void GameState::OnInitializeStoreComplete(const engine::StoreInitResult& result, const std::string& error) {
  if (!error.empty()) {
    engine::log::Info("Store initialization failed with error. Error: {}", error);
  } else {
    engine::log::Debug("Store initialized successfully.");
    engine::log::Debug("Total products fetched: {}", result.products.size());
    engine::log::Debug("Below are the available products:");
    for (size_t i = 0; i < result.products.size(); ++i)
      engine::log::Debug("[{}]: {} {} {}", i, result.products[i].id, result.products[i].localizedPrice,
                         result.products[i].currencyCode);
    seams_.content->InitLocalisedPrices(result.products);
    seams_.store->RestorePurchases();
  }
  if (!result.invalidProductIds.empty()) {
    engine::log::Debug("Total invalid products: {}", result.invalidProductIds.size());
    engine::log::Debug("Here are the invalid product ids:");
    for (size_t i = 0; i < result.invalidProductIds.size(); ++i)
      engine::log::Debug("[{}]: {}", i, result.invalidProductIds[i]);
  }
}

void GameState::PurchaseItem(const std::string& _iap_id) {
  PurchaseScreens& dialog = *seams_.purchases;
  dialog.ShowPurchaseDialogue("connecting", "Please wait", false);
  // A product the store did not report (it failed to initialise) is not asked for.
  const engine::StoreProduct* product = seams_.content->GetProduct(_iap_id);
  if (product && seams_.store->Buy(product->id, 1)) {
    engine::log::Debug("Buying product with id {}", _iap_id);
    return;
  }
  engine::log::Info("Can't find product with id {}", _iap_id);
  // The refusal closes the wait: the player is told and can close the dialog.
  dialog.ShowPurchaseDialogue("purchase_failed", "Purchase was cancelled.", true);
}

void GameState::OnTransactionStateChange(const std::vector<engine::StoreTransaction>& result) {
  PurchaseScreens& dialog = *seams_.purchases;
  for (const engine::StoreTransaction& t : result) {
    switch (t.state) {
      case engine::TransactionState::Purchased: {
        engine::log::Debug("Buy product with id:{} finished successfully.", t.productId);
        dialog.HidePurchaseDialogue();
        const auto& granted = grantedTransactions;
        if (!t.id.empty() && std::find(granted.begin(), granted.end(), t.id) != granted.end()) {
          engine::log::Info("store: transaction {} of {} was granted before; finished without a second grant", t.id,
                            t.productId);
          seams_.store->FinishTransaction(t.id);
          break;
        }
        UnlockPurchasedProduct(t.productId, t, false);
        break;
      }
      case engine::TransactionState::Failed:
        engine::log::Info("Buy product with id:{} failed with error. Error: {}", t.productId, t.error);
        dialog.ShowPurchaseDialogue("purchase_failed", "Purchase was cancelled.", true);
        if (!t.id.empty()) seams_.store->FinishTransaction(t.id);
        break;
      case engine::TransactionState::Restored:
        engine::log::Debug("Restore product with id:{} finished successfully.", t.productId);
        dialog.HidePurchaseDialogue();
        UnlockPurchasedProduct(t.productId, t, true);
        break;
      case engine::TransactionState::Deferred:
        dialog.HidePurchaseDialogue();
        break;
    }
  }
}

void GameState::RestorePurchases() {
  restoreAsked_ = true;
  seams_.store->RestorePurchases();
}

void GameState::OnRestorePurchasesComplete(const std::vector<engine::StoreTransaction>& result,
                                           const std::string& error) {
  if (!error.empty()) {
    engine::log::Info("Request to restore purchases failed with error. Error: {}", error);
    restoreAsked_ = false;
    return;
  }
  engine::log::Debug("Request to restore purchases finished successfully.");
  engine::log::Debug("Total restored products: {}", result.size());
  for (size_t i = 0; i < result.size(); ++i) {
    engine::log::Debug("[{}]: {}", i, result[i].productId);
    UnlockPurchasedProduct(result[i].productId, result[i], true);
  }
  restoreAsked_ = false;
}

void GameState::UnlockPurchasedProduct(const std::string& _sku, const engine::StoreTransaction& transaction,
                                       bool _restored) {
  PurchaseReport& report = *seams_.purchaseReport;
  report.StartAnalytics();
  const engine::StoreProduct* product = seams_.content->GetProduct(transaction.productId);
  iapsCount = AddToBalance(iapsCount, 1);
  if (!_restored)
    if (SoundManager* sm = SoundManager::Instance())
      sm->PlayClipAtPoint(sm->sfx_purchaseComplete, gameObject()->position(), pitchVariance::None, 1.0f);

  const PurchaseRow& row = MatchPurchaseRow(_sku);
  if (!_restored) {
    ChangeBalance(*this, currency::Coins, balanceReason::Purchase, row.coins);
    ChangeBalance(*this, currency::Energy, balanceReason::Purchase, row.energy);
    purchaseGrants.coins += row.coins;
    purchaseGrants.energy += row.energy;
  }
  for (int id : row.characters)
    if (seams_.content->UnlockCharacter(id)) purchaseGrants.characters.push_back(id);
  if (row.packPurchased) packPurchased = true;
  if (row.unlimitedEnergy) unlimitedEnergy = true;
  if (row.unlimitedEnergy || !row.characters.empty()) seams_.purchases->UpdateShopGroups();

  if (row.reportedPrice >= 0 && !_restored) {
    InAppPurchase sale;
    sale.value = static_cast<float>(row.reportedPrice);
    sale.productId = _sku;
    sale.productFamily = row.family;
    sale.localCurrency = product ? product->currencyCode : "";
    sale.localPrice = product ? RemoveNonAsciiCharacters(product->localizedPrice) : "";
    sale.receipt = transaction.purchaseData;
    sale.signedReceipt = transaction.signature;
    report.SendInAppPurchase(sale);
  }
  // The no-adverts confirmation shows with the purchase and with a restore the player asked for,
  // and with the launch's restore only on a profile that never showed it (a new install).
  const bool info = *row.info != '\0' && (!_restored || (row.infoOnRestore && (restoreAsked_ || !noAdsInfoShown)));
  const bool firstInfo = info && row.infoOnRestore && !noAdsInfoShown;
  if (firstInfo) noAdsInfoShown = true;
  if (!_restored) {
    // The grant and the transaction's id reach the store in one save; only then does the store
    // hear the purchase is done. Every new purchase saves, one that grants nothing too, so that
    // its id is kept.
    if (!transaction.id.empty()) grantedTransactions.push_back(transaction.id);
    if (SaveBase()) {
      if (!transaction.id.empty()) seams_.store->FinishTransaction(transaction.id);
    } else {
      engine::log::Warn("store: the purchase {} ({}) was not saved; the store reports it again at the next start", _sku,
                        transaction.id);
    }
  }
  if (row.packPurchased)
    for (int i = 0; i < 4; ++i) seams_.notifications->CancelNotification(fmt::format("starterpack{}", i));
  screens().RefreshCurrency();
  // A restored grant does not save, but its first confirmation does: a restart does not show it again.
  if (firstInfo && _restored && !SaveBase())
    engine::log::Warn("store: the shown no-adverts confirmation was not saved; the next start shows it again");
  if (info) seams_.purchases->ShowPurchaseDialogue("purchase_complete", row.info, true);
  purchaseGrants.products.push_back(_restored ? _sku + " (restored)" : _sku);
}

std::string GameState::RemoveNonAsciiCharacters(const std::string& value) { return ::RemoveNonAsciiCharacters(value); }
