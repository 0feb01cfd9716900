// Content progress written to the preference store and read back by the next start.
#include <gtest/gtest.h>

#include "PersistenceFixture.h"
#include "content/Data.h"
#include "engine/prefs/MemoryPrefStore.h"
#include "engine/prefs/SqlitePrefStore.h"
#include "support/GameFixture.h"

namespace {

using persistence_test::ContentWorld;
using persistence_test::PlayRandomProgress;
using persistence_test::ProgressLines;

TEST(PersistenceRoundTrip, EveryKeyComesBackThroughAMemoryStore) {
  for (uint64_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    // A new store for each seed, so nothing saved in an earlier round can hide a missing key.
    engine::MemoryPrefStore store;
    std::vector<std::string> saved;
    {
      // Constructing the world loads the still empty store, and Save() needs a load to have
      // happened. The world is gone at the end of this block, so what the second one knows of it
      // comes from the store.
      ContentWorld before(&store);
      PlayRandomProgress(*before.data, seed);
      before.data->Save();
      saved = ProgressLines(*before.data);
    }
    ContentWorld after(&store);
    EXPECT_EQ(ProgressLines(*after.data), saved);
  }
}

TEST(PersistenceRoundTrip, EveryKeyComesBackThroughAStoreFile) {
  zdtest::TempDir dir("persist-roundtrip");
  const std::string file = dir.path() + "/prefs.db";
  std::vector<std::string> saved;
  {
    // Declared before the world so that it outlives it. Both end with the block, so the reopened
    // store has to read the file.
    engine::SqlitePrefStore store(file);
    ASSERT_TRUE(store.IsOpen());
    ContentWorld before(&store);
    PlayRandomProgress(*before.data, 11);
    EXPECT_TRUE(before.data->SaveAndFlush());
    saved = ProgressLines(*before.data);
  }
  engine::SqlitePrefStore reopened(file);
  ContentWorld after(&reopened);
  EXPECT_EQ(ProgressLines(*after.data), saved);
}

TEST(PersistenceRoundTrip, KeysAndValuesHaveTheStoredFormat) {
  engine::MemoryPrefStore store;
  ContentWorld w(&store);
  Data& d = *w.data;
  d.characters[5]->headUnlocked = true;  // id 2
  d.selectedHeadIndex = 1;               // id 7
  d.selectedBodyIndex = 1;
  d.selectedLegsIndex = 2;  // id 74
  d.selectedLocationId = 1;
  Data::Level& first = w.Level(0, 0);
  first.highscore = 1250;
  first.highbones = 17;
  first.highfrontflips = 2;
  first.highbackflips = 1;
  first.challenges[1]->completed = true;
  w.Level(0, 2).isNew = true;
  d.starRoadRewards[0]->collected = true;
  d.starRoadRewards[2]->collected = true;
  d.Save();

  EXPECT_EQ(store.GetString("ch0info"), "0,1,1,1");
  // The key holds the position and the value holds the id: the character at position 5 is written
  // as id 2, then head, body and legs.
  EXPECT_EQ(store.GetString("ch5info"), "2,1,0,0");
  EXPECT_EQ(store.GetString("ch75info"), "73,0,0,0");
  EXPECT_FALSE(store.HasKey("ch76info"));
  EXPECT_EQ(store.GetString("schinfo"), "7, 7, 74");
  EXPECT_EQ(store.GetInt("lo0id"), 1);
  EXPECT_EQ(store.GetInt("lo0unlocked"), 1);
  EXPECT_EQ(store.GetInt("lo1id"), 2);
  EXPECT_EQ(store.GetInt("lo1unlocked"), 0);
  EXPECT_EQ(store.GetInt("lo2id"), 100);
  // The fields are uid, unlocked, new, score, bones, front flips and back flips, then a pair of id
  // and completed for each goal: 1,0 then 2,1 then 3,0.
  EXPECT_EQ(store.GetString("lo0le0linfo"), "1-001,1,0,1250,17,2,1,1,0,2,1,3,0");
  EXPECT_EQ(store.GetString("lo0le2linfo"), "1-003,0,1,0,0,0,0,") << "no goals: seven fields and a trailing comma";
  EXPECT_EQ(store.GetString("lo2le0linfo"), "100a-1-001,0,0,0,0,0,0,1,0");
  EXPECT_FALSE(store.HasKey("lo0le4linfo"));
  // Three characters and 38 zeros make 41, one for each station.
  EXPECT_EQ(store.GetString("srrinfo"), "101" + std::string(38, '0'));
  // The selected location is checksummed: the plain value and its check.
  EXPECT_EQ(store.GetInt("selectedLocationId"), 1);
  EXPECT_TRUE(store.HasKey("selectedLocationId_encryption_check"));
  // The fallback of -5 cannot be taken for the stored 1, so this shows that the check matched the
  // value.
  EXPECT_EQ(w.secure->GetInt("selectedLocationId", -5), 1);
}

TEST(PersistenceRoundTrip, SavingWritesWithoutFlushingAndTheStandalonePathFlushes) {
  engine::MemoryPrefStore store;
  ContentWorld w(&store);
  w.data->Save();
  EXPECT_TRUE(store.HasKey("ch0info"));
  EXPECT_EQ(store.saveCount(), 0) << "the profile's save flushes once for both";
  EXPECT_TRUE(w.data->SaveAndFlush());
  EXPECT_EQ(store.saveCount(), 1);
}

// Saving before loading would write the bare table values over progress already in the store, so
// Save() does nothing until LoadData() has run.
TEST(PersistenceRoundTrip, NothingIsWrittenBeforeTheFirstLoad) {
  engine::MemoryPrefStore store;
  ContentWorld w(&store, /*load=*/false);
  EXPECT_FALSE(w.data->IsLoaded());
  w.data->Save();
  EXPECT_FALSE(w.data->SaveAndFlush());
  EXPECT_TRUE(store.values().empty());
  EXPECT_EQ(store.saveCount(), 0);
  w.data->LoadData();
  EXPECT_TRUE(w.data->IsLoaded());
  w.data->Save();
  EXPECT_FALSE(store.values().empty());
}

TEST(PersistenceRoundTrip, AnEmptyStoreLeavesTheTables) {
  std::vector<std::string> tables;
  {
    // A world with neither store nor load shows the tables as built, the state to compare against.
    ContentWorld unloaded(nullptr, /*load=*/false);
    tables = ProgressLines(*unloaded.data);
  }
  engine::MemoryPrefStore store;
  ContentWorld w(&store);
  EXPECT_TRUE(w.data->IsLoaded());
  EXPECT_EQ(w.data->selectedLocationId, 0);
  EXPECT_EQ(ProgressLines(*w.data), tables);
  EXPECT_TRUE(store.values().empty()) << "loading writes nothing";
}

TEST(PersistenceRoundTrip, WithoutAStoreLoadKeepsTheTablesAndSaveWritesNothing) {
  // Loading counts as done even without a store, so here it is the absent store and not the loaded
  // flag that makes SaveAndFlush() fail.
  ContentWorld w(nullptr);
  EXPECT_TRUE(w.data->IsLoaded());
  w.data->Save();
  EXPECT_FALSE(w.data->SaveAndFlush());
}

TEST(PersistenceRoundTrip, ProgressFollowsLocationsAndLevelsWhenTheyMove) {
  engine::MemoryPrefStore store;
  {
    ContentWorld before(&store);
    before.Level(1, 1).highscore = 777;  // 2-002
    before.data->locations[1]->unlocked = true;
    before.data->Save();
  }
  // The next version lists location 2 first and has its two levels the other way round.
  ContentWorld after(&store, /*load=*/false);
  // The swaps come after the build and before the load. The score was saved under lo1le1linfo, as
  // the second level of its location, and that place now belongs to 2-001. Matching by position
  // would hand 777 to 2-001; matching by uid gives it to 2-002.
  std::swap(after.data->locations.items[0], after.data->locations.items[1]);
  auto& levels = after.data->locations[0]->levels;
  std::swap(levels[0], levels[1]);
  after.data->LoadData();
  EXPECT_TRUE(after.data->GetLocation(2)->unlocked);
  EXPECT_EQ(after.data->GetLevel("2-002")->highscore, 777);
  EXPECT_EQ(after.data->GetLevel("2-001")->highscore, 0);
}

}  // namespace
