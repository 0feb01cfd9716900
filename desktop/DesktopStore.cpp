/*
 * Turns store requests into jobs that one worker thread runs in order, so the ledger is used from
 * that thread alone and the listener hears its answers there. Initialize opens the ledger and must
 * come before any purchase can succeed. Buy takes its answer from the script or the player, and
 * both ways end in Settle, which records the transaction and then reports it. The mutex guards the
 * queue, the listener and the flags, and is released while a job or a listener call runs, so a
 * listener may make new requests.
 */
#include "desktop/DesktopStore.h"

#include <fmt/format.h>

#include <chrono>
#include <random>

#include "desktop/StoreLedger.h"
#include "engine/core/Log.h"

// A question put to the player; the answer settles the purchase once.
class DesktopStore::Ask : public engine::PurchaseAnswer {
 public:
  // The entry is held by reference: it lies in the store's catalogue, which does not change after
  // construction.
  Ask(DesktopStore& _store, const CatalogueEntry& _entry) : store_(_store), entry_(_entry) {}
  void Answer(bool _confirmed) override {
    // Later answers are dropped. The flag has no lock, so the answers to one question must come
    // from one thread.
    if (answered_) return;
    answered_ = true;
    const CatalogueEntry& entry = entry_;
    DesktopStore& store = store_;
    const ScriptStep step{_confirmed ? ScriptedAnswer::Approve : ScriptedAnswer::Decline, 0};
    // The job captures the store and the entry, not this question, and settles on the worker,
    // where the ledger may be used.
    store.Post([&store, &entry, step] { store.Settle(entry, step); });
  }

 private:
  DesktopStore& store_;
  const CatalogueEntry& entry_;
  bool answered_ = false;
};

DesktopStore::Options DesktopStore::FromConfig(const engine::Config& _config, const std::string& _dataDir) {
  Options o;
  o.ledgerPath = _dataDir + "/store.db";
  o.catalogue = ReadCatalogue(_config);
  o.script = ParseStoreScript(_config.GetString("store.script", ""));
  return o;
}

DesktopStore::DesktopStore(Options _options) : options_(std::move(_options)) {
  worker_ = std::thread([this] { Run(); });
}

DesktopStore::~DesktopStore() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // A job already running is finished, while jobs still queued are dropped. The join below must
    // come before the members the worker uses are destroyed.
    stop_ = true;
  }
  wake_.notify_all();
  worker_.join();
}

void DesktopStore::Post(Job _job) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    jobs_.push_back(std::move(_job));
  }
  wake_.notify_one();
}

void DesktopStore::Run() {
  for (;;) {
    Job job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      // Cleared here, at the top of the loop, so that anything a job posted is already queued when
      // AwaitIdle looks.
      busy_ = false;
      idle_.notify_all();
      wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
      if (stop_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
      // Set under the same lock as the pop. Otherwise AwaitIdle could see an empty queue and no
      // busy worker while a job is about to run.
      busy_ = true;
    }
    job();
  }
}

// Gives up silently after the limit. A question the player has not answered has posted no job and
// is not waited for. Called on the worker, it would wait the full time, since busy_ is set there.
void DesktopStore::AwaitIdle() {
  std::unique_lock<std::mutex> lock(mutex_);
  idle_.wait_for(lock, std::chrono::seconds(10), [this] { return jobs_.empty() && !busy_; });
}

template <typename F>
void DesktopStore::Tell(F&& _call) {
  engine::StoreListener* listener = nullptr;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    listener = listener_;
    if (!listener) return;
    // Counted under the lock that read the listener, so Unsubscribe either clears it first and no
    // call is made, or waits for this call to end.
    ++calling_;
  }
  _call(*listener);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    --calling_;
  }
  idle_.notify_all();
}

void DesktopStore::Initialize(engine::StoreListener& _listener) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    listener_ = &_listener;
  }
  // The ledger is opened on the worker, so this returns before the outcome is known. If opening
  // fails, ledger_ stays set but not ok, which RestorePurchases checks.
  Post([this] {
    ledger_ = std::make_unique<StoreLedger>(options_.ledgerPath);
    if (!ledger_->ok()) {
      const std::string error = "the store's ledger " + options_.ledgerPath + " cannot be opened: " + ledger_->error();
      Tell([&](engine::StoreListener& l) { l.OnInitializeStoreComplete({}, error); });
      return;
    }
    engine::StoreInitResult result;
    for (const auto& e : options_.catalogue) result.products.push_back(e.product);
    // The products are reported first, so the listener has them when unfinished transactions
    // arrive.
    Tell([&](engine::StoreListener& l) { l.OnInitializeStoreComplete(result, ""); });
    // Purchases delivered before but never finished by the game (it stopped before it could).
    std::vector<engine::StoreTransaction> unfinished = ledger_->Unfinished();
    if (!unfinished.empty()) {
      engine::log::Info("store: {} purchase(s) not finished by the game are reported again", unfinished.size());
      Tell([&](engine::StoreListener& l) { l.OnTransactionStateChange(unfinished); });
    }
  });
}

void DesktopStore::Unsubscribe(engine::StoreListener& _listener) {
  std::unique_lock<std::mutex> lock(mutex_);
  // A listener that has since been replaced does not remove its successor.
  if (listener_ == &_listener) listener_ = nullptr;
  // After this the caller may destroy the listener. It must not be called from inside a listener
  // call, because calling_ could then never reach zero.
  idle_.wait(lock, [this] { return calling_ == 0; });
}

const CatalogueEntry* DesktopStore::Find(const std::string& _productId) const {
  for (const auto& e : options_.catalogue)
    if (e.product.id == _productId) return &e;
  return nullptr;
}

std::string DesktopStore::NewTransactionId() {
  // Unique across runs on the folder: a random part drawn once per store, and a counter.
  static thread_local std::random_device device;
  const uint64_t high = (static_cast<uint64_t>(device()) << 32) | device();
  // No lock guards nextId_, because only Settle on the worker comes here. The counter is cut to
  // four hex digits: 10 gives the ending 000a.
  return fmt::format("DT{:016x}{:04x}", high, nextId_++ & 0xffff);
}

// True means the request was taken; the outcome comes later through OnTransactionStateChange. A
// refused request uses up no script step.
bool DesktopStore::Buy(const std::string& _productId, int _quantity) {
  const CatalogueEntry* entry = Find(_productId);
  if (!entry || _quantity != 1) return false;
  const size_t index = buys_++;
  if (options_.script.empty() && confirmation_) {
    // Kept until the store goes, because the confirmation holds a reference and may answer late.
    asks_.push_back(std::make_unique<Ask>(*this, *entry));
    confirmation_->AskToConfirm(entry->product, *asks_.back());
    return true;
  }
  ScriptStep step;
  // With three steps, the fifth buy has index 4 and uses min(4, 2) = 2, the last step.
  if (!options_.script.empty()) step = options_.script[std::min(index, options_.script.size() - 1)];
  Post([this, entry, step] { Settle(*entry, step); });
  return true;
}

void DesktopStore::Settle(const CatalogueEntry& _entry, ScriptStep _step) {
  if (_step.answer == ScriptedAnswer::Delay) {
    // Sleeps on the worker, so later jobs and the destructor wait as well.
    std::this_thread::sleep_for(std::chrono::milliseconds(_step.delayMs));
    _step.answer = ScriptedAnswer::Approve;
  }
  engine::StoreTransaction t;
  t.id = NewTransactionId();
  t.productId = _entry.product.id;
  switch (_step.answer) {
    case ScriptedAnswer::Approve:
    case ScriptedAnswer::Delay:
      t.state = engine::TransactionState::Purchased;
      break;
    case ScriptedAnswer::Defer:
      t.state = engine::TransactionState::Deferred;
      break;
    case ScriptedAnswer::Decline:
      t.state = engine::TransactionState::Failed;
      t.error = "the player cancelled the payment";
      break;
    case ScriptedAnswer::Fail:
      t.state = engine::TransactionState::Failed;
      t.error = "the payment was refused";
      break;
  }
  if (t.state == engine::TransactionState::Purchased) {
    t.purchaseData = fmt::format(R"({{"orderId":"{}","productId":"{}","quantity":1}})", t.id, t.productId);
    t.signature = "desktop-unsigned";
  }
  // What is not in the ledger was not bought: a purchase the file did not take fails.
  if (!ledger_ || !ledger_->Record(t, _entry.consumable)) {
    t.state = engine::TransactionState::Failed;
    t.error = "the store could not record the transaction";
  }
  // Reported after Record, so a purchase the listener hears of is already in the ledger.
  Tell([&](engine::StoreListener& l) { l.OnTransactionStateChange({t}); });
}

void DesktopStore::RestorePurchases() {
  Post([this] {
    if (!ledger_ || !ledger_->ok()) {
      Tell([&](engine::StoreListener& l) { l.OnRestorePurchasesComplete({}, "the store is not initialised"); });
      return;
    }
    std::vector<engine::StoreTransaction> owned = ledger_->Owned();
    Tell([&](engine::StoreListener& l) { l.OnRestorePurchasesComplete(owned, ""); });
  });
}

void DesktopStore::FinishTransaction(const std::string& _transactionId) {
  // Queued like the rest, so it runs after the jobs posted before it.
  Post([this, _transactionId] {
    if (ledger_) ledger_->Finish(_transactionId);
  });
}
