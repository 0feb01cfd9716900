// The bot takes the daily gift as a player does: on the map, through the gift button while the
// button shows the gift is due, then the gift dialog's button; and then goes on to its level.
#include <gtest/gtest.h>

#include "autoplay/AutoplayBot.h"
#include "game/GameState.h"
#include "screens/GameUI.h"
#include "support/GameFixture.h"

namespace {

using Act = AutoplayScreens::Act;

TEST(AutoplayGift, TheBotClaimsADueGiftThroughTheMapsButtonOnceAndPlaysOn) {
  zdtest::TempDir dir("autoplay-gift");
  {
    // A returning player past the back-flip tutorial (the gift button shows from then on).
    auto first = zdtest::MakeGame(dir.path());
    zdtest::RunFrames(*first, 2);
    GameState& gs = *first->gameState;
    gs.firstRun = false;
    gs.tutorialFinished = gs.tutorialBackflipFinished = true;
    gs.coinsCount = 0;
    gs.dailyGiftTime = DateTime::UtcNow(gs.profileServices().clock);
    ASSERT_TRUE(gs.SaveBase());
  }
  auto game = zdtest::MakeGame(dir.path());
  AutoplayBot::Options o;
  o.uids = {"1-002"};
  AutoplayBot bot(*game, o);
  for (int i = 0; i < 60 * 90 && !bot.Done(); ++i) PlayAutoplayFrame(*game, bot);
  ASSERT_TRUE(bot.Done()) << bot.Problem();
  EXPECT_EQ(bot.Problem(), "");
  EXPECT_EQ(bot.Screens().Count(Act::DailyGift), 1) << "one gift a day";
  EXPECT_GE(bot.Screens().Count(Act::Dialog), 1) << "the gift dialog answered";
  EXPECT_FALSE(GameUI::IsOpen(GameUI::Instance()->UIDailyFreeGift));
  const GameState& gs = *game->gameState;
  const AutoplaySummary s = bot.Summary(0, 0);
  EXPECT_EQ(s.dailyGifts, 1);
  EXPECT_EQ(s.coins, gs.coinsCount);
  EXPECT_GE(gs.coinsCount, 50) << "the gift's coins, and the play's";
  EXPECT_GT(gs.dailyGiftTime.SecondsSince(DateTime::UtcNow(gs.profileServices().clock)), 23 * 3600.0);
  EXPECT_EQ(bot.Records().size(), 1u);
}

}  // namespace
