// The client against a real loopback server: request shape, packing, timer, VIP events, every
// answer class, the pending player id and many threads at once.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <random>
#include <set>
#include <thread>

#include "TellurnFixture.h"
#include "engine/core/Log.h"

using sdk::Tellurn;
using zdtest::ScriptedReply;
using zdtest::TellurnFixture;
using namespace std::chrono_literals;
using Error = Tellurn::TransmitResponseError;

namespace {

// HMAC-SHA1 through OpenSSL's one-shot MAC call, Base64 by hand: independent of the client.
std::string IndependentChecksum(const std::string& body, const std::string& key) {
  // EVP_MAX_MD_SIZE fits the largest digest OpenSSL makes, while SHA-1 fills only 20 bytes, so
  // macLength and not the array size bounds the encoding.
  unsigned char mac[EVP_MAX_MD_SIZE];
  size_t macLength = 0;
  EVP_Q_mac(nullptr, "HMAC", nullptr, "SHA1", nullptr, key.data(), key.size(),
            reinterpret_cast<const unsigned char*>(body.data()), body.size(), mac, sizeof mac, &macLength);
  static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  // Each pass turns up to three bytes into four digits, with '=' standing in for bytes past the
  // end. For the 20 bytes of a SHA-1 MAC six passes are full and the seventh has two bytes left,
  // so the result is 28 characters ending in one '='.
  for (size_t i = 0; i < macLength; i += 3) {
    uint32_t v = static_cast<uint32_t>(mac[i]) << 16;
    if (i + 1 < macLength) v |= static_cast<uint32_t>(mac[i + 1]) << 8;
    if (i + 2 < macLength) v |= mac[i + 2];
    out += digits[(v >> 18) & 63];
    out += digits[(v >> 12) & 63];
    out += i + 1 < macLength ? digits[(v >> 6) & 63] : '=';
    out += i + 2 < macLength ? digits[v & 63] : '=';
  }
  return out;
}

}  // namespace

TEST_F(TellurnFixture, RequestCarriesHeadersChecksumAndBody) {
  auto& c = MakeClient(MakeOptions(50), "player-7");
  // The fixture's clock counts 100 ns ticks, hence the divisions by 10000 below to reach
  // milliseconds. The exact comparisons need it to stand still except where AdvanceMs moves it.
  int64_t created0 = now.load();
  ASSERT_TRUE(c.Queue("session", EventJson(0)));
  AdvanceMs(250);
  ASSERT_TRUE(c.Queue("match", EventJson(1, ",\"duration\":12")));
  AdvanceMs(250);
  ASSERT_TRUE(c.Queue("session", EventJson(2)));
  AdvanceMs(1000);
  int64_t sendTime = now.load();
  // Starting only now keeps the timer from sending the first events early, so one request holds
  // all three.
  c.Start();
  ASSERT_TRUE(PumpUntil([&] { return server.RequestCount() >= 1; }));

  auto r = server.Requests().at(0);
  EXPECT_EQ(r.method, "POST");
  EXPECT_EQ(r.path, "/v1/events");
  EXPECT_EQ(r.Header("Accept"), "application/json");
  EXPECT_EQ(r.Header("apikey"), kApiKey);
  // Computed over the raw body, since parsing and printing it again could change bytes and with
  // them the checksum.
  EXPECT_EQ(r.Header("checksum"), IndependentChecksum(r.body, kHmacKey));

  auto body = nlohmann::json::parse(r.body);
  const auto& g = body.at("global_parameters");
  EXPECT_EQ(g.at("timestamp").get<int64_t>(), sendTime / 10000);
  EXPECT_EQ(g.at("user_id"), "player-7");
  EXPECT_EQ(g.at("session_id"), "s-1");
  // Milliseconds since 0001-01-01: the Unix epoch lies 62135596800000 ms later.
  int64_t unixMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::system_clock::now().time_since_epoch()).count();
  // The minute of slack covers the 1.5 s by which the test moved its clock and the real time spent
  // since.
  EXPECT_NEAR(static_cast<double>(g.at("timestamp").get<int64_t>() - 62135596800000LL), static_cast<double>(unixMs), 60000.0);

  // Looked up in the raw text because nlohmann::json keeps object keys sorted: the parsed body
  // would seem ordered however it was sent.
  ASSERT_LT(r.body.find("\"match\":["), r.body.find("\"session\":["));  // types in sorted order
  const auto& events = body.at("events");
  ASSERT_EQ(events.size(), 2u);
  ASSERT_EQ(events.at("match").size(), 1u);
  ASSERT_EQ(events.at("session").size(), 2u);
  EXPECT_EQ(events["match"][0].at("duration"), 12);
  EXPECT_EQ(events["session"][0].at("n"), 0);
  EXPECT_EQ(events["session"][1].at("n"), 2);
  EXPECT_EQ(events["session"][0].at("timestamp").get<int64_t>(), created0 / 10000);
  // Age is send time minus queueing time: the events were queued at 0, 250 and 500 ms and sent at
  // 1500 ms, which gives 1500, 1250 and 1000.
  EXPECT_EQ(events["session"][0].at("event_age"), 1500);
  EXPECT_EQ(events["match"][0].at("event_age"), 1250);
  EXPECT_EQ(events["session"][1].at("event_age"), 1000);
}

TEST_F(TellurnFixture, FortyFiveEventsGoOutAsTwentyTwentyFiveOnTimerFires) {
  auto& c = MakeClient(MakeOptions(150), "player-1");
  for (int i = 0; i < 45; ++i) ASSERT_TRUE(c.Queue("match", EventJson(i)));
  c.Start();
  ASSERT_TRUE(PumpUntil([&] { return c.QueuedCount() == 0 && c.InFlightCount() == 0; }));
  std::this_thread::sleep_for(300ms);  // further fires find nothing to send
  auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 3u);
  std::vector<size_t> sizes;
  // Runs on across the requests, so the events must keep their queueing order from one batch to
  // the next as well as inside each.
  int next = 0;
  for (const auto& r : requests) {
    auto events = zdtest::EventsOf(r.body);
    sizes.push_back(events.size());
    for (const auto& e : events) EXPECT_EQ(e.fields.at("n"), next++);
  }
  EXPECT_EQ(sizes, (std::vector<size_t>{20, 20, 5}));
}

TEST_F(TellurnFixture, VipEventIsSentBeforeTheTimer) {
  // With a timer of a minute, a request within the two seconds allowed below can only come from
  // the VIP event.
  auto& c = MakeClient(MakeOptions(60000), "player-1");
  c.Start();
  ASSERT_TRUE(c.Queue("session", EventJson(0)));
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(server.RequestCount(), 0u);
  ASSERT_TRUE(c.Queue("client_init", EventJson(1)));
  ASSERT_TRUE(PumpUntil([&] { return server.RequestCount() == 1; }, 2000ms));
  auto events = zdtest::EventsOf(server.Requests()[0].body);
  ASSERT_EQ(events.size(), 2u);  // the VIP send takes the head of the queue with it
  EXPECT_EQ(events[0].type, "client_init");
  EXPECT_EQ(events[1].type, "session");
}

TEST_F(TellurnFixture, EveryAnswerClassKeepsOrDropsAsItShould) {
  struct Case {
    const char* name;
    ScriptedReply reply;
    bool refused;  // nobody listens on the endpoint
    // Kept apart from the event's fate, because one error can go either way: 503 and 302 both
    // report FailedToTransmit, yet only the 503 event is requeued.
    Error error;
    bool requeued;  // back at the head of the queue
    bool accepted;
  };
  // Failures that may pass (503, no connection, timeout) put the event back, while 400, 404 and
  // 302 drop it. A 200 with an unreadable body still counts as accepted, so the event is not sent
  // twice.
  const Case cases[] = {
      {"200", {200, R"({"user_id":"p","contents":[{"id":1},{"id":2}]})"}, false, Error::None, false, true},
      {"200 with a bad body", {200, "not json"}, false, Error::FailedToParseResponseFromServer, false, true},
      {"400", {400, R"({"error":"bad"})"}, false, Error::InvalidRequest, false, false},
      {"404", {404, ""}, false, Error::InvalidRequest, false, false},
      {"503", {503, "busy"}, false, Error::FailedToTransmit, true, false},
      {"302", {302, ""}, false, Error::FailedToTransmit, false, false},
      {"refused connection", {}, true, Error::FailedToTransmit, true, false},
      {"slower than the time limit", {200, "{}", 1500ms}, false, Error::FailedToTransmit, true, false},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    zdtest::LoopbackHttpServer local;
    auto options = MakeOptions();
    options.uri = tc.refused ? "http://127.0.0.1:9/v1/events" : local.Url("/v1/events");
    local.SetScript([&](const zdtest::RecordedRequest&, size_t) { return tc.reply; });
    auto& c = MakeClient(options, "player-1");
    // Serves as a marker: a requeued "match" must come out ahead of this older event, which shows
    // that it went to the head and not the tail.
    ASSERT_TRUE(c.Queue("session", EventJson(0)));  // waits in the queue: not started

    std::optional<Tellurn::TransmitResponse> result;
    c.TransmitWithResponse("match", EventJson(1), [&](const Tellurn::TransmitResponse& r) { result = r; });
    ASSERT_TRUE(PumpUntil([&] { return result.has_value(); }));
    EXPECT_EQ(result->error, tc.error);
    if (tc.error == Error::None) {
      EXPECT_EQ(result->response.userId, "p");
      EXPECT_EQ(result->response.contents.size(), 2u);
      // The scripted reply has no such field, so the client itself must fill in the types it sent.
      EXPECT_EQ(result->response.clientEvents, (std::vector<std::string>{"match"}));
    }

    auto queued = c.QueuedEvents();
    ASSERT_EQ(queued.size(), tc.requeued ? 2u : 1u);
    EXPECT_EQ(queued.front().type, tc.requeued ? "match" : "session");
    auto stats = c.GetStats();
    EXPECT_EQ(stats.accepted, tc.accepted ? 1u : 0u);
    EXPECT_EQ(stats.requeued, tc.requeued ? 1u : 0u);
    // Each row expects exactly one of the three counters to be 1; for 302, neither accepted nor
    // requeued, it is this one.
    EXPECT_EQ(stats.dropped, !tc.accepted && !tc.requeued ? 1u : 0u);
    // The client belongs to the fixture and would outlive this pass, so it is destroyed here,
    // before the server it talks to and the locals its callback refers to.
    client.reset();
  }
}

TEST_F(TellurnFixture, RequeuedEventsArriveExactlyOnceLater) {
  std::atomic<int> answered{0};
  server.SetScript([&](const zdtest::RecordedRequest&, size_t i) {
    ++answered;
    // The first request is refused and the second is answered later than the client's time limit,
    // so both rounds put the events back; the third delivers them.
    return i == 0 ? ScriptedReply{503, ""} : i == 1 ? ScriptedReply{200, "{}", 1500ms} : ScriptedReply{200, "{}"};
  });
  auto& c = MakeClient(MakeOptions(), "player-1");
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(c.Queue("match", EventJson(i)));
  for (int round = 0; round < 3; ++round) {
    // A failed send leaves a back-off behind, which has to pass before TransmitQueue can be
    // expected to send again.
    PassBackOff();
    c.TransmitQueue();
    ASSERT_TRUE(PumpUntil([&] { return c.InFlightCount() == 0; }));
  }
  EXPECT_EQ(c.QueuedCount(), 0u);
  EXPECT_EQ(AcceptedCounts(), (std::map<int, int>{{0, 1}, {1, 1}, {2, 1}}));
}

TEST_F(TellurnFixture, NothingIsSentBeforeThePlayerIdThenAllCarryIt) {
  auto& c = MakeClient(MakeOptions(40));
  c.Start();
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(c.Queue("match", EventJson(i)));
  ASSERT_TRUE(c.Queue("init", EventJson(4)));  // a VIP event waits too
  std::optional<Tellurn::TransmitResponse> result;
  c.TransmitWithResponse("session", EventJson(5), [&](const Tellurn::TransmitResponse& r) { result = r; });
  c.TransmitQueue();
  // Five timer periods. Together with the VIP event, the direct transmit and the explicit
  // TransmitQueue, every way of sending used here has had its chance.
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(server.RequestCount(), 0u);
  // Four "match", one "init" and the direct "session": without a player id even the direct
  // transmit is held in the queue.
  EXPECT_EQ(c.QueuedCount(), 6u);

  c.SetUserId("real-42");
  ASSERT_TRUE(c.Queue("match", EventJson(6)));
  ASSERT_TRUE(PumpUntil([&] { return c.QueuedCount() == 0 && c.InFlightCount() == 0; }));
  EXPECT_EQ(AcceptedCounts().size(), 7u);
  for (const auto& [n, count] : AcceptedCounts()) EXPECT_EQ(count, 1) << n;
  for (const auto& r : server.Requests())
    EXPECT_EQ(nlohmann::json::parse(r.body).at("global_parameters").at("user_id"), "real-42");
  EXPECT_GE(server.RequestCount(), 2u);  // the pending-id events and the later one differ in globals
}

TEST_F(TellurnFixture, ManyThreadsQueueWhileTimerAndVipSendsMeetRandom503s) {
  std::mt19937 random(7);
  // std::mt19937 is not thread-safe, and the lock keeps draws apart should the server answer on
  // several threads. The fixed seed repeats the sequence of draws, not which request gets which
  // one.
  std::mutex randomMutex;
  server.SetScript([&](const zdtest::RecordedRequest&, size_t) {
    std::lock_guard<std::mutex> lock(randomMutex);
    return std::uniform_int_distribution<int>(0, 99)(random) < 30 ? ScriptedReply{503, ""} : ScriptedReply{200, "{}"};
  });
  auto& c = MakeClient(MakeOptions(5), "player-1");
  c.Start();
  constexpr int kThreads = 6;
  constexpr int kEach = 60;
  std::vector<std::thread> producers;
  // The thread number is captured by value, as the loop goes on changing it while the producers
  // run.
  for (int t = 0; t < kThreads; ++t)
    producers.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) {
        // Unique over all producers, from 0 to 359: thread 2 at i = 5 gives 125. The exactly-once
        // check relies on this.
        int n = t * kEach + i;
        // Picks i = 7, 22, 37 and 52, so each thread mixes four VIP events into its ordinary ones.
        const char* type = i % 15 == 7 ? "init" : (i % 2 ? "match" : "session");
        EXPECT_TRUE(c.Queue(type, EventJson(n)));
        if (i % 10 == 0) std::this_thread::sleep_for(1ms);
      }
    });
  for (auto& p : producers) p.join();
  // Both counts must be zero, since a refused batch goes from in flight back to the queue. The
  // producers are joined first, so nothing can be added after the check succeeds.
  ASSERT_TRUE(PumpPassingBackOff([&] { return c.QueuedCount() == 0 && c.InFlightCount() == 0; }, 30000ms));
  auto counts = AcceptedCounts();
  ASSERT_EQ(counts.size(), static_cast<size_t>(kThreads * kEach));
  for (const auto& [n, count] : counts) EXPECT_EQ(count, 1) << "event " << n;
  auto stats = c.GetStats();
  EXPECT_EQ(stats.accepted, static_cast<uint64_t>(kThreads * kEach));
  EXPECT_EQ(stats.dropped, 0u);
  // Shows that some 503s did hit, without which the exactly-once result would say nothing about
  // requeueing.
  EXPECT_GT(stats.requeued, 0u);
}

TEST_F(TellurnFixture, LogsNameTypesAndCountsNeverContents) {
  const std::string secret = "RECEIPT-5ec7e7";
  std::atomic<int> turn{0};
  server.SetScript([&](const zdtest::RecordedRequest&, size_t) {
    int i = turn++;
    return i == 0 ? ScriptedReply{400, "rejected"} : i == 1 ? ScriptedReply{503, ""} : ScriptedReply{200, "{}"};
  });
  // Set up before the client, so that lines logged while it is being made are searched too.
  engine::LogCapture logs;
  auto& c = MakeClient(MakeOptions(), "player-secret-id");
  for (int round = 0; round < 3; ++round) {
    ASSERT_TRUE(c.Queue("in_app_purchase", EventJson(round, ",\"receipt\":\"" + secret + "\"")));
    PassBackOff();
    c.TransmitQueue();
    ASSERT_TRUE(PumpUntil([&] { return c.InFlightCount() == 0; }));
  }
  // One more send for whatever the rounds left behind: event 0 was dropped by the 400, event 1 was
  // requeued by the 503.
  PassBackOff();
  c.TransmitQueue();
  ASSERT_TRUE(PumpUntil([&] { return c.InFlightCount() == 0 && c.QueuedCount() == 0; }));
  bus.Publish("analytics_event", {nlohmann::json{{"event_name", "ad"}, {"payload", {{"receipt", secret}}}}});
  // These lines must be present first; otherwise an empty capture would pass the search for
  // secrets below.
  EXPECT_TRUE(logs.Contains("in_app_purchase x1"));
  EXPECT_TRUE(logs.Contains("Request rejected with status 400"));
  EXPECT_TRUE(logs.Contains("Unable to reach Tellurn server"));
  for (const auto& line : logs.Lines()) {
    EXPECT_EQ(line.find(secret), std::string::npos) << line;
    EXPECT_EQ(line.find(kApiKey), std::string::npos) << line;
    EXPECT_EQ(line.find(kHmacKey), std::string::npos) << line;
    EXPECT_EQ(line.find("player-secret-id"), std::string::npos) << line;
  }
}
