// The bot spins the prize machine between its plays through the map's button and the machine's
// own: a new player's first spin is the tutorial's (its claim sets the flag that opens the star
// road and the pirate world, and goes back to the map); a player with coins spins as often as a
// visit allows, claims each prize and leaves by the back button.
#include <gtest/gtest.h>

#include "FirstTwoLevels.h"
#include "content/Data.h"
#include "content/DataRecords.h"
#include "gameplay/GamePlayer.h"
#include "screens/GameUI.h"
#include "support/GameFixture.h"

namespace {

using Act = AutoplayScreens::Act;

struct Case {
  const char* name;
  bool spinTutorialDone;  ///< at the start
  int coins;              ///< given once the profile is loaded
  int wantSpins;
  int wantLeaves;  ///< by the back button (the tutorial's claim leaves by itself)
};

TEST(AutoplayPrizeMachine, SpinsBetweenPlaysThroughTheButtons) {
  const Case cases[] = {
      {"a new player: the tutorial's spin", false, 0, 1, 0},
      {"a player with coins: the visit's two spins, then back", true, 1000, 2, 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    auto game = zdtest::MakeGame();
    auto run = autoplaytest::PlayFirstTwoLevels(*game, [&] {
      game->gameState->tutorialSpinFinished = k.spinTutorialDone;
      game->gameState->coinsCount = k.coins;
    });
    AutoplayBot& bot = *run;
    ASSERT_TRUE(bot.Done()) << "the bot did not finish its plan";
    EXPECT_EQ(bot.Problem(), "");
    EXPECT_EQ(bot.Records().size(), 2u);
    AutoplayScreens& screens = bot.Screens();
    EXPECT_EQ(screens.Count(Act::OpenPrizeMachine), 1);
    EXPECT_EQ(screens.Count(Act::Spin), k.wantSpins);
    EXPECT_EQ(screens.Count(Act::ClaimPrize), k.wantSpins);
    EXPECT_EQ(screens.Count(Act::LeavePrizeMachine), k.wantLeaves);
    EXPECT_EQ(screens.Spins(prizeType::BodyPart) + screens.Spins(prizeType::Energy) + screens.Spins(prizeType::Coins),
              k.wantSpins);
    EXPECT_EQ(game->gameState->spinCount, k.wantSpins);
    EXPECT_TRUE(game->gameState->tutorialSpinFinished);
    const AutoplaySummary s = bot.Summary(1, 1.0);
    EXPECT_EQ(s.spinsBodyPart + s.spinsEnergy + s.spinsCoins, k.wantSpins);
  }
}

}  // namespace
