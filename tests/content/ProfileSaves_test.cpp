// What a profile save writes to the file store, and what the player is told when saves stop.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "ProfileFixture.h"
#include "engine/core/Log.h"
#include "engine/prefs/MemoryPrefStore.h"
#include "engine/prefs/SqlitePrefStore.h"
#include "support/ScratchDir.h"

namespace {

// The first save of a filled profile gives the size of a full write, and the later saves are
// measured against it. SaveBase must therefore compare with what it last stored instead of
// rewriting every value.
TEST(ProfileSaves, ASaveWritesOnlyWhatChanged) {
  ScratchDir dir;
  engine::SqlitePrefStore store(dir.File("prefs.db"));
  ProfileRig rig(store);
  auto p = rig.NewProfile();
  p->LoadBase();
  FillProfile(*p, 9);
  ASSERT_TRUE(p->SaveBase());
  // Read before the next save, because the counter describes the latest save alone.
  const uint64_t whole = store.lastSaveWalBytes();

  ASSERT_TRUE(p->SaveBase());
  EXPECT_EQ(store.lastSaveWalBytes(), 0u) << "an unchanged profile wrote to the store";

  p->coinsCount += 5;
  ASSERT_TRUE(p->SaveBase());
  EXPECT_GT(store.lastSaveWalBytes(), 0u);
  // Two bounds: relative to the full save, and a fixed 8192 bytes that holds however large the
  // full save was.
  EXPECT_LT(store.lastSaveWalBytes(), whole / 2) << "one changed balance rewrote much of the store";
  EXPECT_LE(store.lastSaveWalBytes(), 8u * 1024u);
}

TEST(ProfileSaves, AFailingStoreIsToldOnceAndItsChangesWaitForTheNextSave) {
  ScratchDir dir;
  const std::string file = dir.File("prefs.db");
  {
    // The inner scope closes this store before the raw connection adds its triggers and a second
    // store opens the file.
    engine::SqlitePrefStore store(file);
    ASSERT_TRUE(SaveFilledProfile(store, 4));
  }
  // Every write now fails with an error that is not damage.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  // A save may update a row or insert one, so both are refused. Triggers live in the database's
  // schema, so they also act on the connection the store opens next.
  ASSERT_EQ(sqlite3_exec(db, "CREATE TRIGGER refuse BEFORE UPDATE ON prefs BEGIN SELECT RAISE(ABORT, 'refused'); END;"
                         "CREATE TRIGGER refuseNew BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'refused'); END;",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);

  engine::LogCapture capture;
  engine::SqlitePrefStore store(file);
  ProfileRig rig(store);
  auto p = rig.NewProfile();
  p->LoadBase();
  EXPECT_EQ(p->saveTrouble(), SaveTrouble::None);
  const int coins = p->coinsCount;
  p->coinsCount = coins + 10;
  EXPECT_FALSE(p->SaveBase());
  // A different value from the first refused save: the reload at the end expects coins + 20, so
  // the latest value must be the one that waits.
  p->coinsCount = coins + 20;
  EXPECT_FALSE(p->SaveBase());
  EXPECT_EQ(p->saveTrouble(), SaveTrouble::SaveFailed);
  EXPECT_EQ(capture.Count("progress is not being saved"), 1u);

  ASSERT_EQ(sqlite3_exec(db, "DROP TRIGGER refuse; DROP TRIGGER refuseNew;", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  // Nothing is changed since the refusal, so this save has to write what the failed ones left
  // pending.
  EXPECT_TRUE(p->SaveBase());
  EXPECT_EQ(p->saveTrouble(), SaveTrouble::None);
  EXPECT_EQ(capture.Count("progress is being saved again"), 1u);

  engine::SqlitePrefStore reopened(file);
  ProfileRig rig2(reopened);
  auto q = rig2.NewProfile();
  q->LoadBase();
  EXPECT_EQ(q->coinsCount, coins + 20);
}

TEST(ProfileSaves, WrongKeysAreToldAtLoadAndNoSaveClaimsSuccess) {
  engine::MemoryPrefStore store;
  ASSERT_TRUE(SaveFilledProfile(store, 6));
  // A copy, so later writes to the store cannot alter what is compared below.
  const auto stored = store.values();
  engine::Random random(2);
  auto wrong = TestProfileKeys();
  wrong.privateKey = "another";
  EncryptedPlayerPrefs secure(store, wrong, random);
  PlayerProfile p;
  ProfileServices services;
  services.store = &store;
  services.secure = &secure;
  services.random = &random;
  p.SetProfileServices(services);
  p.LoadBase();
  EXPECT_EQ(p.saveTrouble(), SaveTrouble::WrongKeys);
  EXPECT_FALSE(p.SaveBase());
  // The check entries made with the right keys must survive the refused save; at() throws if one
  // was removed, which also fails the test.
  for (const auto& [key, value] : stored) {
    if (!key.ends_with("_encryption_check")) continue;
    EXPECT_EQ(store.values().at(key), value) << key;
  }
}

}  // namespace
