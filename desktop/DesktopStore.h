#pragma once
// The store of the desktop build: the catalogue of the settings, a confirmation the player answers
// in the game's window (or the scripted answers of a run without a player), and transactions kept
// in the data folder (StoreLedger). It works and answers on its own thread, as a phone's store
// does; non-consumable products are restored from the ledger.
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "desktop/StoreCatalogue.h"
#include "engine/platform/Store.h"

class StoreLedger;

class DesktopStore : public engine::Store {
 public:
  struct Options {
    std::string ledgerPath;  ///< the transactions' file (<data>/store.db)
    std::vector<CatalogueEntry> catalogue;
    // Answers to the buys in order, the last one repeating; empty: the player confirms in the
    // window, or (with no window to ask in) every buy is approved.
    std::vector<ScriptStep> script;
  };
  // The store of the settings: catalogue and script from `_config`, the ledger in `_dataDir`.
  static Options FromConfig(const engine::Config& _config, const std::string& _dataDir);

  explicit DesktopStore(Options _options);
  ~DesktopStore() override;
  DesktopStore(const DesktopStore&) = delete;
  DesktopStore& operator=(const DesktopStore&) = delete;

  void Initialize(engine::StoreListener& _listener) override;
  void Unsubscribe(engine::StoreListener& _listener) override;
  bool Buy(const std::string& _productId, int _quantity) override;
  void RestorePurchases() override;
  void FinishTransaction(const std::string& _transactionId) override;

  // Where the player is asked before a payment that the script does not answer (none: approved).
  void UseConfirmation(engine::PurchaseConfirmation* _confirmation) { confirmation_ = _confirmation; }
  // Waits (up to 10 s) until every request made so far has been answered, so a run on a fake
  // clock sees each answer on the same frame whatever the machine's speed.
  void AwaitIdle();

 private:
  class Ask;
  using Job = std::function<void()>;
  void Post(Job _job);
  void Run();
  void Settle(const CatalogueEntry& _entry, ScriptStep _step);
  // Calls `_call` with the listener, outside the lock, unless it unsubscribed.
  template <typename F>
  void Tell(F&& _call);
  const CatalogueEntry* Find(const std::string& _productId) const;
  std::string NewTransactionId();

  Options options_;
  engine::PurchaseConfirmation* confirmation_ = nullptr;
  size_t buys_ = 0;                         ///< main thread: buys so far (the script's step)
  std::vector<std::unique_ptr<Ask>> asks_;  ///< main thread: questions put to the player
  std::unique_ptr<StoreLedger> ledger_;     ///< worker thread only

  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<Job> jobs_;
  bool busy_ = false;
  bool stop_ = false;
  engine::StoreListener* listener_ = nullptr;
  int calling_ = 0;  ///< calls into the listener running now
  uint64_t nextId_ = 0;
  std::thread worker_;
};
