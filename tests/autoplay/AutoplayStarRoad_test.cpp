// The bot takes what the star road offers between its plays: on the map it opens the road from the
// claim button, claims the offered stations one by one through their buttons, collects each, closes
// the road and goes on to its next level.
#include <gtest/gtest.h>

#include "FirstTwoLevels.h"
#include "content/Data.h"
#include "content/DataRecords.h"
#include "gameplay/GamePlayer.h"
#include "screens/GameUI.h"
#include "support/GameFixture.h"

namespace {

using Act = AutoplayScreens::Act;

TEST(AutoplayStarRoad, ClaimsEveryOfferedStationBetweenPlays) {
  auto game = zdtest::MakeGame();
  Data& d = *game->data;
  // Once the profile is loaded: the road shown on the map (the prize machine's first spin is done)
  // and 45 stars, three stations to claim.
  auto run = autoplaytest::PlayFirstTwoLevels(*game, [&] {
    game->gameState->tutorialSpinFinished = true;
    zdtest::SetStars(d, 45);
  });
  AutoplayBot& bot = *run;
  ASSERT_TRUE(bot.Done()) << "the bot did not finish its plan";
  EXPECT_EQ(bot.Problem(), "");
  ASSERT_EQ(bot.Records().size(), 2u);
  AutoplayScreens& screens = bot.Screens();
  EXPECT_EQ(screens.Count(Act::ClaimStation), 3);
  EXPECT_EQ(screens.Count(Act::CollectClaim), 3);
  EXPECT_GE(screens.Count(Act::OpenStarRoad), 1);
  for (int s = 0; s < 3; ++s) EXPECT_TRUE(d.starRoadRewards[static_cast<size_t>(s)]->collected) << s;
  EXPECT_FALSE(d.starRoadRewards[3]->collected);
  const Data::Character* whole = d.GetCharacter(60);
  EXPECT_TRUE(whole->headUnlocked && whole->bodyUnlocked && whole->legsUnlocked);
  EXPECT_TRUE(d.GetCharacter(48)->headUnlocked);
  EXPECT_FALSE(GameUI::IsOpen(GameUI::Current().UIStarRoad)) << "the road was closed to go on";
}

}  // namespace
