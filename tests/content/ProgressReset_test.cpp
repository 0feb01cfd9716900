// Resetting progress: after LockAll (and the account deletion built on it) the game is in the
// state of a fresh install, in memory and after the next start.
#include <gtest/gtest.h>

#include "PersistenceFixture.h"
#include "content/Data.h"
#include "engine/prefs/MemoryPrefStore.h"

namespace {

using persistence_test::ContentWorld;
using persistence_test::PlayRandomProgress;
using persistence_test::ProgressLines;

// The reference for the comparisons: progress as read from a world over an empty store. The lines
// are returned by value, so they outlive that world and its store.
std::vector<std::string> FreshInstall() {
  engine::MemoryPrefStore empty;
  ContentWorld fresh(&empty);
  return ProgressLines(*fresh.data);
}

TEST(ProgressReset, LockAllLeavesTheStateOfAFreshInstall) {
  engine::MemoryPrefStore store;
  ContentWorld w(&store);
  Data& d = *w.data;
  PlayRandomProgress(d, 5);
  d.GetCharacter(12)->bodyJustUnlocked = true;
  // Selections are moved off their starting values so that the reset has something to undo; the
  // level index must come back as -1.
  d.selectedLevelIndex = 2;
  d.selectedJumpIndex = 1;

  d.LockAll();

  EXPECT_TRUE(d.GetCharacter(12)->bodyJustUnlocked) << "a just-unlocked mark is left as it is";
  // Cleared by hand because LockAll keeps it, so that the comparison with a fresh install does not
  // depend on this mark.
  d.GetCharacter(12)->bodyJustUnlocked = false;
  EXPECT_EQ(ProgressLines(d), FreshInstall());
  EXPECT_EQ(w.listener.profileLocks, 1);
  for (const auto& c : d.characters) {
    // Characters 0 and 7 must have at least one part unlocked and each other character none, since
    // the three flags are joined with "or".
    const bool owned = c->id == 0 || c->id == 7;
    EXPECT_EQ(c->headUnlocked || c->bodyUnlocked || c->legsUnlocked, owned) << c->id;
  }
  EXPECT_TRUE(d.GetLocation(1)->unlocked);
  EXPECT_FALSE(d.GetLocation(2)->unlocked);
  EXPECT_TRUE(d.GetLocation(100)->unlocked) << "the table opens the pirate world, as a fresh install has it";
  for (const auto& loc : d.locations.items)
    for (const auto& level : loc->levels) {
      // Exactly one level may be open after the reset, the one with uid 1-001, even though
      // location 100 is open as well.
      EXPECT_EQ(level->unlocked, level->uid == "1-001") << level->uid;
      EXPECT_EQ(level->highscore + level->highbones + level->highfrontflips + level->highbackflips, 0)
          << "no best value survives: " << level->uid;
      EXPECT_EQ(level->GetCompletedChallengesCount(), 0) << level->uid;
    }
  EXPECT_EQ(d.selectedLevelIndex, -1);
  EXPECT_EQ(d.GetUnlockedStarsCount(), 0);
}

// With a null store there is nothing to write to or read from, so the reset has to work on the
// objects in memory, and the listener must still hear of the profile lock once.
TEST(ProgressReset, LockAllWithoutAStoreStillResetsContentAndTheProfile) {
  ContentWorld w(nullptr);
  PlayRandomProgress(*w.data, 8);
  w.data->LockAll();
  EXPECT_EQ(ProgressLines(*w.data), FreshInstall());
  EXPECT_EQ(w.listener.profileLocks, 1);
}

// Account deletion: the store is emptied, LockAll, the profile saved (content first), then the
// content progress loaded again; and the game started again later.
TEST(ProgressReset, AccountDeletionGivesAFreshInstallNowAndAfterARestart) {
  engine::MemoryPrefStore store;
  {
    ContentWorld w(&store);
    PlayRandomProgress(*w.data, 6);
    w.data->Save();
    // The order matters: the store is emptied while the old progress is still in memory, LockAll
    // clears that memory, and the save then writes the cleared state. Saving before LockAll would
    // put the old progress back.
    store.DeleteAll();
    w.data->LockAll();
    w.data->Save();
    w.data->LoadData();
    EXPECT_EQ(ProgressLines(*w.data), FreshInstall()) << "best values are not saved back";
  }
  // This world shares nothing with the first but the store, so it shows what the last save left
  // there.
  ContentWorld restarted(&store);
  EXPECT_EQ(ProgressLines(*restarted.data), FreshInstall());
}

TEST(ProgressReset, ResetAllRebuildsTheCharacterTable) {
  engine::MemoryPrefStore store;
  ContentWorld w(&store);
  Data& d = *w.data;
  // Taken before the flags are changed, as the state ResetAll has to bring back.
  const std::vector<std::string> fresh = ProgressLines(d);
  for (const auto& c : d.characters) c->headUnlocked = c->legsJustUnlocked = true;
  d.charactersLoaded = true;
  d.selectedBodyIndex = 3;

  d.ResetAll();

  ASSERT_EQ(d.characters.size(), 76u);
  std::vector<std::string> after = ProgressLines(d);
  // Compares the first 76 lines, one for each index of the character table; lines after those are
  // not compared here.
  for (size_t i = 0; i < d.characters.size(); ++i) EXPECT_EQ(after[i], fresh[i]);
  EXPECT_FALSE(d.charactersLoaded) << "the new records' models are requested again";
  // Index 3 is the selectedBodyIndex set above, which ResetAll uses to choose the body whose model
  // it fills in.
  EXPECT_FALSE(d.characters[3]->bodyMesh.empty()) << "the worn body's model is in place";
}

TEST(ProgressReset, UnlockAllOpensEveryLocationAndNoLevel) {
  ContentWorld w(nullptr);
  w.data->UnlockAll();
  for (const auto& loc : w.data->locations.items) EXPECT_TRUE(loc->unlocked) << loc->id;
  // Opening a location does not open its levels: 2-001 stays locked although its location passed
  // the check above.
  EXPECT_FALSE(w.data->GetLevel("2-001")->unlocked);
}

}  // namespace
