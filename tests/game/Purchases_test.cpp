// The purchase flow of the game state over every product: a new purchase, a restore, a purchase
// the store reports twice, a payment the player declines and a product the store does not sell.
// What each grants, what reaches the saved profile, what the purchase dialog shows, what
// analytics hears and what the store is told; the no-adverts confirmation over launches; and how
// product ids are matched.
#include <gtest/gtest.h>

#include <algorithm>

#include "GameStateSeamDoubles.h"
#include "content/Data.h"
#include "content/EncryptedPlayerPrefs.h"
#include "engine/core/Config.h"
#include "engine/prefs/SqlitePrefStore.h"
#include "game/PurchaseTable.h"
#include "support/GameFixture.h"

namespace {

using zdtest::MakeGame;
using zdtest::RunFrames;

// NotSold is set up before the purchase: Start leaves the product list out. The other four differ
// only in what the store reports afterwards.
enum class Way { NewPurchase, Restored, ReportedTwice, Declined, NotSold };
// No default here, so a compiler that warns about unhandled enumerators points at this switch when
// a Way is added. The "?" is reached only by a value outside the enum.
const char* Name(Way _c) {
  switch (_c) {
    case Way::NewPurchase:
      return "new purchase";
    case Way::Restored:
      return "restored";
    case Way::ReportedTwice:
      return "reported twice";
    case Way::Declined:
      return "declined";
    case Way::NotSold:
      return "not sold";
  }
  return "?";
}

// What a product gives, as the design's table says.
struct SoldProduct {
  std::string id;
  // Expected on a new purchase only; a restore must add neither.
  int coins = 0, energy = 0;
  // Expected on a new purchase and on a restore alike, as are pack and unlimited.
  std::vector<int> characters;
  bool pack = false, unlimited = false;
  std::string info;  ///< the confirmation's text; "": none
  float price = -1;  ///< reported to analytics; below 0: not reported
  // Compared only when the price is 0 or more.
  std::string family;
};

const std::string kEnergyText = "Energy was added to your balance.";
const std::string kCoinsText = "Coins were added to your balance.";
// Also the mark of a no-adverts product: the expectations compare info with this text to pick the
// products whose confirmation a restore shows too.
const std::string kNoAdsText = "Your game will be ads free forever.";

// Values go by position, so a new field in SoldProduct must keep this order. A row with empty info
// and price -1 grants nothing and is not reported, yet it still counts as a purchase and its
// transaction is still finished. The upper-case no-adverts row must behave exactly like the
// lower-case one.
const std::vector<SoldProduct> kSoldProducts = {
    {"jumbrel.iap.starterpack", 1000, 0, {19, 41}, true, false, "Starter Pack was purchased.", 7.99f, "starterpack"},
    {"jumbrel.iap.energy01", 0, 60, {}, false, false, kEnergyText, 0.99f, "energy"},
    {"jumbrel.iap.energy02", 0, 150, {}, false, false, kEnergyText, 4.99f, "energy"},
    {"jumbrel.iap.energy03", 0, 150, {}, false, false, kEnergyText, 0.99f, "energy"},
    {"jumbrel.iap.energy04", 0, 1000, {}, false, false, kEnergyText, 1.99f, "energy"},
    {"jumbrel.iap.energy05", 0, 0, {}, false, true, "", 7.99f, "energy"},
    {"jumbrel.iap.energy06", 0, 0, {}, false, false, "", -1, ""},
    {"jumbrel.iap.noads", 0, 0, {}, false, false, kNoAdsText, 1.99f, "noads"},
    {"JUMBREL.IAP.NOADS", 0, 0, {}, false, false, kNoAdsText, 1.99f, "noads"},
    {"jumbrel.iap.coins01", 300, 0, {}, false, false, kCoinsText, 1.99f, "coin"},
    {"jumbrel.iap.coins02", 1500, 0, {}, false, false, kCoinsText, 4.99f, "coin"},
    {"jumbrel.iap.coins03", 3000, 0, {}, false, false, kCoinsText, 9.99f, "coin"},
    {"jumbrel.iap.coins04", 15000, 0, {}, false, false, kCoinsText, 19.99f, "coin"},
    {"jumbrel.iap.coins10", 0, 0, {}, false, false, "", -1, ""},
    {"jumbrel.iap.dino", 0, 0, {74}, false, false, "Character was purchased.", 3.99f, "dino"},
    {"jumbrel.iap.bob", 0, 0, {75}, false, false, "Character was purchased.", 3.99f, "bob"},
    {"dralmoveth.iap.character07", 0, 0, {}, false, false, "", -1, ""},
};

// Receipt and signature are built from the id, so "T1" gives "receipt-T1" and "signature-T1", and
// the report can be traced to its transaction.
engine::StoreTransaction Txn(const std::string& _id, const std::string& _product, engine::TransactionState _state,
                             const std::string& _error = "") {
  engine::StoreTransaction t;
  t.id = _id;
  t.productId = _product;
  t.state = _state;
  t.error = _error;
  t.purchaseData = "receipt-" + _id;
  t.signature = "signature-" + _id;
  return t;
}

// Runs a real game on a temporary folder with the outside services replaced by recording doubles.
// Tests play the store by calling the game state's store callbacks, then compare memory, the saved
// file and the recordings.
class PurchasesTest : public ::testing::Test {
 protected:
  // The doubles go in after two frames, so they record nothing from the loading itself. Reporting
  // the product list then makes the game ask for one restore, which the test must answer by hand
  // if it wants an answer.
  void Start(bool _storeKnowsProducts = true) {
    game = MakeGame(dir->path());
    RunFrames(*game, 2);
    gametest::Replace(gs(), &GameStateSeams::store, store);
    gametest::Replace(gs(), &GameStateSeams::purchases, dialogs);
    gametest::Replace(gs(), &GameStateSeams::purchaseReport, report);
    gametest::Replace(gs(), &GameStateSeams::notifications, notifications);
    if (!_storeKnowsProducts) return;
    engine::StoreInitResult init;
    // Each product gets the same store price, 1.99, while the report is expected to carry the
    // table's own, 7.99 for the starter pack; a mix-up of the two would show.
    for (const SoldProduct& p : kSoldProducts) init.products.push_back({p.id, "EUR", 1.99, "1,99 \u20ac", "", ""});
    gs().OnInitializeStoreComplete(init, "");
  }
  GameState& gs() { return *game->gameState; }
  Data& data() { return *game->data; }
  // What a program started again on the folder would read, whatever this one does next.
  int Stored(const std::string& _key) {
    engine::SqlitePrefStore reopened(dir->path() + "/prefs.db");
    engine::Random random(3);
    EncryptedPlayerPrefs secure(reopened, EncryptedPlayerPrefs::Keys::FromConfig(engine::Config::Global()), random);
    // The fallback -1 tells a key that was never saved from a saved 0.
    return secure.GetInt(_key, -1);
  }
  std::string StoredText(const std::string& _key) {
    engine::SqlitePrefStore reopened(dir->path() + "/prefs.db");
    engine::Random random(3);
    EncryptedPlayerPrefs secure(reopened, EncryptedPlayerPrefs::Keys::FromConfig(engine::Config::Global()), random);
    return secure.GetString(_key, "");
  }
  // Reads the store without the encrypting layer, because the flag asked for here is kept under
  // its plain name.
  int StoredFlag(const std::string& _key) {
    engine::SqlitePrefStore reopened(dir->path() + "/prefs.db");
    return reopened.GetInt(_key, -1);
  }
  // The program started again on the folder: the store's restore at launch is answered with
  // the owned no-adverts purchase.
  void RestartOwningNoAds() {
    // The old game must go first: it closes the store on its way out, and clearing the doubles
    // afterwards wipes that too. Cleared dialogs let each launch count its confirmations from
    // zero.
    game.reset();
    store = {};
    dialogs = {};
    Start();
    gs().OnRestorePurchasesComplete({Txn("T1", "jumbrel.iap.noads", engine::TransactionState::Restored)}, "");
  }
  // A new player's folder.
  void NewFolder() {
    // The game leaves before its folder does. The old folder is released before the new one is
    // made because both have the same name; a plain assignment would construct the new one first
    // and destroy the old one after it.
    game.reset();
    dir.reset();
    dir = std::make_unique<zdtest::TempDir>(
        "purchases-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
  }
  // True only when all three parts are both unlocked and marked as just unlocked; an unknown
  // character gives false.
  bool WholeAndNew(int _character) {
    const Data::Character* c = data().GetCharacter(_character);
    return c && c->headUnlocked && c->bodyUnlocked && c->legsUnlocked && c->headJustUnlocked && c->bodyJustUnlocked &&
           c->legsJustUnlocked;
  }

  std::unique_ptr<zdtest::TempDir> dir = std::make_unique<zdtest::TempDir>(
      "purchases-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
  // The doubles outlive each game: tests clear them by assigning {} and hand the same objects to
  // the next one.
  gametest::FakeStore store;
  gametest::RecordingPurchaseScreens dialogs;
  gametest::RecordingPurchaseReport report;
  gametest::RecordingNotifications notifications;
  // After the doubles it is handed: the game goes first, and closes the store as it goes.
  std::unique_ptr<MainScene> game;
};

// Plays 17 products in 5 ways, 85 games in all, each on its own new folder so that no saved
// transaction or flag leaks into the next.
TEST_F(PurchasesTest, EveryProductInEveryWayAPurchaseCanGo) {
  using engine::TransactionState;
  const std::string connecting = "connecting|Please wait|no ok";
  const std::string failed = "purchase_failed|Purchase was cancelled.|ok";
  for (const SoldProduct& p : kSoldProducts) {
    for (Way c : {Way::NewPurchase, Way::Restored, Way::ReportedTwice, Way::Declined, Way::NotSold}) {
      SCOPED_TRACE(p.id + ", " + Name(c));
      // Comes before the doubles are cleared, since it destroys the previous game, which still
      // calls the store as it closes.
      NewFolder();
      store = {};
      dialogs = {};
      report = {};
      notifications = {};
      Start(c != Way::NotSold);
      EXPECT_EQ(store.restores, c == Way::NotSold ? 0 : 1) << "prices known, then a restore";
      // Taken after Start, so the checks measure changes and do not depend on a new player's
      // starting balance.
      const int coins = gs().coinsCount, energy = gs().energyCount, purchases = gs().iapsCount;
      // May be -1 when nothing was saved yet; the later check only asks that it stays the same.
      const int storedPurchases = Stored("iapsCount");
      const bool granted = c == Way::NewPurchase || c == Way::ReportedTwice;
      const bool restored = c == Way::Restored;

      switch (c) {
        case Way::NewPurchase:
        case Way::ReportedTwice:
          gs().PurchaseItem(p.id);
          gs().OnTransactionStateChange({Txn("T1", p.id, TransactionState::Purchased)});
          // The same id again, so it must be recognised as the same purchase.
          if (c == Way::ReportedTwice) gs().OnTransactionStateChange({Txn("T1", p.id, TransactionState::Purchased)});
          break;
        case Way::Restored:
          // No PurchaseItem comes before it, so no connecting dialog is expected.
          gs().OnRestorePurchasesComplete({Txn("T0", p.id, TransactionState::Restored)}, "");
          break;
        case Way::Declined:
          gs().PurchaseItem(p.id);
          gs().OnTransactionStateChange(
              {Txn("T1", p.id, TransactionState::Failed, "the player cancelled the payment")});
          break;
        case Way::NotSold:
          // No store callback follows: the failure dialog has to come from this call alone.
          gs().PurchaseItem(p.id);
          break;
      }

      // Granted.
      EXPECT_EQ(gs().coinsCount, coins + (granted ? p.coins : 0)) << "coins on a new purchase only, once";
      EXPECT_EQ(gs().energyCount, energy + (granted ? p.energy : 0));
      // Counts restores too, and products that grant nothing else.
      EXPECT_EQ(gs().iapsCount, purchases + (granted || restored ? 1 : 0));
      for (int id : p.characters) EXPECT_EQ(WholeAndNew(id), granted || restored) << "character " << id;
      EXPECT_EQ(gs().packPurchased, p.pack && (granted || restored));
      EXPECT_EQ(gs().unlimitedEnergy, p.unlimited && (granted || restored));
      EXPECT_EQ(notifications.cancelled.size(), p.pack && (granted || restored) ? 4u : 0u);

      // Saved, with the transaction, and only then finished at the store.
      if (granted) {
        EXPECT_EQ(Stored("coinsCount"), gs().coinsCount);
        EXPECT_EQ(Stored("iapsCount"), gs().iapsCount);
        // A single T1 even when reported twice: the repeat is not added to the list.
        EXPECT_EQ(StoredText("iapTransactions"), "T1");
        // The repeat grants nothing but is finished again, otherwise the store would go on
        // reporting it.
        EXPECT_EQ(store.finished, std::vector<std::string>(c == Way::ReportedTwice ? 2 : 1, "T1"));
      } else if (restored && p.info == kNoAdsText) {
        EXPECT_EQ(StoredFlag("noAdsInfoShown"), 1) << "its first confirmation is saved with the restore";
        EXPECT_TRUE(store.finished.empty());
      } else {
        EXPECT_EQ(Stored("iapsCount"), storedPurchases) << "a restore or a failure does not save";
        // A declined payment is finished as well, though nothing is saved for it. For the other
        // ways here the count is 0 and the list must be empty.
        EXPECT_EQ(store.finished, std::vector<std::string>(c == Way::Declined ? 1 : 0, "T1"));
      }

      // Shown.
      std::vector<std::string> shown;
      // Order matters, as the whole list is compared. For coins02 reported twice it is connecting,
      // hidden, confirmation, hidden: the repeat closes the wait but confirms nothing.
      if (c != Way::Restored) shown.push_back(connecting);
      if (granted) shown.push_back("hidden");
      const bool confirmation = !p.info.empty() && (granted || (restored && p.info == kNoAdsText));
      if (confirmation) shown.push_back("purchase_complete|" + p.info + "|ok");
      if (c == Way::ReportedTwice) shown.push_back("hidden");
      // The failure follows the connecting dialog directly, with no "hidden" between them.
      if (c == Way::Declined || c == Way::NotSold) shown.push_back(failed);
      EXPECT_EQ(dialogs.shown, shown);

      // Reported.
      if (granted && p.price >= 0) {
        // One report even when the store reports twice, so revenue is not counted double.
        ASSERT_EQ(report.sent.size(), 1u);
        EXPECT_FLOAT_EQ(report.sent[0].value, p.price);
        EXPECT_EQ(report.sent[0].productId, p.id);
        EXPECT_EQ(report.sent[0].productFamily, p.family);
        EXPECT_EQ(report.sent[0].localCurrency, "EUR");
        EXPECT_EQ(report.sent[0].localPrice, "1,99 ") << "without the characters outside ASCII";
        EXPECT_EQ(report.sent[0].receipt, "receipt-T1");
        EXPECT_EQ(report.sent[0].signedReceipt, "signature-T1");
      } else {
        EXPECT_TRUE(report.sent.empty());
      }
    }
  }
}

TEST_F(PurchasesTest, ADeferredPaymentClosesTheWaitAndGrantsNothing) {
  Start();
  const int coins = gs().coinsCount;
  gs().PurchaseItem("jumbrel.iap.coins01");
  gs().OnTransactionStateChange({Txn("T1", "jumbrel.iap.coins01", engine::TransactionState::Deferred)});
  EXPECT_EQ(gs().coinsCount, coins);
  // Neither a confirmation nor a failure follows, as the payment is still open.
  EXPECT_EQ(dialogs.shown, (std::vector<std::string>{"connecting|Please wait|no ok", "hidden"}));
  EXPECT_TRUE(store.finished.empty()) << "the store reports it again when it is paid";
}

TEST_F(PurchasesTest, AGrantedTransactionIsKnownAfterARestart) {
  Start();
  gs().PurchaseItem("jumbrel.iap.coins02");
  gs().OnTransactionStateChange({Txn("T7", "jumbrel.iap.coins02", engine::TransactionState::Purchased)});
  const int coins = gs().coinsCount;
  // The game must be gone before the store double is cleared and a second game opens the same
  // folder.
  game.reset();
  store = {};
  Start();
  EXPECT_EQ(gs().coinsCount, coins);
  // The store did not hear the first finish (the program stopped): it reports the purchase again.
  gs().OnTransactionStateChange({Txn("T7", "jumbrel.iap.coins02", engine::TransactionState::Purchased)});
  EXPECT_EQ(gs().coinsCount, coins) << "granted once";
  EXPECT_EQ(store.finished, std::vector<std::string>{"T7"}) << "and finished now";
  gs().OnTransactionStateChange({Txn("T8", "jumbrel.iap.coins02", engine::TransactionState::Purchased)});
  // Purchases are told apart by transaction id, not by product, so T8 adds another 1500.
  EXPECT_EQ(gs().coinsCount, coins + 1500) << "a new transaction of the same product is a new purchase";
  EXPECT_EQ(StoredText("iapTransactions"), "T7,T8");
}

// The no-adverts confirmation shows with the purchase, then not at every launch's restore; a
// restore the player asks for shows it again. A new install that restores it shows it once.
TEST_F(PurchasesTest, TheNoAdsConfirmationShowsOnceAcrossLaunchesAndOnARestoreThePlayerAsks) {
  const std::string confirmation = "purchase_complete|" + kNoAdsText + "|ok";
  auto confirmations = [&] { return std::count(dialogs.shown.begin(), dialogs.shown.end(), confirmation); };
  Start();
  gs().PurchaseItem("jumbrel.iap.noads");
  gs().OnTransactionStateChange({Txn("T1", "jumbrel.iap.noads", engine::TransactionState::Purchased)});
  EXPECT_EQ(confirmations(), 1) << "with the purchase";
  // Two launches, so the silence has to last beyond the first restart.
  for (int launch = 0; launch < 2; ++launch) {
    RestartOwningNoAds();
    EXPECT_EQ(confirmations(), 0) << "launch " << launch;
    EXPECT_GE(gs().iapsCount, 1) << "still granted: adverts stay off";
  }
  gs().RestorePurchases();
  // Start's product list caused the first one.
  EXPECT_EQ(store.restores, 2) << "the launch's restore, then the player's";
  gs().OnRestorePurchasesComplete({Txn("T1", "jumbrel.iap.noads", engine::TransactionState::Restored)}, "");
  EXPECT_EQ(confirmations(), 1) << "the player asked";
  // The player's request is used up by the first answer, so this one counts as unasked.
  gs().OnRestorePurchasesComplete({Txn("T1", "jumbrel.iap.noads", engine::TransactionState::Restored)}, "");
  EXPECT_EQ(confirmations(), 1) << "a later restore the player did not ask for";

  NewFolder();
  dialogs = {};
  store = {};
  Start();
  gs().OnRestorePurchasesComplete({Txn("T1", "jumbrel.iap.noads", engine::TransactionState::Restored)}, "");
  EXPECT_EQ(confirmations(), 1) << "a new install learns it owns no adverts";
  // Works only because the unasked restore above saved that the confirmation was shown.
  RestartOwningNoAds();
  EXPECT_EQ(confirmations(), 0) << "and a restart does not tell it again";
}

TEST(PurchaseTable, IdsMatchByPrefixIgnoringCaseFirstRowFirst) {
  struct Row {
    const char* sku;
    int coins, energy;
    bool unlimited;
    const char* family;
  };
  // The first matching row wins: "energy010" begins with "energy01" and gives 60. Where nothing
  // matches, the expected row has zero amounts and an empty family.
  const Row rows[] = {
      {"jumbrel.iap.coins01", 300, 0, false, "coin"},
      {"Jumbrel.IAP.Coins01", 300, 0, false, "coin"},
      {"jumbrel.iap.coins01.big", 300, 0, false, "coin"},  // longer ids match their prefix
      {"jumbrel.iap.coins0", 0, 0, false, ""},             // a shorter one does not
      {"jumbrel.iap.coins", 0, 0, false, ""},
      {"jumbrel.iap.energy05", 0, 0, true, "energy"},
      {"jumbrel.iap.energy055", 0, 0, true, "energy"},
      {"jumbrel.iap.energy010", 0, 60, false, "energy"},  // energy01 comes first
      {"jumbrel.iap.energy", 0, 0, false, ""},
      {"jumbrel.iap.starterpack2", 1000, 0, false, "starterpack"},
      {"jumbrel.iap.", 0, 0, false, ""},
      {"", 0, 0, false, ""},
      {"\xc3\xa9jumbrel.iap.coins01", 0, 0, false, ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.sku);
    const PurchaseRow& row = MatchPurchaseRow(r.sku);
    EXPECT_EQ(row.coins, r.coins);
    EXPECT_EQ(row.energy, r.energy);
    EXPECT_EQ(row.unlimitedEnergy, r.unlimited);
    // Compares the characters; EXPECT_EQ would compare the two pointers.
    EXPECT_STREQ(row.family, r.family);
  }
}

TEST(PurchaseTable, RemovesEveryRunOfCharactersOutsideAscii) {
  const std::pair<const char*, const char*> cases[] = {
      {"$1.99", "$1.99"},           {"1,99 \u20ac", "1,99 "},   {"\u00a5120", "120"},
      {"CHF\u00a04.99", "CHF4.99"}, {"\u20b9\u20b9 89", " 89"}, {"", ""},
  };
  // An ordinary space is ASCII and stays, as in " 89", while the no-break space in the CHF price
  // goes.
  for (const auto& [in, out] : cases) EXPECT_EQ(GameState::RemoveNonAsciiCharacters(in), out) << in;
}

}  // namespace
