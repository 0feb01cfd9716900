// The game program refuses a command-line value it cannot use: a message naming the option and
// exit code 2, before anything plays or opens a window.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "GameCommand.h"

namespace {

using gamecmd::Outcome;

// Puts the data directory in front of the case's arguments and hands both to a shell through
// gamecmd::Run. The directory is single-quoted, so it may hold spaces but no single quote; the
// arguments go in raw, so the shell splits them and turns '' into an empty argument.
Outcome RunGame(const std::string& arguments, const std::string& dataDir) {
  return gamecmd::Run("--data-dir '" + dataDir + "' " + arguments);
}

}  // namespace

TEST(CommandLine, BadValuesAreRefusedWithAMessageAndExitCodeTwo) {
  // Without the program the shell itself would exit with 127 and every case would fail, so skip
  // before creating the directory.
  if (!std::filesystem::exists(std::string(ZD_BINARY_DIR) + "/zandrift")) GTEST_SKIP() << "the game program is not built";
  // The process id keeps test processes running at the same time out of each other's directory.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("zd-cli-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  struct Case {
    const char* arguments;
    // Matched as a substring of stdout and stderr together, so a case may give just the start of
    // the message, or only the option's name.
    const char* message;
  };
  const Case cases[] = {
      {"--headless --autoplay --location 999", "--location 999 names no location on the map"},
      {"--headless --autoplay --location -2", "--location -2 names no location on the map"},
      {"--headless --autoplay --levels 0", "--levels: Value 0 not in range"},
      {"--headless --autoplay --levels -4", "--levels: Value -4 not in range"},
      {"--headless --frames -5", "--frames: Value -5 not in range"},
      {"--analytics-selftest -1", "--analytics-selftest: Value -1 not in range"},
      {"--analytics-selftest 0", "--analytics-selftest: Value 0 not in range"},
      {"--screenshot ''", "--screenshot: needs a file name"},
      {"--size ''", "--size: expects WxH"},
      {"--size 0x700", "--size: expects WxH"},
      {"--size 1000x", "--size: expects WxH"},
      {"--size 1000x700x3", "--size: expects WxH"},
      {"--size 99999x700", "--size: expects WxH"},
      {"--log-level bogus", "--log-level: bogus not in"},
      {"--frames many", "--frames"},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.arguments);
    const Outcome out = RunGame(tc.arguments, dir.string());
    EXPECT_EQ(out.code, 2) << out.output;
    EXPECT_NE(out.output.find(tc.message), std::string::npos) << out.output;
  }
  // The same --data-dir prefix with a valid option exits with 0, so the prefix alone does not
  // cause the 2s above.
  EXPECT_EQ(RunGame("--help", dir.string()).code, 0);
  std::filesystem::remove_all(dir);
}
