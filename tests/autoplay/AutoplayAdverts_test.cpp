// The bot watches adverts where a player would: out of energy (its free refill used), the video
// for energy, and then plays on.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "autoplay/AutoplayBot.h"
#include "desktop/SimulatedAdNetwork.h"
#include "engine/time/Time.h"
#include "game/GameAdverts.h"
#include "game/GameState.h"
#include "screens/UIMainMenu.h"
#include "support/GameFixture.h"

namespace {

using Act = AutoplayScreens::Act;

// A network on the game's clock that fills every request.
SimulatedAdNetwork::Options AlwaysFills() {
  SimulatedAdNetwork::Options o;
  o.driven = true;
  o.fillRate = 1.0;
  return o;
}

// The bot's frames, the network paced to the game before each, until the bot is done (two
// minutes of game time at most).
void PlayUntilDone(SimulatedAdNetwork& _network, MainScene& _game, AutoplayBot& _bot) {
  for (int i = 0; i < 60 * 120 && !_bot.Done(); ++i) {
    _network.AdvanceTo(_game.scene().time().unscaledTime);
    PlayAutoplayFrame(_game, _bot);
  }
}

// A returning player, past the first tutorials and with no daily gift due, saved in `_dir`
// with `_adjust` applied to the profile.
template <typename Adjust>
void SaveReturningPlayer(const std::string& _dir, Adjust&& _adjust) {
  auto first = zdtest::MakeGame(_dir);
  zdtest::RunFrames(*first, 2);
  GameState& gs = *first->gameState;
  gs.firstRun = false;
  gs.tutorialFinished = gs.tutorialBackflipFinished = true;
  gs.dailyGiftTime = DateTime::UtcNow(gs.profileServices().clock).AddHours(20);  // no gift due
  _adjust(gs);
  ASSERT_TRUE(gs.SaveBase());
}

// The bot plays level 1-002 on `_game` until it is done, the network paced to the game.
std::unique_ptr<AutoplayBot> PlaySecondLevel(SimulatedAdNetwork& _network, MainScene& _game) {
  AutoplayBot::Options o;
  o.uids = {"1-002"};
  auto bot = std::make_unique<AutoplayBot>(_game, o);
  PlayUntilDone(_network, _game, *bot);
  return bot;
}

TEST(AutoplayAdverts, OutOfEnergyTheBotWatchesTheEnergyVideoAndPlaysOn) {
  zdtest::TempDir dir("autoplay-adverts");
  // Of the group that plays with energy, with none left and the refill used.
  SaveReturningPlayer(dir.path(), [](GameState& gs) {
    gs.playerTrial = "soft_launch_economy_tweak";
    gs.playerGroup = "Control";
    gs.energyCount = 0;
    gs.wasFreeRefill = true;
    gs.energyTime = DateTime::Now(gs.profileServices().clock);
  });
  SimulatedAdNetwork network(AlwaysFills());
  auto game = zdtest::MakeGame(dir.path(), 7, &network);
  auto played = PlaySecondLevel(network, *game);
  AutoplayBot& bot = *played;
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

// Short of coins at the prize machine, the bot takes the day's free spins: the spin button's
// not-enough-coins dialog, its free-spin advert, and the reward's Spin, which spins for nothing.
TEST(AutoplayAdverts, ShortOfCoinsTheBotSpinsTheFreeSpinsOfAnAdvert) {
  zdtest::TempDir dir("autoplay-free-spins");
  SaveReturningPlayer(dir.path(), [](GameState& gs) {
    gs.tutorialSpinFinished = true;
    gs.coinsCount = 0;
  });
  SimulatedAdNetwork network(AlwaysFills());
  auto game = zdtest::MakeGame(dir.path(), 7, &network);
  auto played = PlaySecondLevel(network, *game);
  AutoplayBot& bot = *played;
  ASSERT_TRUE(bot.Done()) << bot.Problem();
  EXPECT_EQ(bot.Problem(), "");
  GameState& gs = *game->gameState;
  AutoplayScreens& screens = bot.Screens();
  EXPECT_EQ(screens.Count(Act::OpenPrizeMachine), 1);
  EXPECT_EQ(screens.Count(Act::FreeSpin), AutoplayScreens::kSpinsPerVisit) << "a visit's spins, each for an advert";
  EXPECT_EQ(screens.FreeSpins(), AutoplayScreens::kSpinsPerVisit);
  EXPECT_EQ(screens.Count(Act::ClaimPrize), AutoplayScreens::kSpinsPerVisit);
  EXPECT_EQ(gs.freeSpinCount, AutoplayScreens::kSpinsPerVisit);
  EXPECT_EQ(gs.freeSpinsWaiting, 0);
  EXPECT_EQ(gs.spinCount, 0) << "free spins do not move the schedule";
  const AutoplaySummary s = bot.Summary(0, 0);
  EXPECT_EQ(s.spinsFree, AutoplayScreens::kSpinsPerVisit);
  EXPECT_EQ(s.spinsBodyPart + s.spinsEnergy + s.spinsCoins, AutoplayScreens::kSpinsPerVisit);
  EXPECT_EQ(s.rewardsGranted, AutoplayScreens::kSpinsPerVisit);
}

// A pirate run whose first three jumps come down on the head: the run is lost, the bot watches
// the game-over screen's save-life advert, and the run goes on from the lost jump with one life.
TEST(AutoplayAdverts, APirateRunLostToCrashesGoesOnAfterTheSaveLifeAdvert) {
  SimulatedAdNetwork network(AlwaysFills());
  auto game = zdtest::MakeGame("", 7, &network);
  zdtest::RunFrames(*game, 2);
  GameState& gs = *game->gameState;
  gs.tutorialSpinFinished = true;  // the map shows the pirate world
  AutoplayBot::Options o;
  o.location = UIMainMenu::kPirateLocationId;
  o.pirateCrashes = 3;
  AutoplayBot bot(*game, o);
  std::vector<int> livesAtRecords;
  bot.onRecord = [&](const AutoplayRecord&) { livesAtRecords.push_back(gs.play.results.lives); };
  int livesAfterAdvert = -1;
  for (int i = 0; i < 60 * 240 && !bot.Done(); ++i) {
    network.AdvanceTo(game->scene().time().unscaledTime);
    const int granted = game->adverts().counts().rewardsGranted;
    PlayAutoplayFrame(*game, bot);
    if (granted == 0 && game->adverts().counts().rewardsGranted == 1) livesAfterAdvert = gs.play.results.lives;
  }
  ASSERT_TRUE(bot.Done()) << bot.Problem();
  EXPECT_EQ(bot.Problem(), "");
  EXPECT_EQ(bot.Screens().Count(Act::WatchAd), 1);
  EXPECT_EQ(game->adverts().counts().rewardsGranted, 1);
  EXPECT_EQ(livesAfterAdvert, 1) << "the advert gives the life back";
  std::vector<AutoplayRecord> runs;  // a new player's tutorial level comes first
  for (const AutoplayRecord& r : bot.Records())
    if (r.pirateRunLength > 0) runs.push_back(r);
  ASSERT_EQ(runs.size(), 2u) << "the lost run, then the run that went on";
  const AutoplayRecord& lost = runs[0];
  const AutoplayRecord& after = runs[1];
  EXPECT_FALSE(lost.landed);
  EXPECT_EQ(lost.lives, 0);
  EXPECT_EQ(lost.pirateLevels, 0) << "lost on its first level";
  EXPECT_GT(after.pirateLevels, lost.pirateLevels) << "the run went on past the level it was lost on";
}

}  // namespace
