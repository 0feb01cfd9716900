// Plays with a fixed seed against committed golden files: the bot's records of a few plays (the
// tutorial, a standing jump, a jump over a trampoline and a release from a swinging bar), and
// the CPU racer's first jump of a race (its aim, its launch and landing frames, where it came
// down). Any change to how the game plays (physics, the racers, scoring, the bot) shows here.
// The wall-clock rate is left out; everything else, frame counts included, must match exactly.
//
// A change meant to alter play refreshes the files: run the tests with ZD_REFRESH_GOLDEN=1 and
// commit the new files with the change that explains them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "autoplay/AutoplayBot.h"
#include "content/Data.h"
#include "game/GameState.h"
#include "gameplay/GamePlayer.h"
#include "support/GameFixture.h"

namespace {

// One JSON object a line, as the headless run prints them, the summary last.
std::string PlayRecords(uint64_t seed, const std::vector<std::string>& uids) {
  auto game = zdtest::MakeGame("", seed);
  AutoplayBot::Options o;
  o.uids = uids;
  AutoplayBot bot(*game, o);
  long frames = 0;
  for (; frames < 60L * 120 && !bot.Done(); ++frames) PlayAutoplayFrame(*game, bot);
  EXPECT_TRUE(bot.Done()) << "the bot did not finish its plan";
  EXPECT_EQ(bot.Problem(), "");
  std::string out;
  for (const auto& r : bot.Records()) out += ToJson(r).dump() + "\n";
  AutoplaySummary summary = Summarize(bot.Records(), frames, 0);
  summary.starRoadStations = bot.Screens().Count(AutoplayScreens::Act::ClaimStation);
  out += ToJson(summary, false).dump() + "\n";
  return out;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Compares `now` with the golden file `name`, or writes it when asked to.
void ExpectGolden(const std::string& name, const std::string& now) {
  const std::string path = std::string(ZD_SOURCE_DIR) + "/tests/autoplay/golden/" + name;
  if (const char* refresh = std::getenv("ZD_REFRESH_GOLDEN"); refresh && std::string(refresh) == "1") {
    std::ofstream(path) << now;
    GTEST_SKIP() << "wrote " << path;
  }
  const std::string golden = ReadFile(path);
  ASSERT_FALSE(golden.empty()) << "no golden records at " << path;
  EXPECT_EQ(now, golden) << "the plays changed.\nnow:\n"
                         << now << "golden (" << path << "):\n"
                         << golden
                         << "If the change to play is intended, refresh the files:\n"
                            "  ZD_REFRESH_GOLDEN=1 ./build/dev/tests/test_autoplay --gtest_filter=AutoplayRecord.*\n"
                            "and commit them with the change.";
}

TEST(AutoplayRecord, FewPlaysMatchTheGoldenRecords) {
  // 1-001 the tutorial (a new player is put there first), 1-002 a standing jump, 1-003 a jump
  // that comes down on a trampoline, 1-006 a bar's release.
  ExpectGolden("autoplay_records.jsonl", PlayRecords(1, {"1-001", "1-002", "1-003", "1-006"}));
}

// The race of location 1000 loaded as the map would load it; the CPU racer aims by the arc to
// its zone and jumps by itself. Its first jump: the aim, the frames of the launch and of the
// first touch, where the body was then, and the landing judged after it.
std::string RaceRecord(uint64_t seed) {
  auto game = zdtest::MakeGame("", seed);
  GameState& gs = *game->gameState;
  zdtest::RunFrames(*game, 60 * 8);  // the start-up, and a first run's tutorial level loaded
  Data& d = *game->data;
  d.selectedLocationId = 1000;
  d.selectedSublocationId = d.selectedLevelIndex = d.selectedJumpIndex = 0;
  gs.LoadLocation(1000, 0, "", false, false);
  for (int i = 0; i < 120 && gs.loadLocationCoroutineRunning; ++i) zdtest::RunFrames(*game, 1);
  EXPECT_EQ(gs.play.cpuRacers.size(), 1u);
  if (gs.play.cpuRacers.size() != 1) return "";
  const GamePlayer& cpu = *gs.play.cpuRacers[0];
  int frame = 0, launch = -1;
  for (; frame < 60 * 20 && !cpu.collided(); ++frame) {
    zdtest::RunFrames(*game, 1);
    if (launch < 0 && cpu.jumped()) launch = frame;
  }
  const engine::Vec3 at = cpu.characterObject()->position();
  // The landing is judged a little after the touch.
  for (int i = 0; i < 120 && !cpu.landed() && !cpu.crashed(); ++i) zdtest::RunFrames(*game, 1);
  const nlohmann::json j = {{"racer", "cpu"},        {"aim", cpu.aimAngle()},   {"launchFrame", launch},
                            {"touchFrame", frame},   {"landed", cpu.landed()},    {"crashed", cpu.crashed()},
                            {"zone", cpu.finalZone}, {"frontFlips", cpu.frontFlipCount()},
                            {"backFlips", cpu.backFlipCount()}, {"at", {at.x, at.y, at.z}}};
  return j.dump() + "\n";
}

TEST(AutoplayRecord, CpuRacersJumpMatchesTheGoldenRecord) { ExpectGolden("cpu_race.jsonl", RaceRecord(1)); }

}  // namespace

namespace {

// The player is named on the command line and in the records: the pilot's records keep their
// form (no player field), the human's say so; anything but the two names is refused.
TEST(AutoplayRecord, NamesThePlayerOnlyWhenItIsNotThePilot) {
  AutoplayRecord r;
  r.uid = "1-002";
  EXPECT_FALSE(ToJson(r).contains("player"));
  EXPECT_EQ(ToText(r).rfind("location", 0), 0u);
  r.player = AutoplayPlayer::Human;
  EXPECT_EQ(ToJson(r).value("player", ""), "human");
  EXPECT_EQ(ToText(r).rfind("human: ", 0), 0u);
  AutoplaySummary s = Summarize({r}, 10, 0);
  EXPECT_FALSE(ToJson(s, false).contains("player"));
  s.player = AutoplayPlayer::Human;
  EXPECT_EQ(ToJson(s, false).value("player", ""), "human");

  struct Case {
    const char* text;
    bool known;
    AutoplayPlayer player;
  };
  for (const Case& c : {Case{"pilot", true, AutoplayPlayer::Pilot}, Case{"human", true, AutoplayPlayer::Human},
                        Case{"Human", false, AutoplayPlayer::Pilot}, Case{"", false, AutoplayPlayer::Pilot},
                        Case{"bot", false, AutoplayPlayer::Pilot}}) {
    AutoplayPlayer p = AutoplayPlayer::Pilot;
    EXPECT_EQ(ParseAutoplayPlayer(c.text, &p), c.known) << "'" << c.text << "'";
    EXPECT_EQ(p, c.player) << "'" << c.text << "'";
  }
}

}  // namespace
