// The game program's autoplay with --purchases: after its plays the bot opens the shop, buys a
// coin pack and a character from the desktop store with the packs' buy buttons, answers each
// purchase dialog's OK and leaves by the back button, and the summary says what was granted; a
// second run on the same folder restores the character (the shop no longer offers it) and grants
// no coins again. With the store's script declining, nothing is granted and the run still ends well.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "support/GameFixture.h"

namespace {

// The summary line of a run (the last JSON line), or null.
nlohmann::json Summary(const std::string& _command) {
  nlohmann::json last;
  FILE* pipe = popen((_command + " 2>/dev/null").c_str(), "r");
  if (!pipe) return last;
  char line[16384];
  while (std::fgets(line, sizeof line, pipe))
    if (line[0] == '{') last = nlohmann::json::parse(line, nullptr, false);
  EXPECT_EQ(pclose(pipe), 0) << _command;
  return last;
}

TEST(AutoplayPurchases, TheBotBuysACoinPackAndACharacterAndARestartRestoresOnlyTheCharacter) {
  const std::string program = std::string(ZD_BINARY_DIR) + "/zandrift";
  if (!std::filesystem::exists(program)) GTEST_SKIP() << "no game program at " << program;
  zdtest::TempDir dir("autoplay-purchases");
  const std::string run = program +
                          " --headless --autoplay --purchases --levels 1 --retries 0 --json --seed 1 "
                          "--log-level error --data-dir " +
                          dir.path();
  const nlohmann::json first = Summary("ZANDRIFT_STORE_SCRIPT=approve " + run);
  ASSERT_TRUE(first.contains("purchases")) << first.dump();
  const nlohmann::json& bought = first["purchases"];
  EXPECT_EQ(bought["bought"], nlohmann::json({"jumbrel.iap.coins01", "jumbrel.iap.dino"}));
  EXPECT_EQ(bought["granted"], nlohmann::json({"jumbrel.iap.coins01", "jumbrel.iap.dino"}));
  EXPECT_EQ(bought["coins"], 300);
  EXPECT_EQ(bought["characters"], nlohmann::json({74}));
  EXPECT_EQ(bought["givenUp"], 0);
  EXPECT_EQ(bought["notOffered"], nlohmann::json::array());
  EXPECT_EQ(bought["taps"], 6) << "the shop opened, two buys each answered with OK, the back button";

  const nlohmann::json declined = Summary("ZANDRIFT_STORE_SCRIPT=decline " + run);
  ASSERT_TRUE(declined.contains("purchases")) << declined.dump();
  EXPECT_EQ(declined["purchases"]["granted"], nlohmann::json({"jumbrel.iap.dino (restored)"}))
      << "the character restored at the start, nothing new";
  EXPECT_EQ(declined["purchases"]["coins"], 0);
  EXPECT_EQ(declined["purchases"]["givenUp"], 0) << "a declined payment ends with its dialog";
  EXPECT_EQ(declined["purchases"]["bought"], nlohmann::json({"jumbrel.iap.coins01"}));
  EXPECT_EQ(declined["purchases"]["notOffered"], nlohmann::json({"jumbrel.iap.dino"}))
      << "an owned character has no entry in the shop";
}

}  // namespace
