// The desktop store: its catalogue from the settings, each scripted answer, the player's answer
// in the window, its ledger kept across runs (an unfinished purchase is reported again, a
// finished one is not), restores of what the player owns and only that, and a ledger it cannot
// open.
#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>

#include "desktop/DesktopStore.h"

namespace {

namespace fs = std::filesystem;
using engine::StoreTransaction;
using engine::TransactionState;

// Records what the store tells, from its thread.
class Events : public engine::StoreListener {
 public:
  // The tests read these fields without the lock, which works because they first wait in AwaitIdle
  // until the store has no more to tell.
  void OnInitializeStoreComplete(const engine::StoreInitResult& _result, const std::string& _error) override {
    std::lock_guard<std::mutex> lock(mutex);
    products = _result.products;
    initError = _error;
    ++inits;
  }
  void OnTransactionStateChange(const std::vector<StoreTransaction>& _transactions) override {
    std::lock_guard<std::mutex> lock(mutex);
    // Changes pile up over the whole test, in order of arrival, while a restore replaces the
    // result of the one before.
    for (const auto& t : _transactions) changes.push_back(t);
  }
  void OnRestorePurchasesComplete(const std::vector<StoreTransaction>& _restored, const std::string& _error) override {
    std::lock_guard<std::mutex> lock(mutex);
    restored = _restored;
    restoreError = _error;
    ++restores;
  }
  std::mutex mutex;
  int inits = 0, restores = 0;
  std::vector<engine::StoreProduct> products;
  std::vector<StoreTransaction> changes, restored;
  std::string initError, restoreError;
};

// Stands in for the purchase window: it notes the question and keeps the answer object's address,
// so that the test decides when to reply. The object is not owned here.
class Confirm : public engine::PurchaseConfirmation {
 public:
  void AskToConfirm(const engine::StoreProduct& _product, engine::PurchaseAnswer& _answer) override {
    asked.push_back(_product.id + " " + _product.localizedPrice);
    answer = &_answer;
  }
  std::vector<std::string> asked;
  engine::PurchaseAnswer* answer = nullptr;
};

class DesktopStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(ZD_BINARY_DIR) / "test-tmp" /
          ("desktop-store-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Removed at the start as well as in TearDown, so a ledger left by an interrupted run cannot
    // report old purchases. The folder carries the test's name, which keeps tests apart.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  DesktopStore::Options Options(const std::string& _script) {
    // Two of the four entries are usable: "broken" has no price and "free" has a negative one. The
    // script is pasted into the JSON text as it is, so it must not hold quotes or backslashes.
    engine::Config config(nlohmann::json::parse(R"({"store": {"currency": "EUR", "script": ")" + _script + R"(",
        "products": [{"id": "coins", "price": 1.99, "consumable": true, "title": "Bag of coins",
                      "titleTerm": "coins_pack_medium"},
                     {"id": "hero", "price": 3.99, "consumable": false, "title": 7},
                     {"id": "broken"}, {"id": "free", "price": -1}]}})"));
    return DesktopStore::FromConfig(config, dir.string());
  }
  // Returns once initialisation is over, with unfinished purchases from an earlier run already
  // reported. The events object must outlive the store, so callers declare it first.
  std::unique_ptr<DesktopStore> Open(Events& _events, const std::string& _script) {
    auto store = std::make_unique<DesktopStore>(Options(_script));
    store->Initialize(_events);
    store->AwaitIdle();
    return store;
  }
  fs::path dir;
};

TEST_F(DesktopStoreTest, TheCatalogueComesFromTheSettingsWithLocalisedPrices) {
  Events events;
  auto store = Open(events, "");
  EXPECT_EQ(events.inits, 1);
  EXPECT_EQ(events.initError, "");
  ASSERT_EQ(events.products.size(), 2u) << "entries without a valid price are left out";
  EXPECT_EQ(events.products[0].id, "coins");
  EXPECT_EQ(events.products[0].currencyCode, "EUR");
  // The currency decides the form: a comma and a trailing sign for EUR, a leading sign for USD,
  // and the code itself in front for CHF, where 4.5 is filled up to two decimals.
  EXPECT_EQ(events.products[0].localizedPrice, "1,99 \u20ac");
  EXPECT_EQ(events.products[0].title, "Bag of coins");
  EXPECT_EQ(events.products[0].titleTerm, "coins_pack_medium");
  EXPECT_EQ(events.products[1].title, "") << "a title that is no text is left out, not the product";
  EXPECT_EQ(events.products[1].titleTerm, "");
  EXPECT_EQ(PriceText("USD", 0.99), "$0.99");
  EXPECT_EQ(PriceText("CHF", 4.5), "CHF 4.50");
  EXPECT_FALSE(store->Buy("nothing", 1)) << "an unknown product is refused";
  // The product is known here, so it is the quantity of 2 that is refused.
  EXPECT_FALSE(store->Buy("coins", 2));
}

TEST_F(DesktopStoreTest, EachScriptedAnswerEndsItsPurchase) {
  Events events;
  auto store = Open(events, "approve,decline,fail,defer,delay:30,bogus");
  // Seven purchases on a script of six steps: the first six take one step each and the seventh
  // repeats the last, "bogus", so both of these fail.
  for (int i = 0; i < 7; ++i) ASSERT_TRUE(store->Buy("coins", 1));
  // Also waits for the step with a delay of 30, since the check below expects all seven answers.
  store->AwaitIdle();
  ASSERT_EQ(events.changes.size(), 7u);
  const TransactionState expected[] = {
      TransactionState::Purchased, TransactionState::Failed, TransactionState::Failed, TransactionState::Deferred,
      TransactionState::Purchased, TransactionState::Failed, TransactionState::Failed};
  for (size_t i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(events.changes[i].state, expected[i]) << "the last step repeats; an unknown step fails";
    EXPECT_EQ(events.changes[i].productId, "coins");
    EXPECT_FALSE(events.changes[i].id.empty());
  }
  // Two approved purchases of the same product are separate transactions with ids of their own.
  EXPECT_NE(events.changes[0].id, events.changes[4].id);
  EXPECT_FALSE(events.changes[0].purchaseData.empty());
  EXPECT_FALSE(events.changes[1].error.empty());
}

TEST_F(DesktopStoreTest, AnUnfinishedPurchaseIsReportedAgainAfterARestartAFinishedOneIsNot) {
  std::string first, second;
  {
    Events events;
    auto store = Open(events, "approve");
    store->Buy("coins", 1);
    store->Buy("hero", 1);
    store->AwaitIdle();
    ASSERT_EQ(events.changes.size(), 2u);
    first = events.changes[0].id;
    second = events.changes[1].id;
    // Finishes the second purchase and leaves the first open, so the next run should report the
    // first alone.
    store->FinishTransaction(second);
    // Lets the store deal with the finish before the scope closes it; the ledger in the test's
    // folder is what the next store reads.
    store->AwaitIdle();
  }
  Events events;
  auto store = Open(events, "approve");
  // Nothing has been bought in this run, so the single change comes from the ledger while the
  // store opens.
  ASSERT_EQ(events.changes.size(), 1u);
  EXPECT_EQ(events.changes[0].id, first);
  EXPECT_EQ(events.changes[0].state, TransactionState::Purchased);
  store->FinishTransaction(first);
  store->AwaitIdle();

  Events later;
  auto again = Open(later, "approve");
  EXPECT_TRUE(later.changes.empty()) << "finished purchases stay finished";
}

TEST_F(DesktopStoreTest, RestoreGivesOwnedNonConsumablesOnceEach) {
  Events events;
  // Three steps for four purchases: the last step repeats, so the fourth purchase is approved too
  // and "hero" has two approved transactions.
  auto store = Open(events, "approve,decline,approve");
  store->Buy("hero", 1);
  store->Buy("hero", 1);  // declined
  store->Buy("coins", 1);
  store->Buy("hero", 1);  // owned already; bought again
  store->RestorePurchases();
  store->AwaitIdle();
  EXPECT_EQ(events.restores, 1);
  EXPECT_EQ(events.restoreError, "");
  ASSERT_EQ(events.restored.size(), 1u) << "no consumables, no declined purchases, each product once";
  EXPECT_EQ(events.restored[0].productId, "hero");
  EXPECT_EQ(events.restored[0].state, TransactionState::Restored);
  // Of the two approved transactions for "hero", the restore names the first.
  EXPECT_EQ(events.restored[0].id, events.changes[0].id);
}

TEST_F(DesktopStoreTest, ThePlayerConfirmsOrCancelsInTheWindow) {
  Events events;
  auto store = Open(events, "");
  Confirm confirm;
  store->UseConfirmation(&confirm);
  ASSERT_TRUE(store->Buy("hero", 1));
  // Read straight after Buy, without waiting: the question is put before Buy returns.
  ASSERT_EQ(confirm.asked, std::vector<std::string>{"hero 3,99 \u20ac"});
  // A question still open does not count as work to wait for, otherwise this call would not
  // return.
  store->AwaitIdle();
  EXPECT_TRUE(events.changes.empty()) << "nothing happens before the answer";
  confirm.answer->Answer(false);
  // Uses the same answer object again, which must stay valid after the first reply. The refusal
  // stands.
  confirm.answer->Answer(true);  // a second answer is not taken
  store->AwaitIdle();
  ASSERT_EQ(events.changes.size(), 1u);
  EXPECT_EQ(events.changes[0].state, TransactionState::Failed);

  ASSERT_TRUE(store->Buy("coins", 1));
  // The second Buy has asked again and set the pointer anew, so this reply belongs to "coins".
  confirm.answer->Answer(true);
  store->AwaitIdle();
  ASSERT_EQ(events.changes.size(), 2u);
  EXPECT_EQ(events.changes[1].state, TransactionState::Purchased);
}

// A failed start is still reported to the listener as complete, with an error text and no
// products. Later calls are answered with failures instead of being left without a reply.
TEST_F(DesktopStoreTest, ALedgerThatCannotBeOpenedFailsTheInitialisationAndEveryBuy) {
  fs::create_directories(dir / "store.db");  // a folder where the file should be
  Events events;
  auto store = Open(events, "approve");
  EXPECT_NE(events.initError, "");
  EXPECT_TRUE(events.products.empty());
  store->Buy("coins", 1);
  store->RestorePurchases();
  store->AwaitIdle();
  // The purchase gets exactly one answer, although the script says "approve": the script does not
  // outweigh a ledger that cannot record it.
  ASSERT_EQ(events.changes.size(), 1u);
  EXPECT_EQ(events.changes[0].state, TransactionState::Failed) << "what the ledger did not take was not bought";
  EXPECT_NE(events.restoreError, "");
}

TEST_F(DesktopStoreTest, NoEventReachesAListenerThatUnsubscribed) {
  Events events;
  auto store = Open(events, "delay:50");
  store->Buy("coins", 1);
  // The purchase is still in its delay of 50 here. AwaitIdle then waits until it is over, so an
  // empty list means that the event was dropped and not merely late.
  store->Unsubscribe(events);
  store->AwaitIdle();
  EXPECT_TRUE(events.changes.empty());
}

}  // namespace
