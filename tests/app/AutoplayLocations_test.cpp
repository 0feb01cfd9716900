// The game program's autoplay sent to the pirate world or the arena: a new player's tutorial
// first (the game puts it there), then the run or the race, reached through the map's buttons.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/GameFixture.h"

namespace {

// The program's JSON lines, the summary last.
std::vector<nlohmann::json> RunAutoplay(const std::string& program, const std::string& args) {
  std::vector<nlohmann::json> out;
  FILE* pipe = popen((program + " " + args + " 2>/dev/null").c_str(), "r");
  if (!pipe) return out;
  char line[8192];
  while (std::fgets(line, sizeof line, pipe))
    if (line[0] == '{') out.push_back(nlohmann::json::parse(line, nullptr, false));
  EXPECT_EQ(pclose(pipe), 0) << args;
  return out;
}

TEST(AutoplayLocations, PirateWorldPlaysARunAndTheArenaARace) {
  const std::string program = std::string(ZD_BINARY_DIR) + "/zandrift";
  if (!std::filesystem::exists(program)) GTEST_SKIP() << "no game program at " << program;
  for (const int location : {100, 1000}) {
    SCOPED_TRACE(location);
    zdtest::TempDir dir("autoplay-location-" + std::to_string(location));
    const auto lines = RunAutoplay(program, "--headless --autoplay --json --seed 1 --log-level error --location " +
                                                std::to_string(location) + " --data-dir " + dir.path());
    ASSERT_EQ(lines.size(), 3u) << "the tutorial, the play, the summary";
    const nlohmann::json& play = lines[1];
    EXPECT_EQ(play.value("location", 0), location);
    EXPECT_EQ(lines[2].value("plays", 0), 2);
    if (location == 100) {
      ASSERT_TRUE(play.contains("pirate")) << play.dump();
      EXPECT_EQ(play["pirate"].value("of", 0), 5) << "a run of five levels";
      EXPECT_GE(play["pirate"].value("levels", -1), 0);
      EXPECT_LE(play["pirate"].value("lives", -1), 3);
      EXPECT_FALSE(play.contains("earned")) << "a run's levels are not the map's stars";
    } else {
      ASSERT_TRUE(play.contains("race")) << play.dump();
      EXPECT_TRUE(play["race"] == "won" || play["race"] == "lost");
    }
  }
}

}  // namespace
