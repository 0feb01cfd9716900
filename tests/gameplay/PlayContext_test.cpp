#include "gameplay/PlayContext.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A pirate run holds as many levels as the play has slots: a shorter story leaves the rest empty
// (-1), a longer one is cut; the run starts at its first slot.
TEST(PlayContext, APirateRunFillsTheSlotsFromTheFirst) {
  PlayContext play;
  const int slots = play.PirateRunLength();
  ASSERT_EQ(slots, static_cast<int>(play.currentPirateLevelIndexes.size()));
  const std::vector<int> stories[] = {{7, 8, 9}, {1, 2, 3, 4, 5}, {4, 5, 6, 7, 8, 9, 10}, {}};
  for (const std::vector<int>& story : stories) {
    play.currentPirateLevelIndex = 3;
    play.StartPirateRun(story);
    EXPECT_EQ(play.currentPirateLevelIndex, 0);
    for (int i = 0; i < slots; ++i) {
      const int expected = i < static_cast<int>(story.size()) ? story[static_cast<size_t>(i)] : -1;
      EXPECT_EQ(play.currentPirateLevelIndexes[static_cast<size_t>(i)], expected)
          << "slot " << i << " of a story of " << story.size();
    }
  }
}

}  // namespace
