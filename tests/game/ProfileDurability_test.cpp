// The profile on its real file store: bad files give a fresh profile, and a game killed at any
// moment while saving restarts with exactly one whole save, never older than the last one
// whose save returned.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "content/ProfileFixture.h"
#include "engine/core/Log.h"
#include "support/ScratchDir.h"
#include "engine/prefs/SqlitePrefStore.h"

namespace {

struct BadProfileFile {
  const char* name;
  std::function<void(const std::string& file)> make;
};
void PrintTo(const BadProfileFile& p, std::ostream* os) { *os << p.name; }

class BadProfileFileTest : public ::testing::TestWithParam<BadProfileFile> {};

TEST_P(BadProfileFileTest, GivesAFreshProfileAndKeepsTheBadFile) {
  ScratchDir dir;
  const std::string file = dir.File("profile.db");
  GetParam().make(file);
  engine::LogCapture capture;

  engine::SqlitePrefStore store(file);
  ASSERT_TRUE(store.IsOpen());
  EXPECT_FALSE(store.movedAsidePath().empty());
  EXPECT_EQ(capture.Count("moved it to"), 1u);
  ProfileRig rig(store);
  auto p = rig.NewProfile();
  p->LoadBase();
  EXPECT_TRUE(p->firstRun);
  EXPECT_EQ(p->energyCount, 25);
  EXPECT_EQ(p->coinsCount, 0);
  EXPECT_EQ(p->userId.size(), 33u);
  p->coinsCount = 40;
  ASSERT_TRUE(p->SaveBase());

  engine::SqlitePrefStore reopened(file);
  ProfileRig rig2(reopened);
  auto q = rig2.NewProfile();
  q->LoadBase();
  EXPECT_EQ(q->coinsCount, 40);
  EXPECT_EQ(q->userId, p->userId);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, BadProfileFileTest,
    ::testing::Values(
        BadProfileFile{"GarbageBytes",
                       [](const std::string& f) {
                         std::mt19937 bytes(5);
                         std::string s;
                         for (int i = 0; i < 20000; ++i) s += static_cast<char>(bytes());
                         ScratchDir::Write(f, s);
                       }},
        BadProfileFile{"TruncatedDatabase",
                       [](const std::string& f) {
                         {
                           engine::SqlitePrefStore store(f);
                           ProfileRig rig(store);
                           auto p = rig.NewProfile();
                           p->LoadBase();
                           FillProfile(*p, 3);
                           p->SaveBase();
                           for (int i = 0; i < 300; ++i) store.SetString("ch" + std::to_string(i) + "info", "1,1,1,0");
                           store.Save();
                         }
                         std::string s = ScratchDir::Read(f);
                         ScratchDir::Write(f, s.substr(0, s.size() * 2 / 3));
                       }}),
    [](const ::testing::TestParamInfo<BadProfileFile>& p) { return p.param.name; });

// The child: load (a restart), then save ever newer profiles until killed, reporting on the
// pipe the counter of every save whose SaveBase returned true.
[[noreturn]] void SaveUntilKilled(const std::string& file, int reportFd, uint64_t seed) {
  engine::SqlitePrefStore store(file);
  ProfileRig rig(store, seed);
  auto p = rig.NewProfile();
  p->LoadBase();
  int counter = store.HasKey("coinsCount") ? ProfileCounter(*p) + 1 : 0;
  while (true) {
    FillProfile(*p, counter);
    // Content progress rides in the same flush; its value must match the profile's.
    rig.secure.store().SetInt("progressCounter", counter);
    if (p->SaveBase()) {
      if (write(reportFd, &counter, sizeof counter) != static_cast<ssize_t>(sizeof counter)) _exit(3);
    }
    ++counter;
  }
}

TEST(ProfileDurability, AKilledSaveLeavesExactlyOneWholeSave) {
#if defined(__SANITIZE_THREAD__)
  // A forked child of a threaded process is outside what the thread checker supports; the
  // durability of saves is checked by the other builds.
  GTEST_SKIP() << "fork under ThreadSanitizer";
#endif
  ScratchDir dir;
  const std::string file = dir.File("profile.db");
  std::mt19937 timing(20261223);
  std::uniform_int_distribution<int> killAfterUs(0, 25000);

  int lastRead = -1;  // counter read back at the previous restart; -1: nothing saved yet
  int roundsWithSaves = 0;
  int inFlightCommits = 0;  // restarts that found the save the child was killed in
  const auto started = std::chrono::steady_clock::now();
  for (int round = 0; round < 200; ++round) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      SaveUntilKilled(file, fds[1], static_cast<uint64_t>(round) + 1);
    }
    close(fds[1]);
    // Every other round the kill's moment is counted from the child's first save, so however
    // slowly a busy machine starts the child, half the kills fall among saves; the others count
    // from the start and also meet the load and the first save.
    int confirmed = -1, value = 0;
    if (round % 2 == 1 && read(fds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value)) confirmed = value;
    std::this_thread::sleep_for(std::chrono::microseconds(killAfterUs(timing)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped on its own, status " << status;

    while (read(fds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value)) confirmed = value;
    close(fds[0]);
    if (confirmed >= 0) ++roundsWithSaves;

    // The restart.
    engine::SqlitePrefStore store(file);
    ASSERT_TRUE(store.IsOpen()) << "round " << round;
    ASSERT_TRUE(store.movedAsidePath().empty()) << "round " << round << ": the store was found corrupt";
    if (!store.HasKey("coinsCount")) {
      ASSERT_EQ(lastRead, -1) << "round " << round << ": a save was lost";
      ASSERT_EQ(confirmed, -1) << "round " << round << ": a confirmed save was lost";
      continue;
    }
    ProfileRig rig(store);
    auto p = rig.NewProfile();
    p->LoadBase();
    const int c = ProfileCounter(*p);
    PlayerProfile expected;
    FillProfile(expected, c);
    ASSERT_EQ(StoredDifferences(expected, *p), std::vector<std::string>{}) << "round " << round << ", counter " << c;
    ASSERT_EQ(store.GetInt("progressCounter", -1), c) << "round " << round << ": content and profile from different saves";
    ASSERT_GE(c, std::max(lastRead, confirmed)) << "round " << round << ": older than a save that returned";
    const int newest = confirmed >= 0 ? confirmed + 1 : lastRead + 1;
    ASSERT_LE(c, newest) << "round " << round;
    if (c == newest) ++inFlightCommits;
    lastRead = c;
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  RecordProperty("rounds_with_saves", roundsWithSaves);
  RecordProperty("in_flight_commits", inFlightCommits);
  std::printf("200 kills in %.1f s: %d rounds confirmed a save, last save %d, %d restarts found the save in flight\n",
              seconds, roundsWithSaves, lastRead, inFlightCommits);
  EXPECT_GT(roundsWithSaves, 50) << "the kills came too early to test saving";
}

}  // namespace
