// Behaviour every preference store shares, run against the memory store and the file store.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>

#include "support/ScratchDir.h"
#include "engine/prefs/MemoryPrefStore.h"
#include "engine/prefs/SqlitePrefStore.h"

namespace {

// Pairs a readable name with a factory, so one set of tests can run on each store. The factory
// receives the scratch directory for stores that need a file.
struct StoreKind {
  const char* name;
  std::function<std::unique_ptr<engine::PrefStore>(const ScratchDir&)> make;
};
// GoogleTest calls this to print the parameter; without it, failures would show raw bytes.
void PrintTo(const StoreKind& p, std::ostream* os) { *os << p.name; }

class PrefStoreTest : public ::testing::TestWithParam<StoreKind> {
 protected:
  void SetUp() override { store = GetParam().make(dir); }
  // Declared before the store, so it is destroyed after it and outlives a store that keeps a file
  // there.
  ScratchDir dir;
  std::unique_ptr<engine::PrefStore> store;
};

TEST_P(PrefStoreTest, AbsentKeysGiveTheDefault) {
  EXPECT_FALSE(store->HasKey("a"));
  EXPECT_EQ(store->GetInt("a"), 0);
  EXPECT_EQ(store->GetInt("a", 7), 7);
  EXPECT_EQ(store->GetFloat("a", 2.5f), 2.5f);
  EXPECT_EQ(store->GetString("a"), "");
  EXPECT_EQ(store->GetString("a", "x"), "x");
}

TEST_P(PrefStoreTest, AValueOfAnotherKindReadsAsTheDefault) {
  // The text looks like a number, but reading it as one must not convert it.
  store->SetString("k", "12");
  EXPECT_TRUE(store->HasKey("k"));
  EXPECT_EQ(store->GetInt("k", -1), -1);
  EXPECT_EQ(store->GetFloat("k", -1.0f), -1.0f);
  store->SetInt("k", 12);  // a later write of another kind replaces the value
  EXPECT_EQ(store->GetInt("k", -1), 12);
  EXPECT_EQ(store->GetString("k", "none"), "none");
}

TEST_P(PrefStoreTest, DeleteKeyAndDeleteAll) {
  store->SetInt("a", 1);
  store->SetInt("b", 2);
  store->DeleteKey("a");
  // Deleting a key that was never set must do nothing and leave "b" alone.
  store->DeleteKey("never");
  EXPECT_FALSE(store->HasKey("a"));
  EXPECT_EQ(store->GetInt("b"), 2);
  store->DeleteAll();
  EXPECT_FALSE(store->HasKey("b"));
  EXPECT_TRUE(store->Save());
}

// The last argument turns each name into the test's suffix, as in DeleteKeyAndDeleteAll/Sqlite, so
// names must be unique and hold only characters GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(
    Stores, PrefStoreTest,
    ::testing::Values(
        StoreKind{"Memory", [](const ScratchDir&) { return std::make_unique<engine::MemoryPrefStore>(); }},
        StoreKind{"Sqlite",
                  [](const ScratchDir& d) { return std::make_unique<engine::SqlitePrefStore>(d.File("prefs.db")); }}),
    [](const ::testing::TestParamInfo<StoreKind>& p) { return p.param.name; });

}  // namespace
