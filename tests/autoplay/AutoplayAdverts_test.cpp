// The bot watches adverts where a player would: out of energy (its free refill used), the video
// for energy, and then plays on.
#include <gtest/gtest.h>

#include "autoplay/AutoplayBot.h"
#include "desktop/SimulatedAdNetwork.h"
#include "engine/time/Time.h"
#include "game/GameAdverts.h"
#include "game/GameState.h"
#include "support/GameFixture.h"

namespace {

using Act = AutoplayScreens::Act;

TEST(AutoplayAdverts, OutOfEnergyTheBotWatchesTheEnergyVideoAndPlaysOn) {
  zdtest::TempDir dir("autoplay-adverts");
  {
    // A returning player of the group that plays with energy, with none left and the refill used.
    auto first = zdtest::MakeGame(dir.path());
    zdtest::RunFrames(*first, 2);
    GameState& gs = *first->gameState;
    gs.firstRun = false;
    gs.tutorialFinished = gs.tutorialBackflipFinished = true;
    gs.playerTrial = "soft_launch_economy_tweak";
    gs.playerGroup = "Control";
    gs.energyCount = 0;
    gs.wasFreeRefill = true;
    gs.energyTime = DateTime::Now(gs.profileServices().clock);
    gs.dailyGiftTime = DateTime::UtcNow(gs.profileServices().clock).AddHours(20);  // no gift due
    ASSERT_TRUE(gs.SaveBase());
  }
  SimulatedAdNetwork::Options no;
  no.driven = true;
  no.fillRate = 1.0;
  SimulatedAdNetwork network(no);
  auto game = zdtest::MakeGame(dir.path(), 7, &network);
  AutoplayBot::Options o;
  o.uids = {"1-002"};
  AutoplayBot bot(*game, o);
  for (int i = 0; i < 60 * 120 && !bot.Done(); ++i) {
    network.AdvanceTo(game->scene().time().unscaledTime);
    PlayAutoplayFrame(*game, bot);
  }
  ASSERT_TRUE(bot.Done()) << bot.Problem();
  EXPECT_EQ(bot.Problem(), "");
  ASSERT_TRUE(game->gameState->useEnergy);
  EXPECT_EQ(bot.Screens().Count(Act::WatchAd), 1);
  const AutoplaySummary s = bot.Summary(0, 0);
  EXPECT_EQ(s.rewardedAsked, 1);
  EXPECT_EQ(s.rewardedShown, 1);
  EXPECT_EQ(s.rewardsGranted, 1);
  EXPECT_EQ(s.interstitialsShown, 0) << "this group has no ad breaks";
  EXPECT_EQ(bot.Records().size(), 1u) << "the play after the video";
  EXPECT_EQ(game->adverts().panel(), GameAdverts::Panel::None) << "the reward's panel closed";
}

}  // namespace
