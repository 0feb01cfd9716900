// The bot's default run (the whole map, then a pirate run and a race; seed 1, the default
// retries) earns every star of every map level: a level change that puts a challenge out of
// reach of the bot's plays fails here, naming the challenge.
// Slow (the whole run takes about 10 CPU-seconds in dev, far more under the checkers): labelled
// so, and left out of the sanitizer runs.
#include <gtest/gtest.h>

#include <string>

#include "autoplay/AutoplayBot.h"
#include "autoplay/AutoplayPlan.h"
#include "content/Data.h"
#include "support/GameFixture.h"

namespace {

TEST(EveryStar, TheDefaultRunEarnsEveryStarOfEveryMapLevel) {
  auto game = zdtest::MakeGame("", 1);
  AutoplayBot bot(*game, AutoplayBot::Options{});
  long frames = 0;
  for (; frames < 60L * 60 * 60 && !bot.Done(); ++frames) PlayAutoplayFrame(*game, bot);
  ASSERT_TRUE(bot.Done()) << "the run did not finish in an hour of game time";
  EXPECT_EQ(bot.Problem(), "");

  // Every challenge of every map level counts, whether or not the run reached the level.
  int available = 0;
  for (const AutoplayTarget& t : BuildAutoplayPlan(*game->data, 0, 0))
    if (!IsPirateRun(t) && !IsRace(t))
      if (const Data::Level* level = game->data->GetLevel(t.uid)) available += static_cast<int>(level->challenges.size());
  const AutoplaySummary s = bot.Summary(frames, 0);
  std::string missed;
  for (const std::string& m : s.missed) missed += " " + m;
  EXPECT_GT(available, 0);
  EXPECT_EQ(s.starsAvailable, available) << "the run left map levels out";
  EXPECT_EQ(s.starsEarned, s.starsAvailable) << "no play earned:" << missed;
}

}  // namespace
