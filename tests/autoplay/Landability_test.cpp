// The landability map: its text and JSON forms, which levels a sweep takes, and a small sweep of
// real plays through the game's input (the full maps of every level are LandabilityMaps_test).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "autoplay/LandabilityMap.h"
#include "autoplay/LandabilitySweep.h"
#include "support/GameFixture.h"

namespace {

LandabilityCell Cell(LandabilityCell::Kind kind, int zone = 10) {
  LandabilityCell c;
  c.kind = kind;
  c.zone = zone;
  return c;
}

// Two aims by three spins: zone 0, zone 2, off target / crash, no verdict, zone 1.
LandabilityMap SmallMap() {
  LandabilityMap m;
  m.uid = "9-009";
  m.grid.aimSeconds = {0.5f, 1.0f};
  m.grid.spinSeconds = {0.0f, 0.5f, 1.0f};
  m.cells = {Cell(LandabilityCell::OnTarget, 0), Cell(LandabilityCell::OnTarget, 2), Cell(LandabilityCell::OffTarget),
             Cell(LandabilityCell::Crash),       Cell(LandabilityCell::NoVerdict),   Cell(LandabilityCell::OnTarget, 1)};
  return m;
}

TEST(LandabilityMap, EachCellIsOneCharacter) {
  const struct {
    LandabilityCell cell;
    char symbol;
  } cases[] = {{Cell(LandabilityCell::OnTarget, 0), '0'}, {Cell(LandabilityCell::OnTarget, 2), '2'},
               {Cell(LandabilityCell::OffTarget), '.'},   {Cell(LandabilityCell::Crash), 'x'},
               {Cell(LandabilityCell::NoVerdict), '?'}};
  for (const auto& c : cases) EXPECT_EQ(c.cell.Symbol(), c.symbol) << "kind " << c.cell.kind;
}

TEST(LandabilityMap, CountsSharesAndPrintsRowsByAim) {
  const LandabilityMap m = SmallMap();
  EXPECT_EQ(m.Landable(), 3);
  EXPECT_EQ(m.Safe(), 4);
  EXPECT_FLOAT_EQ(m.Share(), 0.5f);
  EXPECT_EQ(m.At(1, 2).zone, 1);

  const std::string text = ToText(m);
  EXPECT_NE(text.find("level 9-009: landable 3/6 (50%), safe 4/6 (67%)"), std::string::npos) << text;
  EXPECT_NE(text.find("aim 0.50 |02.|"), std::string::npos) << text;
  EXPECT_NE(text.find("aim 1.00 |x?1|"), std::string::npos) << text;

  const nlohmann::json j = ToJson(m);
  EXPECT_EQ(j["level"], "9-009");
  EXPECT_EQ(j["rows"], nlohmann::json::array({"02.", "x?1"}));
  EXPECT_EQ(j["landable"], 3);
  EXPECT_EQ(j["cells"], 6);
  EXPECT_EQ(j["spinSeconds"].size(), 3u);
}

TEST(LandabilityMap, AnEmptyMapHasNoShare) { EXPECT_EQ(LandabilityMap{}.Share(), 0.0f); }

TEST(LandabilitySweep, TakesMapLevelsAndNamesWhyItRefusesTheRest) {
  auto game = zdtest::MakeGame();
  LandabilitySweep sweep(*game);
  const struct {
    const char* uid;
    bool ok;
    const char* why;
  } cases[] = {{"1-002", true, ""},
               {"6-010", true, ""},
               {"no-such-level", false, "no level has the uid 'no-such-level'"},
               {"", false, "no level has the uid ''"},
               {"100a-1-001", false, "not a world-map level (a PirateWorld level"},
               {"1000-001", false, "not a world-map level (a Multiplayer level"}};
  for (const auto& c : cases) {
    std::string why;
    EXPECT_EQ(sweep.CanSweep(c.uid, &why), c.ok) << c.uid;
    EXPECT_NE(why.find(c.why), std::string::npos) << c.uid << ": " << why;
  }
  EXPECT_EQ(sweep.GridFor("1-002").aimSeconds.size(), 7u);
  EXPECT_EQ(sweep.GridFor("1-006").aimSeconds.size(), 27u) << "the bar's grid";
}

// The first tutorial stops the game at its prompts; a sweep follows them, as a player would, so
// every pair lands however long it holds; and the plays start over cleanly one after another.
TEST(LandabilitySweep, FollowsTheTutorialsPromptsAndStartsEachPlayOver) {
  auto game = zdtest::MakeGame();
  LandabilitySweep sweep(*game);
  LandabilityGrid grid;
  grid.aimSeconds = {0.3f, 1.8f};
  grid.spinSeconds = {0.0f, 0.3f, 1.5f};
  const LandabilityMap m = sweep.Sweep("1-001", grid);
  ASSERT_EQ(m.cells.size(), 6u);
  EXPECT_EQ(m.Landable(), 6) << ToText(m);
  EXPECT_GT(m.frames, 0);
}

// A level without prompts (the second of location 1, a tall drop): a play with no spin does not
// come down on its feet, and a spin let go just past half a turn from the top lands in the best
// zone when the aim is held for about a second.
TEST(LandabilitySweep, NoSpinCrashesWhereAFittingPairLandsInTheBestZone) {
  auto game = zdtest::MakeGame();
  LandabilitySweep sweep(*game);
  LandabilityGrid grid;
  grid.aimSeconds = {0.3f, 1.2f};
  grid.spinSeconds = {0.0f, 0.6f};
  const LandabilityMap m = sweep.Sweep("1-002", grid);
  ASSERT_EQ(m.cells.size(), 4u);
  EXPECT_EQ(m.At(0, 0).kind, LandabilityCell::Crash) << ToText(m);
  EXPECT_EQ(m.At(1, 0).kind, LandabilityCell::Crash) << ToText(m);
  EXPECT_EQ(m.At(1, 1).kind, LandabilityCell::OnTarget) << ToText(m);
  EXPECT_EQ(m.At(1, 1).zone, 0) << ToText(m);
}

// The content check's figure: the standard grid's share, in a game of its own; -1 for a level no
// sweep takes. (The tutorial lands every pair: it stops the game at each prompt.)
TEST(LandabilitySweep, LandableShareIsTheStandardMapsShare) {
  zdtest::MakeGame();  // the configuration the game reads
  EXPECT_EQ(LandableShare(zdtest::AssetsDir(), "no-such-level"), -1.0f);
  EXPECT_FLOAT_EQ(LandableShare(zdtest::AssetsDir(), "1-001"), 1.0f);
}

}  // namespace
