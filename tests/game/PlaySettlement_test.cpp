// The end of a play as the game settles it: the level's records, the coin and bone balances, the
// pirate-run and level counters, the match report, then the advert break or the game-over screen,
// decided on the profile's clock (here a fake one) and the scene's unscaled time.
#include "game/PlaySettlement.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "content/Data.h"
#include "engine/scene/Scene.h"
#include "game/GameState.h"
#include "content/ContentDoubles.h"
#include "support/SettlementDoubles.h"

namespace {

using Clock = std::chrono::system_clock;
// A fixed instant, so the time rules give the same result on any day the test runs.
const Clock::time_point kNow{std::chrono::seconds(1773500966)};
constexpr int kLocationId = 7;
constexpr int kLevels = 20;

using zdtest::CountingAdverts;
using content_test::StandInLevelObjects;
using zdtest::CountingGameOvers;
using zdtest::RecordingMatchReport;

// Runs PlaySettlement against real Data and GameState objects, with doubles for the match report,
// the adverts and the game-over watcher. Tests set the state, call OnPlayOver and read what
// changed.
class PlaySettlementTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Data wakes and builds the shipped tables with the stand-in level objects; the test then puts
    // its own location in their place.
    engine::GameObject* dataObject = scene.CreateObject("Data");
    dataObject->SetActive(false);
    data = dataObject->AddComponent<Data>();
    data->UseLevelObjects(levelObjects);
    dataObject->SetActive(true);
    // The settlement reads the profile and the scene's clock only: the game state need not wake.
    engine::GameObject* holder = scene.CreateObject("GameState");
    holder->SetActive(false);
    gs = holder->AddComponent<GameState>();
    // Takes the present services and swaps the clock alone, leaving the others as they were.
    ProfileServices services = gs->profileServices();
    // Captures the fixture and reads now at the time of the call, so the clock follows any change
    // to that member.
    services.clock = [this] { return now; };
    gs->SetProfileServices(services);
    // One location of twenty levels: the level's number is its place in it.
    auto loc = std::make_shared<Data::Location>(kLocationId, "Harbour", "", true, 0.0f);
    // Levels are added in order from 1 to 20, which puts number n at index n - 1; SelectLevel and
    // the expected levelId rely on it.
    for (int i = 1; i <= kLevels; ++i)
      loc->AddLevel(std::make_shared<Data::Level>("7-" + std::to_string(i), "Level", true, levelType::SingleJump,
                                                  kLocationId, 0, 0, cameraStyle::Default, false));
    data->locations.Clear();
    data->locations.Add(loc);
    data->selectedLocationId = kLocationId;
    data->selectedLevelIndex = 0;
    settlement = std::make_unique<PlaySettlement>(*gs, *data, report);
    settlement->UseAdverts(adverts);
    settlement->Watch(gameOvers);
  }

  // Turns a level number into its index, so 3 selects index 2. It also sets the pirate mark each
  // time, because cases share levels and a mark left from an earlier case would change the result.
  Data::Level& SelectLevel(int number, bool pirate) {
    data->selectedLevelIndex = number - 1;
    Data::Level& level = *data->GetCurrentLevel();
    level.isPirateLevel = pirate;
    return level;
  }

  // Declared before the scene so that it is destroyed after it: Data, which was given these
  // objects, lives in the scene.
  StandInLevelObjects levelObjects;
  engine::Scene scene;
  Data* data = nullptr;
  GameState* gs = nullptr;
  Clock::time_point now = kNow;
  RecordingMatchReport report;
  CountingAdverts adverts;
  CountingGameOvers gameOvers;
  // Declared last and so destroyed first, while the report, adverts, watcher, Data and GameState
  // it was handed still exist.
  std::unique_ptr<PlaySettlement> settlement;
};

TEST_F(PlaySettlementTest, TheOutcomeGoesIntoTheRecordsBalancesCountersAndTheMatchReport) {
  struct Case {
    const char* name;
    int levelNumber;
    bool pirate;
    float score;
    int bones, frontFlips;
    bool pirateRunCompleted;
    int highscoreBefore;
    // What the settlement adds or keeps.
    int coinsAdded, bonesAdded, pirateWorldsAdded, highscore, highfrontflips;
    bool level5, level10, level20, landedOnTarget;
  };
  // Coins are whole hundreds of the score and records whole points, both rounded down: 1250.7
  // gives 12 coins and a record of 1250, and 99.9 gives no coin but a record of 99. A score counts
  // as on target from one whole point, so 0.9 does not.
  const Case cases[] = {
      {"a story level: a coin a hundred points, the bones to the balance", 3, false, 1250.7f, 40, 2, false, 0,
       12, 40, 0, 1250, 2, false, false, false, true},
      {"the best score stays the record", 3, false, 1500, 0, 0, false, 2000, 15, 0, 0, 2000, 0, false, false, false, true},
      {"no whole point: no coin and not on target", 4, false, 0.9f, 10, 0, false, 0, 0, 10, 0, 0, 0, false, false, false,
       false},
      {"level 5 is counted", 5, false, 99.9f, 0, 1, false, 0, 0, 0, 0, 99, 1, true, false, false, true},
      {"level 10 is counted", 10, false, 300, 0, 0, false, 0, 3, 0, 0, 300, 0, false, true, false, true},
      {"level 20 is counted", 20, false, 300, 0, 0, false, 0, 3, 0, 0, 300, 0, false, false, true, true},
      {"a pirate level keeps its bones off the balance", 6, true, 400, 30, 0, false, 0, 4, 0, 0, 400, 0, false, false,
       false, true},
      {"a finished pirate run is counted", 6, true, 800, 0, 0, true, 0, 8, 0, 1, 800, 0, false, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // With this group the advert break is never chosen, which keeps the advert rule out of these
    // cases.
    gs->interstitialsLogicGroup = "none";
    gs->energyCount = 17;
    // Cleared for each case, otherwise the mark set by the level 5 case would still be up in the
    // level 10 case.
    gs->level5 = gs->level10 = gs->level20 = false;
    Data::Level& level = SelectLevel(c.levelNumber, c.pirate);
    level.highscore = c.highscoreBefore;
    level.highbones = level.highfrontflips = 0;
    // The balances carry on from case to case, so each is noted here and the checks compare
    // differences.
    const int coins = gs->coinsCount, bones = gs->bonesCount, pirateWorlds = gs->completedPirateWorlds;
    const int plays = gs->gamesSinceLastInterstitital;
    PlayOutcome o;
    o.score = c.score;
    o.bonesBroken = c.bones;
    o.frontFlips = c.frontFlips;
    o.pirateRunCompleted = c.pirateRunCompleted;
    // The report carries whole seconds, so 12.8 must arrive as 12.
    o.duration = 12.8f;
    settlement->OnPlayOver(o);

    EXPECT_EQ(gs->coinsCount - coins, c.coinsAdded);
    EXPECT_EQ(gs->bonesCount - bones, c.bonesAdded);
    EXPECT_EQ(gs->completedPirateWorlds - pirateWorlds, c.pirateWorldsAdded);
    EXPECT_EQ(gs->gamesSinceLastInterstitital, plays + 1);
    EXPECT_EQ(level.highscore, c.highscore);
    // The record takes the bones even on a pirate level, where the balance does not: 30 broken
    // gives a record of 30 and nothing added.
    EXPECT_EQ(level.highbones, c.bones);
    EXPECT_EQ(level.highfrontflips, c.highfrontflips);
    EXPECT_EQ(gs->level5, c.level5);
    EXPECT_EQ(gs->level10, c.level10);
    EXPECT_EQ(gs->level20, c.level20);
    // Stops the test unless there is exactly one match, as the next line reads entry 0. The list
    // is emptied at the end of each pass so the count holds for the next.
    ASSERT_EQ(report.matches.size(), 1u);
    const MatchFacts& m = report.matches[0];
    EXPECT_EQ(m.levelId, c.levelNumber);
    EXPECT_EQ(m.worldId, "Harbour");
    EXPECT_EQ(m.duration, 12);
    EXPECT_EQ(m.energy, 17);
    EXPECT_EQ(m.landedOnTarget, c.landedOnTarget);
    report.matches.clear();
  }
}

// Varies one condition at a time around a case that passes, so a failure points to the condition
// that was misjudged.
TEST_F(PlaySettlementTest, TheAdvertBreakShowsInsteadOfTheGameOverScreenWhenTheRuleSaysSo) {
  struct Case {
    const char* name;
    const char* group;
    bool pirate, backflipTutorialFinished;
    int purchases;
    double secondsSinceStart;   ///< the scene's unscaled time
    int secondsSinceLastAdvert;  ///< on the profile's clock
    bool advertBreak;            ///< else the game-over screen
  };
  // Group A ignores the clocks: 5 s into the scene and 1 s after an advert it still breaks. Group
  // B needs both limits and counts them as reached when equal: 120 s with 60 s passes, while 119.9
  // s or 59 s fails.
  const Case cases[] = {
      {"no group: always the screen", "none", false, true, 0, 600, 600, false},
      {"A: past the backflip tutorial, nothing bought", "A", false, true, 0, 5, 1, true},
      {"A: a pirate level", "A", true, true, 0, 5, 1, false},
      {"A: a buyer", "A", false, true, 1, 5, 1, false},
      {"A: before the backflip tutorial", "A", false, false, 0, 5, 1, false},
      {"B: two minutes in, a minute since the last advert", "B", false, true, 0, 120, 60, true},
      {"B: 59 s since the last advert", "B", false, true, 0, 600, 59, false},
      {"B: under two minutes in", "B", false, true, 0, 119.9, 600, false},
      {"B: a buyer", "B", false, true, 2, 600, 600, false},
      {"B: before the backflip tutorial", "B", false, false, 0, 600, 600, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Level 8 is none of the counted levels 5, 10 and 20.
    SelectLevel(8, c.pirate);
    gs->interstitialsLogicGroup = c.group;
    gs->tutorialBackflipFinished = c.backflipTutorialFinished;
    gs->iapsCount = c.purchases;
    scene.time().unscaledTime = c.secondsSinceStart;
    // Reckoned back from the same value the fake clock returns, so the settlement sees exactly
    // this many seconds and the 59 and 60 cases cannot drift.
    gs->lastInterstitialTime = now - std::chrono::seconds(c.secondsSinceLastAdvert);
    adverts.breaks = gameOvers.shown = 0;
    // A default outcome will do, since the choice rests on the level, the profile and the two
    // clocks.
    settlement->OnPlayOver(PlayOutcome{});
    // Both counters are checked so that a play ends in exactly one of the two, never both and
    // never neither.
    EXPECT_EQ(adverts.breaks, c.advertBreak ? 1 : 0);
    EXPECT_EQ(gameOvers.shown, c.advertBreak ? 0 : 1);
  }
}

}  // namespace
