// The human model plays the real game headless, through the screens and the finger, as
// `zandrift --headless --autoplay --player human` does: a new player's tutorial level with many
// seeds (so many reaction times), and the first levels of location 1.
// ZD_TRACE=1 prints each run's records.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "autoplay/AutoplayBot.h"
#include "autoplay/AutoplayPlan.h"
#include "content/Data.h"
#include "support/GameFixture.h"

namespace {

std::vector<AutoplayRecord> PlayAsHuman(uint64_t seed, int levels) {
  auto game = zdtest::MakeGame("", seed);
  AutoplayBot::Options o;
  o.player = AutoplayPlayer::Human;
  o.seed = seed;
  // The first levels of location 1 in map order (a new player is put into the tutorial first).
  for (const AutoplayTarget& t : BuildAutoplayPlan(*game->data, 1, 0))
    if (static_cast<int>(o.uids.size()) < levels) o.uids.push_back(t.uid);
  AutoplayBot bot(*game, o);
  for (long frames = 0; frames < 60L * 60 * 3 && !bot.Done(); ++frames) PlayAutoplayFrame(*game, bot);
  EXPECT_TRUE(bot.Done()) << "seed " << seed << ": the human did not finish its plan";
  EXPECT_EQ(bot.Problem(), "");
  if (std::getenv("ZD_TRACE"))
    for (const auto& r : bot.Records()) std::printf("seed %llu: %s\n", static_cast<unsigned long long>(seed), ToText(r).c_str());
  return bot.Records();
}

struct Tally {
  int runs = 0, allLanded = 0;
  std::vector<int> landed;  ///< per level of the plan
  std::vector<std::string> uids;
  std::string report;
};

Tally PlayRuns(int runs, int levels) {
  Tally t;
  t.landed.assign(static_cast<size_t>(levels), 0);
  t.uids.assign(static_cast<size_t>(levels), "");
  for (int run = 0; run < runs; ++run) {
    const uint64_t seed = 100 + static_cast<uint64_t>(run);
    const auto records = PlayAsHuman(seed, levels);
    EXPECT_EQ(static_cast<int>(records.size()), levels) << "seed " << seed;
    ++t.runs;
    bool all = static_cast<int>(records.size()) == levels;
    for (size_t i = 0; i < records.size() && i < t.landed.size(); ++i) {
      EXPECT_EQ(records[i].player, AutoplayPlayer::Human);
      t.uids[i] = records[i].uid;
      t.landed[i] += records[i].landed ? 1 : 0;
      all = all && records[i].landed;
      if (!records[i].landed) t.report += "seed " + std::to_string(seed) + ": " + ToText(records[i]) + "\n";
    }
    t.allLanded += all ? 1 : 0;
  }
  for (size_t i = 0; i < t.uids.size(); ++i)
    t.report += t.uids[i] + " landed " + std::to_string(t.landed[i]) + " of " + std::to_string(t.runs) + "\n";
  return t;
}

TEST(AutoplayHumanPlays, TheTutorialLevelLandsForMostReactionTimes) {
  const Tally t = PlayRuns(20, 1);
  EXPECT_GE(t.landed[0], 18) << t.report;
}

TEST(AutoplayHumanPlays, TheFirstThreeLevelsOfLocationOneLandInHalfTheRuns) {
  const Tally t = PlayRuns(20, 3);
  EXPECT_GE(2 * t.allLanded, t.runs) << t.report;
  if (std::getenv("ZD_TRACE")) std::printf("%s", t.report.c_str());
}

}  // namespace
