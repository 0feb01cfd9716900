// Each event reaches the service at most once and none it can send is lost: what every answer
// class does, the back-off after retryable answers, and a saved queue read once even when it
// cannot be emptied.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "TellurnFixture.h"
#include "engine/core/Log.h"

using sdk::Tellurn;
using zdtest::ScriptedReply;
using zdtest::ReadText;
using zdtest::TellurnFixture;
using namespace std::chrono_literals;
using Fate = Tellurn::AnswerFate;
namespace fs = std::filesystem;

namespace {

// A saved queue of `count` "match" events, as a stop writes it.
void WriteSavedQueue(const std::string& path, int count) {
  nlohmann::json array = nlohmann::json::array();
  for (int i = 0; i < count; ++i)
    array.push_back({{"globalParametersJson", R"({"user_id":"player-1"})"},
                     {"type", "match"},
                     {"json", "{\"n\":" + std::to_string(i) + "}"},
                     {"timeCreated", Tellurn::SystemNowTicks()}});
  std::ofstream(path, std::ios::binary) << array.dump();
}

// Runs `body` in a child process; its return value is the child's exit code.
int InChild(const std::function<int()>& body) {
  pid_t child = fork();
  if (child == 0) _exit(body());
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

constexpr int kCannotSetUp = 77;

// The thread checker cannot follow a forked child that starts threads (the analytics client's
// sender); the dev and address-checked builds run these.
#if defined(__SANITIZE_THREAD__)
constexpr bool kForkedChildrenStartThreads = false;
#else
constexpr bool kForkedChildrenStartThreads = true;
#endif

}  // namespace

TEST(TellurnAnswerFate, EveryStatusClassHasOneFate) {
  struct Case {
    int status;
    Fate fate;
  };
  const Case cases[] = {
      {0, Fate::Retry},        // no answer: refused, reset, timed out
      {200, Fate::Delivered},  {202, Fate::Delivered}, {204, Fate::Delivered}, {299, Fate::Delivered},
      {301, Fate::Drop},       {302, Fate::Drop},      {304, Fate::Drop},      {308, Fate::Drop},  // not followed
      {400, Fate::Drop},       {401, Fate::Drop},      {404, Fate::Drop},      {413, Fate::Drop},
      {408, Fate::Retry},      {425, Fate::Retry},     {429, Fate::Retry},
      {500, Fate::Retry},      {502, Fate::Retry},     {503, Fate::Retry},     {599, Fate::Retry},
      {100, Fate::Drop},       {600, Fate::Drop},      {-1, Fate::Drop},       // no server sends these
  };
  for (const auto& tc : cases) EXPECT_EQ(Tellurn::FateOf(tc.status), tc.fate) << "status " << tc.status;
}

TEST_F(TellurnFixture, EachAnswerDeliversRequeuesOrDropsTheWholePackageOnce) {
  const std::string overCap(9u << 20, 'x');  // over the client's 8 MB body cap
  struct Case {
    const char* name;
    ScriptedReply reply;
    Fate fate;
    const char* logLine;
    int64_t waitMs;  // the back-off asked for; -1: jittered between half the base and the base
  };
  const Case cases[] = {
      {"200 with a body over the cap", {200, overCap}, Fate::Delivered, "over the size cap", 0},
      {"204 without a body", {204, ""}, Fate::Delivered, "Server response received with success", 0},
      {"429", {429, ""}, Fate::Retry, "status 429", -1},
      {"429 with Retry-After seconds", {429, "", 0ms, {{"Retry-After", "7"}}}, Fate::Retry, "next try in 7000 ms", 7000},
      {"503 with a huge Retry-After", {503, "", 0ms, {{"Retry-After", "999999"}}}, Fate::Retry, "status 503", 3600000},
      {"503 with a bad Retry-After", {503, "", 0ms, {{"Retry-After", "soon"}}}, Fate::Retry, "status 503", -1},
      {"500 with a body over the cap", {500, overCap}, Fate::Retry, "status 500", -1},
      {"301", {301, "", 0ms, {{"Location", "http://127.0.0.1:1/"}}}, Fate::Drop, "status 301 is a redirect", 0},
      {"404", {404, "no such endpoint"}, Fate::Drop, "Request rejected with status 404: dropped match x5", 0},
      {"413", {413, ""}, Fate::Drop, "Request rejected with status 413", 0},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    zdtest::LoopbackHttpServer local;
    local.SetScript([&](const zdtest::RecordedRequest&, size_t) { return tc.reply; });
    auto options = MakeOptions(20);  // the timer fires often: nothing may go twice
    options.uri = local.Url("/v1/events");
    options.retryBase = 1000ms;
    options.dataDirectory = zdtest::FreshDirectory("zd-tellurn-answer");  // no queue saved by the case before
    engine::LogCapture logs;
    auto& c = MakeClient(options, "player-1");
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(c.Queue("match", EventJson(i)));
    const int64_t sentAt = now.load();
    c.Start();
    ASSERT_TRUE(PumpUntil([&] { return local.RequestCount() >= 1 && c.InFlightCount() == 0; }));
    std::this_thread::sleep_for(150ms);  // several timer fires
    dispatcher.DispatchPass();

    EXPECT_EQ(local.RequestCount(), 1u);
    auto stats = c.GetStats();
    EXPECT_EQ(stats.accepted, tc.fate == Fate::Delivered ? 5u : 0u);
    EXPECT_EQ(stats.requeued, tc.fate == Fate::Retry ? 5u : 0u);
    EXPECT_EQ(stats.dropped, tc.fate == Fate::Drop ? 5u : 0u);
    EXPECT_EQ(c.QueuedCount(), tc.fate == Fate::Retry ? 5u : 0u);
    EXPECT_EQ(logs.Count(tc.logLine), 1u) << tc.logLine;
    const int64_t waitMs = c.RetryNotBefore() == 0 ? 0 : (c.RetryNotBefore() - sentAt) / Tellurn::TicksPerMillisecond;
    if (tc.waitMs >= 0) {
      EXPECT_EQ(waitMs, tc.waitMs);
    } else {
      EXPECT_GE(waitMs, 500);
      EXPECT_LE(waitMs, 1000);
    }
    if (tc.fate == Fate::Retry) {  // once the wait is over the same events go again, once
      PassBackOff();
      ASSERT_TRUE(PumpUntil([&] { return local.RequestCount() == 2; }));
      EXPECT_EQ(zdtest::EventsOf(local.Requests()[1].body).size(), 5u);
    }
    client.reset();
    fs::remove_all(options.dataDirectory);
  }
}

TEST_F(TellurnFixture, BackOffDoublesToItsCapIsJitteredFromTheSeedAndEndsOnAnAnswer) {
  std::atomic<int> failuresLeft{0};
  server.SetScript([&](const zdtest::RecordedRequest&, size_t) {
    return failuresLeft-- > 0 ? ScriptedReply{503, ""} : ScriptedReply{200, "{}"};
  });
  // The waits of six 503s in a row, then whether a 200 ends the back-off.
  auto waits = [&](uint64_t seed) {
    failuresLeft = 6;
    auto options = MakeOptions();
    options.retryBase = 1000ms;
    options.retryCap = 8000ms;
    options.retrySeed = seed;
    auto& c = MakeClient(options, "player-1");
    EXPECT_TRUE(c.Queue("match", EventJson(0)));
    std::vector<int64_t> out;
    for (int i = 0; i < 6; ++i) {
      const size_t before = server.RequestCount();
      c.TransmitQueue();
      EXPECT_TRUE(PumpUntil([&] { return server.RequestCount() == before + 1 && c.InFlightCount() == 0; }));
      out.push_back((c.RetryNotBefore() - now.load()) / Tellurn::TicksPerMillisecond);
      AdvanceMs(out.back() - 1);
      c.TransmitQueue();  // still backing off: nothing goes
      std::this_thread::sleep_for(20ms);
      EXPECT_EQ(server.RequestCount(), before + 1);
      AdvanceMs(1);
    }
    c.TransmitQueue();
    EXPECT_TRUE(PumpUntil([&] { return c.QueuedCount() == 0 && c.InFlightCount() == 0; }));
    EXPECT_EQ(c.RetryNotBefore(), 0);
    EXPECT_EQ(c.GetStats().accepted, 1u);
    client.reset();
    return out;
  };
  const std::vector<int64_t> first = waits(11);
  const int64_t full[] = {1000, 2000, 4000, 8000, 8000, 8000};
  ASSERT_EQ(first.size(), 6u);
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_GE(first[i], full[i] / 2) << i;
    EXPECT_LE(first[i], full[i]) << i;
  }
  EXPECT_EQ(waits(11), first);  // the same seed, the same waits
  EXPECT_NE(waits(12), first);
}

TEST_F(TellurnFixture, SavedQueueIsReadOnceEvenWhenAskedTwice) {
  const std::string path = (fs::path(dataDir) / Tellurn::SaveFileName).string();
  WriteSavedQueue(path, 3);
  auto& c = MakeClient(MakeOptions(), "player-1");
  c.Deserialize();
  c.Start();  // reads it again unless it was read
  EXPECT_EQ(c.QueuedCount(), 3u);
  EXPECT_EQ(c.GetStats().loaded, 3u);
  c.TransmitQueue();
  ASSERT_TRUE(PumpUntil([&] { return c.QueuedCount() == 0 && c.InFlightCount() == 0; }));
  c.Stop();
  EXPECT_EQ(AcceptedCounts(), (std::map<int, int>{{0, 1}, {1, 1}, {2, 1}}));
  EXPECT_EQ(nlohmann::json::parse(ReadText(path)), nlohmann::json::array());
}

TEST_F(TellurnFixture, EventsSavedByAStopComeBackOnceOnTheNextStart) {
  auto& c = MakeClient(MakeOptions(), "player-1");
  c.Start();
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(c.Queue("match", EventJson(i)));
  c.Stop();
  EXPECT_EQ(c.QueuedCount(), 0u);
  c.Deserialize();  // read here, so the start must not read it again
  c.Start();
  EXPECT_EQ(c.QueuedCount(), 2u);
  c.TransmitQueue();
  ASSERT_TRUE(PumpUntil([&] { return c.QueuedCount() == 0 && c.InFlightCount() == 0; }));
  EXPECT_EQ(AcceptedCounts(), (std::map<int, int>{{0, 1}, {1, 1}}));
}

// On a full disk the file cannot be replaced, but it can be cut in place: its events are sent.
TEST_F(TellurnFixture, FullDiskStillEmptiesTheSavedQueueInPlace) {
  if (!kForkedChildrenStartThreads) GTEST_SKIP() << "a forked child that starts threads is beyond the thread checker";
  const std::string path = (fs::path(dataDir) / Tellurn::SaveFileName).string();
  WriteSavedQueue(path, 3);
  auto options = MakeOptions();
  int code = InChild([&] {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit none{0, 0};
    if (setrlimit(RLIMIT_FSIZE, &none) != 0) return kCannotSetUp;
    Tellurn c(options);
    c.Setup({kApiKey, kHmacKey});
    c.SetGlobalParameters(nlohmann::json::object());
    c.Start();
    return c.QueuedCount() == 3 && c.GetStats().loaded == 3 ? 0 : 1;
  });
  if (code == kCannotSetUp) GTEST_SKIP() << "cannot limit file sizes here";
  EXPECT_EQ(code, 0);
  EXPECT_EQ(fs::file_size(path), 0u);
  auto& c = MakeClient(MakeOptions(), "player-1");  // the next run finds nothing to send again
  c.Start();
  EXPECT_EQ(c.QueuedCount(), 0u);
}

// A read-only data folder: the saved events stay in the file, unsent, instead of going now and
// again from the same file on the next run.
TEST_F(TellurnFixture, SavedQueueThatCannotBeEmptiedStaysUnsent) {
  if (!kForkedChildrenStartThreads) GTEST_SKIP() << "a forked child that starts threads is beyond the thread checker";
  const std::string path = (fs::path(dataDir) / Tellurn::SaveFileName).string();
  WriteSavedQueue(path, 3);
  const std::string before = ReadText(path);
  auto options = MakeOptions();
  const std::string dir = dataDir;
  int code = InChild([&] {
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
        mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
      return kCannotSetUp;
    engine::LogCapture logs;
    Tellurn c(options);
    c.Setup({kApiKey, kHmacKey});
    c.SetGlobalParameters(nlohmann::json::object());
    c.SetUserId("player-1");
    c.Deserialize();
    c.Start();
    bool ok = c.QueuedCount() == 0 && c.GetStats().loaded == 0 && logs.Contains("cannot be emptied");
    c.Stop();  // cannot write either: the file keeps what it had
    return ok ? 0 : 1;
  });
  if (code == kCannotSetUp) GTEST_SKIP() << "cannot mount a read-only folder here";
  EXPECT_EQ(code, 0);
  EXPECT_EQ(server.RequestCount(), 0u);
  EXPECT_EQ(ReadText(path), before);
  auto& c = MakeClient(MakeOptions(), "player-1");  // writable again: sent once
  c.Start();
  EXPECT_EQ(c.QueuedCount(), 3u);
  c.TransmitQueue();
  ASSERT_TRUE(PumpUntil([&] { return c.QueuedCount() == 0 && c.InFlightCount() == 0; }));
  EXPECT_EQ(AcceptedCounts(), (std::map<int, int>{{0, 1}, {1, 1}, {2, 1}}));
}
