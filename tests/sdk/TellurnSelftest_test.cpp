/*
 * Runs the client's self-test against loopback endpoints that accept, reject or can't be reached,
 * and checks the tally it returns. The two runs in the second test share one data folder, so
 * events the first run couldn't deliver are picked up by the next.
 */
#include "sdk/TellurnSelftest.h"

#include <gtest/gtest.h>

#include "TellurnFixture.h"

using zdtest::ScriptedReply;
using zdtest::TellurnFixture;
using namespace std::chrono_literals;

TEST_F(TellurnFixture, SelftestCountsWhatBecameOfTheEvents) {
  struct Case {
    const char* name;
    int status;
    bool allAccepted;
  };
  for (const Case tc : {Case{"accepted", 200, true}, Case{"rejected", 400, false}}) {
    SCOPED_TRACE(tc.name);
    zdtest::LoopbackHttpServer local;
    local.SetScript([&](const zdtest::RecordedRequest&, size_t) { return ScriptedReply{tc.status, "{}"}; });
    auto options = MakeOptions();
    options.uri = local.Url("/v1/events");
    options.clock = nullptr;
    auto r = sdk::RunTellurnSelftest(options, {kApiKey, kHmacKey}, 25, 5000ms);
    EXPECT_EQ(r.queued, 25u);
    EXPECT_TRUE(r.finished);
    EXPECT_EQ(r.AllAccepted(), tc.allAccepted);
    // A 400 is a final answer: the run counts as finished, with all 25 events under dropped
    // instead of accepted.
    EXPECT_EQ(tc.allAccepted ? r.accepted : r.dropped, 25u);
    ASSERT_EQ(local.RequestCount(), 2u);  // 20 + 5
    std::set<std::string> types;
    std::string userId;
    for (const auto& req : local.Requests()) {
      auto body = nlohmann::json::parse(req.body);
      userId = body.at("global_parameters").at("user_id");
      for (auto it = body.at("events").begin(); it != body.at("events").end(); ++it) types.insert(it.key());
    }
    EXPECT_EQ(types, (std::set<std::string>{"match", "session"}));
    EXPECT_EQ(userId.rfind("selftest-", 0), 0u);
  }
}

TEST_F(TellurnFixture, SelftestUnreachableEndpointKeepsTheEventsForLater) {
  auto options = MakeOptions();
  options.uri = "http://127.0.0.1:9/v1/events";
  options.requestTimeout = 200ms;
  // The 600 ms limit leaves room for failed sends to go back to the queue, but with no server
  // listening the run ends unfinished and the five events stay saved.
  auto r = sdk::RunTellurnSelftest(options, {kApiKey, kHmacKey}, 5, 600ms);
  EXPECT_FALSE(r.finished);
  EXPECT_FALSE(r.AllAccepted());
  EXPECT_EQ(r.left, 5u);
  EXPECT_GT(r.requeued, 0u);
  // The next run finds them and sends them with its own.
  options.uri = server.Url("/v1/events");
  auto next = sdk::RunTellurnSelftest(options, {kApiKey, kHmacKey}, 2, 5000ms);
  EXPECT_EQ(next.loaded, 5u);
  // Five loaded plus two of its own make seven.
  EXPECT_EQ(next.accepted, 7u);
  EXPECT_TRUE(next.AllAccepted());
}
