#pragma once
// The platform's billing service: its product list (with localised prices), buying one product,
// restoring what the player owns, and the three completion events. The service calls its
// listener on its own thread, as a phone's does; the listener hands the work to the main thread.
#include <string>
#include <vector>

#include "engine/platform/StoreProduct.h"

namespace engine {

enum class TransactionState { Purchased, Failed, Restored, Deferred };

struct StoreTransaction {
  std::string id;         ///< the store's transaction id, unique and stable across runs
  std::string productId;  ///< the payment's product
  TransactionState state = TransactionState::Failed;
  std::string error;         ///< why it failed (Failed only)
  std::string purchaseData;  ///< the receipt the store signed
  std::string signature;     ///< the store's signature of `purchaseData`
};

struct StoreInitResult {
  std::vector<StoreProduct> products;
  std::vector<std::string> invalidProductIds;  ///< asked for but unknown to the store
};

class StoreListener {
 public:
  virtual ~StoreListener() = default;
  // `_error` empty: initialised.
  virtual void OnInitializeStoreComplete(const StoreInitResult& _result, const std::string& _error) = 0;
  virtual void OnTransactionStateChange(const std::vector<StoreTransaction>& _transactions) = 0;
  // The owned non-consumable products, each as a Restored transaction; `_error` empty: done.
  virtual void OnRestorePurchasesComplete(const std::vector<StoreTransaction>& _restored,
                                          const std::string& _error) = 0;
};

class Store {
 public:
  virtual ~Store() = default;
  // Subscribes `_listener` (until Unsubscribe) and starts the initialisation.
  // Purchases the store delivered but the game never finished are reported again afterwards.
  virtual void Initialize(StoreListener& _listener) = 0;
  // No more calls reach `_listener` once this returns (one running now is waited for).
  virtual void Unsubscribe(StoreListener& _listener) = 0;
  // Starts buying `_quantity` of a known product; false (nothing started) for an unknown one.
  virtual bool Buy(const std::string& _productId, int _quantity) = 0;
  virtual void RestorePurchases() = 0;
  // The game has granted a purchase and made the grant durable: the store stops reporting it.
  virtual void FinishTransaction(const std::string& _transactionId) = 0;
};

// What a store shows the player before it takes a payment: the product and its price, answered
// with Confirm or Cancel. Implemented by the game's screens (the store's own sheet on a phone).
class PurchaseAnswer {
 public:
  virtual ~PurchaseAnswer() = default;
  virtual void Answer(bool _confirmed) = 0;
};

class PurchaseConfirmation {
 public:
  virtual ~PurchaseConfirmation() = default;
  // Called on the main thread; `_answer` outlives the question and is answered once, on the main
  // thread.
  virtual void AskToConfirm(const StoreProduct& _product, PurchaseAnswer& _answer) = 0;
};

}  // namespace engine
