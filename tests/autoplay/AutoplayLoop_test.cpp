// A new player's whole loop, played by the autoplay bot through the screens with real pointer
// input: the tutorial level, its game-over screen, the way home to the world map, the next
// level's pop-up and play, then a level far up the map (the map dragged to it, the level opened
// for the bot); then the game starts again on the same folder and the stars and unlocks are there.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "content/Data.h"
#include "content/DataRecords.h"
#include "autoplay/AutoplayBot.h"
#include "autoplay/AutoplayPlan.h"
#include "gameplay/GamePlayer.h"
#include "screens/GameUI.h"
#include "screens/UIMainMenu.h"
#include "screens/UIScroll.h"
#include "support/GameFixture.h"

namespace {

using Act = AutoplayScreens::Act;

std::string TestDirName(const std::string& name) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  return name + "-" + info->name();
}

// What the profile holds of a level: unlocked, and its completed challenges.
std::map<std::string, std::pair<bool, int>> Progress(const Data& d) {
  std::map<std::string, std::pair<bool, int>> out;
  for (int p = 0; p < d.locations.Length(); ++p)
    for (const auto& l : d.locations[p]->levels) out[l->uid] = {l->unlocked, l->GetCompletedChallengesCount()};
  return out;
}

// Runs frames as the headless autoplay does: input frame, the bot's input, the game's frame.
// Notes each change of screen state.
void PlayAsHeadless(MainScene& game, AutoplayBot& bot, int maxFrames, std::vector<gameState>& states) {
  for (int i = 0; i < maxFrames && !bot.Done(); ++i) {
    PlayAutoplayFrame(game, bot);
    if (states.empty() || states.back() != GameState::currentGameState) states.push_back(GameState::currentGameState);
  }
}

TEST(AutoplayLoop, NewPlayerPlaysTheTutorialGoesHomeAndOnAndKeepsItAllAfterARestart) {
  zdtest::TempDir dir(TestDirName("autoplay-loop"));
  std::map<std::string, std::pair<bool, int>> before;
  std::string tutorial, next, far;
  {
    auto game = zdtest::MakeGame(dir.path());
    Data& d = *game->data;
    tutorial = d.tutorialLevelId1;
    ASSERT_FALSE(tutorial.empty());
    const Data::Level* after = NextLevelAfter(d, tutorial);
    ASSERT_NE(after, nullptr);
    next = after->uid;
    // The first level of the third shown location: behind two star gates for a new player.
    std::vector<const Data::Location*> shown;
    for (int p = 0; p < d.locations.Length(); ++p)
      if (d.locations[p]->showOnMap && !d.locations[p]->isPirateWorld) shown.push_back(d.locations[p]);
    ASSERT_GE(shown.size(), 3u);
    far = shown[2]->levels.front()->uid;
    ASSERT_FALSE(d.GetLevel(far)->unlocked) << "a new player has it locked";

    AutoplayBot::Options o;
    o.uids = {tutorial, next, far};
    o.retries = 0;  // one play a level: the way through the screens
    AutoplayBot bot(*game, o);
    std::vector<gameState> states;
    PlayAsHeadless(*game, bot, 60 * 150, states);

    ASSERT_TRUE(bot.Done()) << "the bot did not finish its plan";
    EXPECT_EQ(bot.Problem(), "");
    ASSERT_EQ(bot.Records().size(), 3u);
    EXPECT_EQ(bot.Records()[0].uid, tutorial) << "the game puts a new player into the tutorial";
    EXPECT_EQ(bot.Records()[1].uid, next);
    EXPECT_EQ(bot.Records()[2].uid, far);
    EXPECT_TRUE(bot.Records()[0].landed) << "the tutorial ends in a landing (a crash starts it again)";

    // The screens in the order a player sees them.
    const std::vector<gameState> expected = {gameState::Game,     gameState::GameOver, gameState::MainMenu,
                                             gameState::Game,     gameState::GameOver, gameState::MainMenu,
                                             gameState::Game,     gameState::GameOver};
    auto it = states.begin();
    for (gameState s : expected) {
      it = std::find(it, states.end(), s);
      ASSERT_NE(it, states.end()) << "never reached " << ToString(s) << " in order";
      ++it;
    }
    AutoplayScreens& screens = bot.Screens();
    EXPECT_GE(screens.Count(Act::TutorialContinue), 1) << "the tutorial's introduction was answered";
    EXPECT_EQ(screens.Count(Act::Next) + screens.Count(Act::Home), 2) << "each game-over screen left once";
    EXPECT_EQ(screens.Count(Act::Play), 2) << "two plays started from the level pop-up";
    EXPECT_GE(screens.Count(Act::OpenLevel), 2);
    EXPECT_GE(screens.Count(Act::Scroll), 1) << "the far level is dragged into view";
    EXPECT_EQ(screens.Count(Act::Restart), 0);
    EXPECT_EQ(screens.Count(Act::LeavePlay), 0);
    EXPECT_TRUE(d.GetLevel(far)->unlocked) << "opened for the bot, with its location";
    EXPECT_GT(d.GetLevel(tutorial)->GetCompletedChallengesCount(), 0) << "the tutorial's landing earns stars";
    before = Progress(d);
  }
  // The program again, on the same folder.
  auto game = zdtest::MakeGame(dir.path());
  EXPECT_EQ(Progress(*game->data), before) << "stars and unlocks are kept";
  EXPECT_FALSE(game->gameState->firstRun);
  zdtest::RunFrames(*game, 100);
  EXPECT_TRUE(game->gameState->startGameFinished);
  EXPECT_EQ(GameState::currentGameState, gameState::MainMenu) << "a returning player starts on the map";
  EXPECT_EQ(game->gameState->levelsPlayed, 0);
}

TEST(AutoplayLoop, PlanWalksTheMapInOrderThenARunAndARaceAndSpreadsAFewPlays) {
  auto game = zdtest::MakeGame();
  const Data& d = *game->data;
  auto all = BuildAutoplayPlan(d, 0, 0);
  ASSERT_GE(all.size(), 3u);
  // Last, a pirate run (its levels the game's draw) and a race.
  const AutoplayTarget race = all.back();
  all.pop_back();
  const AutoplayTarget run = all.back();
  all.pop_back();
  EXPECT_TRUE(IsPirateRun(run));
  EXPECT_TRUE(run.uid.empty());
  ASSERT_TRUE(IsRace(race));
  ASSERT_NE(d.GetLevel(race.uid), nullptr);
  EXPECT_EQ(d.GetLevel(race.uid)->type, levelType::Multiplayer);
  EXPECT_EQ(all.front().uid, d.tutorialLevelId1);
  for (const auto& t : all) {
    const Data::Level* l = d.GetLevel(t.uid);
    ASSERT_NE(l, nullptr);
    EXPECT_NE(l->type, levelType::Multiplayer);
    EXPECT_FALSE(l->isPirateLevel);
    EXPECT_FALSE(IsPirateRun(t) || IsRace(t));
  }
  const auto second = BuildAutoplayPlan(d, all.back().location, 0);
  ASSERT_FALSE(second.empty());
  for (const auto& t : second) EXPECT_EQ(t.location, all.back().location);
  const auto spread = BuildAutoplayPlan(d, 0, 3);
  ASSERT_EQ(spread.size(), 3u) << "a few plays are the map's";
  EXPECT_NE(spread[0].location, spread[2].location) << "a few plays reach over the map";
  for (const auto& [location, kind] : {std::pair{UIMainMenu::kPirateLocationId, "run"}, {UIMainMenu::kMultiplayerLocationId, "race"}}) {
    const auto only = BuildAutoplayPlan(d, location, 0);
    ASSERT_EQ(only.size(), 1u) << kind;
    EXPECT_EQ(only[0].location, location) << kind;
  }
}

TEST(AutoplayLoop, NextLevelOpensOnTheMapOnlyThroughItsGoalAndItsLocationsGate) {
  auto game = zdtest::MakeGame();
  Data& d = *game->data;
  Data::Level* first = d.GetLevel(d.tutorialLevelId1);
  Data::Level* second = NextLevelAfter(d, first->uid);
  ASSERT_NE(second, nullptr);
  ASSERT_FALSE(second->unlocked);
  EXPECT_FALSE(OpensOnNextMapVisit(d, *first, *second)) << "the land-on-target goal is not met";
  for (auto& c : first->challenges)
    if (c->type == challengeType::LandOnTarget) c->completed = true;
  EXPECT_TRUE(OpensOnNextMapVisit(d, *first, *second));

  // The last level of the first location: the next one waits behind a star gate.
  const Data::Location* loc = d.locations[0];
  Data::Level* last = loc->levels.back().get();
  Data::Level* beyond = NextLevelAfter(d, last->uid);
  ASSERT_NE(beyond, nullptr);
  ASSERT_GT(loc->starGateCount, 0);
  for (auto& c : last->challenges)
    if (c->type == challengeType::LandOnTarget) c->completed = true;
  EXPECT_FALSE(OpensOnNextMapVisit(d, *last, *beyond)) << "too few stars for the gate";
  EXPECT_TRUE(OpenForAutoplay(d, beyond->uid));
  EXPECT_TRUE(beyond->unlocked);
  EXPECT_TRUE(d.GetLocation(beyond->location_id)->unlocked);
  EXPECT_FALSE(OpenForAutoplay(d, beyond->uid)) << "open already";
}

// The last level of the map has no next one: its game-over screen offers only Restart. A player
// who wants another level restarts and goes home through the play's pause dialog.
TEST(AutoplayLoop, OnlyRestartOfferedLeadsHomeThroughThePauseDialog) {
  zdtest::TempDir dir(TestDirName("autoplay-loop"));
  auto game = zdtest::MakeGame(dir.path());
  Data& d = *game->data;
  const Data::Location* lastShown = nullptr;
  for (int p = 0; p < d.locations.Length(); ++p)
    if (d.locations[p]->showOnMap && !d.locations[p]->isPirateWorld) lastShown = d.locations[p];
  ASSERT_NE(lastShown, nullptr);
  const std::string last = lastShown->levels.back()->uid;
  ASSERT_EQ(NextLevelAfter(d, last), nullptr);
  const std::string next = NextLevelAfter(d, d.tutorialLevelId1)->uid;
  AutoplayBot::Options o;
  o.uids = {d.tutorialLevelId1, last, next};
  o.retries = 0;  // one play a level: the way through the screens
  AutoplayBot bot(*game, o);
  std::vector<gameState> states;
  PlayAsHeadless(*game, bot, 60 * 200, states);
  ASSERT_TRUE(bot.Done());
  EXPECT_EQ(bot.Problem(), "");
  ASSERT_EQ(bot.Records().size(), 3u) << "the restarted play is left, not recorded";
  EXPECT_EQ(bot.Records()[1].uid, last);
  EXPECT_EQ(bot.Records()[2].uid, next);
  AutoplayScreens& screens = bot.Screens();
  EXPECT_EQ(screens.Count(Act::Restart), 1);
  EXPECT_EQ(screens.Count(Act::Pause), 1);
  EXPECT_EQ(screens.Count(Act::LeavePlay), 1);
  EXPECT_GE(screens.Count(Act::Scroll), 2) << "up the whole map and back";
}

// A play that has not ended in time is recorded as a crash and left through the pause dialog.
TEST(AutoplayLoop, APlayThatDoesNotEndIsLeftThroughThePauseDialog) {
  zdtest::TempDir dir(TestDirName("autoplay-loop"));
  auto game = zdtest::MakeGame(dir.path());
  Data& d = *game->data;
  const std::string next = NextLevelAfter(d, d.tutorialLevelId1)->uid;
  AutoplayBot::Options o;
  o.uids = {d.tutorialLevelId1, next};
  o.maxPlaySeconds = 1.5f;  // too short for any play
  o.retries = 0;
  AutoplayBot bot(*game, o);
  std::vector<gameState> states;
  PlayAsHeadless(*game, bot, 60 * 60, states);
  ASSERT_TRUE(bot.Done());
  EXPECT_EQ(bot.Problem(), "");
  ASSERT_EQ(bot.Records().size(), 2u);
  for (const auto& r : bot.Records()) EXPECT_FALSE(r.landed) << r.uid;
  EXPECT_EQ(bot.Records()[1].uid, next) << "opened for the bot, reached from the map";
  EXPECT_EQ(bot.Screens().Count(Act::LeavePlay), 1) << "the first play was left; the last one ends the run";
  EXPECT_NE(std::find(states.begin(), states.end(), gameState::MainMenu), states.end());
  EXPECT_EQ(std::find(states.begin(), states.end(), gameState::GameOver), states.end()) << "no play came to its end";
}

}  // namespace
