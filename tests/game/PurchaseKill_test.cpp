// The game program buys a coin pack and a character from the desktop store and is killed
// (SIGKILL, no quit path) at random moments, again and again on one data folder: between the
// store's record of a purchase, the game's saved grant and the store's finish. After a last,
// clean run every purchase the store recorded is granted exactly once: the coins are 300 for
// each coin purchase, every purchase's transaction is in the saved profile, and the store has
// finished them all.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <set>
#include <thread>

#include "content/EncryptedPlayerPrefs.h"
#include "engine/core/Config.h"
#include "engine/prefs/SqlitePrefStore.h"
#include "support/GameProcess.h"
#include "support/ScratchDir.h"

namespace {

struct Ledger {
  int coinPurchases = 0;
  int unfinished = 0;
  std::set<std::string> purchased;  ///< transaction ids
};

Ledger ReadLedger(const std::string& _file) {
  Ledger l;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(_file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return l;
  }
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT id, product, finished FROM transactions WHERE state = 'purchased'", -1, &stmt,
                         nullptr) == SQLITE_OK) {
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      l.purchased.insert(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
      if (std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1))) == "jumbrel.iap.coins01")
        ++l.coinPurchases;
      if (sqlite3_column_int(stmt, 2) == 0) ++l.unfinished;
    }
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return l;
}

GameLaunch Launch(const std::string& _dataDir, int _frames, bool _buy) {
  GameLaunch launch;
  launch.args = {"--headless", "--frames", std::to_string(_frames), "--data-dir", _dataDir,
                 "--seed",     "1",        "--log-level",           "warn"};
  if (_buy) launch.args.push_back("--purchases");
  launch.env = {{"ZANDRIFT_STORE_SCRIPT", "approve"}};
  return launch;
}

TEST(PurchaseKill, EveryPurchaseIsGrantedExactlyOnceWhereverTheGameIsKilled) {
  const std::string program = GameProgram();
  if (program.empty()) GTEST_SKIP() << "this build has no game program";
  ScratchDir dir;
  const std::string data = dir.File("data");

  // When, in a run on this machine, the store records its first purchase, and how long the whole
  // run takes: half the kills fall anywhere in the run, half close around the purchases.
  const auto began = std::chrono::steady_clock::now();
  const auto since = [&began] {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - began).count();
  };
  long firstPurchase = -1;
  GameRun whole;
  {
    GameProcess calibration(program, Launch(data, 240, true));
    while (firstPurchase < 0 && since() < 20'000'000) {
      if (!ReadLedger(data + "/store.db").purchased.empty()) firstPurchase = since();
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    whole = calibration.Wait();
  }
  ASSERT_EQ(whole.exitCode, 0) << whole.all();
  ASSERT_GE(firstPurchase, 0) << "the run bought nothing: " << whole.all();
  const long span = since();

  std::mt19937 random(20270103);
  std::uniform_int_distribution<long> anywhere(0, span);
  std::uniform_int_distribution<long> nearPurchase(std::max(0L, firstPurchase - 15'000), firstPurchase + 25'000);
  int killedBetween = 0;  // kills that left a recorded purchase unfinished
  for (int i = 0; i < 50; ++i) {
    GameProcess child(program, Launch(data, 240, true));
    std::this_thread::sleep_for(std::chrono::microseconds(i % 2 ? anywhere(random) : nearPurchase(random)));
    child.Signal(SIGKILL);
    child.Wait();
    if (ReadLedger(data + "/store.db").unfinished > 0) ++killedBetween;
  }
  GameRun last = RunGame(Launch(data, 240, false));
  ASSERT_EQ(last.exitCode, 0) << last.all();

  const Ledger ledger = ReadLedger(data + "/store.db");
  engine::SqlitePrefStore prefs(data + "/prefs.db");
  engine::Random keyRandom;
  EncryptedPlayerPrefs secure(prefs,
                              EncryptedPlayerPrefs::Keys::FromConfig(
                                  engine::Config::Load(std::string(ZD_SOURCE_DIR) + "/config/default.json", "")),
                              keyRandom);
  std::set<std::string> granted;
  const std::string ids = secure.GetString("iapTransactions", "");
  for (size_t start = 0; start < ids.size();) {
    size_t comma = ids.find(',', start);
    if (comma == std::string::npos) comma = ids.size();
    EXPECT_TRUE(granted.insert(ids.substr(start, comma - start)).second) << "granted twice: " << ids;
    start = comma + 1;
  }
  RecordProperty("purchases", static_cast<int>(ledger.purchased.size()));
  RecordProperty("killedBetweenRecordAndFinish", killedBetween);
  EXPECT_GE(ledger.coinPurchases, 1);
  EXPECT_EQ(secure.GetInt("coinsCount", -1), 300 * ledger.coinPurchases);
  EXPECT_EQ(granted, ledger.purchased);
  EXPECT_EQ(ledger.unfinished, 0);
}

}  // namespace
