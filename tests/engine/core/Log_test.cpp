// The log file outlives its run: the runs before are kept, and a killed process keeps its
// warnings and errors.
#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string, so a missing log shows up as a failed search
// in the caller.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class LogFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("zd-log-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    path = (dir / "zandrift.log").string();
  }
  void TearDown() override {
    engine::log::Setup("info");  // lets go of the file
    fs::remove_all(dir);
  }
  fs::path dir;
  std::string path;
};

}  // namespace

TEST_F(LogFileTest, EachStartKeepsTheRunsBeforeUpToTheLimit) {
  // Two more than are kept, so that the oldest run has to drop out. If KeptLogs were 3, five runs
  // would leave run 5 in the main file, runs 4 to 2 in .1 to .3, and run 1 nowhere.
  const int runs = engine::log::KeptLogs + 2;
  for (int run = 1; run <= runs; ++run) {
    engine::log::Setup("info", path);
    engine::log::Info("run {}", run);
    // An info line may still sit in a buffer; it has to be on disk before the files are read.
    spdlog::default_logger()->flush();
  }
  EXPECT_NE(ReadText(path).find("run " + std::to_string(runs)), std::string::npos);
  for (int back = 1; back <= engine::log::KeptLogs; ++back) {
    const std::string kept = ReadText(path + "." + std::to_string(back));
    EXPECT_NE(kept.find("run " + std::to_string(runs - back)), std::string::npos) << back;
    // The next newer run must not appear as well, which shows that each start got a file of its
    // own.
    EXPECT_EQ(kept.find("run " + std::to_string(runs - back + 1)), std::string::npos) << back;
  }
  EXPECT_FALSE(fs::exists(path + "." + std::to_string(engine::log::KeptLogs + 1)));
}

TEST_F(LogFileTest, AKillRightAfterAWarningOrErrorLosesNeitherLine) {
  struct Case {
    const char* name;
    void (*last)();
    const char* line;
  };
  const Case cases[] = {
      {"error", [] { engine::log::Error("the store cannot be written"); }, "the store cannot be written"},
      {"warning", [] { engine::log::Warn("saving is off for this run"); }, "saving is off for this run"},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    // The kill has to hit a process of its own, or it would end the test run.
    pid_t child = fork();
    if (child == 0) {
      engine::log::Setup("info", path);
      engine::log::Info("before the fault");
      tc.last();
      ::kill(::getpid(), SIGKILL);
      // Reached only if the kill did not end the child. _exit keeps the child from going on with
      // the parent's tests or its exit handlers.
      _exit(0);
    }
    int status = 0;
    // Reading waits until the child is gone, so the file holds just what had been written out by
    // the kill.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    const std::string text = ReadText(path);
    // SIGKILL allows no cleanup or late flush, so this info line survives only if it was written
    // out no later than the warning or error after it.
    EXPECT_NE(text.find("before the fault"), std::string::npos);
    EXPECT_NE(text.find(tc.line), std::string::npos) << text;
  }
}
