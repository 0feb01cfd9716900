// The package, the body and the checksum, without a network.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include "TellurnFixture.h"
#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"

using sdk::Tellurn;
using zdtest::TellurnFixture;

namespace {

// Builds an event by hand instead of through Queue, so a case can pick its creation time and put
// text around the JSON object. `json` must hold a `{`: the search result is cast to int, and for "
// { \n }" it gives 2.
Tellurn::Event MakeEvent(std::string type, std::string json, std::string globals, int64_t created,
                         std::string apiKey = "k") {
  Tellurn::Event e;
  e.type = std::move(type);
  e.json = std::move(json);
  // Searches `e.json`, since the parameter `json` has already been moved from.
  e.brace = static_cast<int>(e.json.find('{'));
  e.globalParametersJson = std::move(globals);
  e.apiKey = std::move(apiKey);
  e.hmacKey = "h";
  e.timeCreated = created;
  return e;
}

// Clock values are in ticks, so `2000 * kMs` is the reading at 2000 ms.
constexpr int64_t kMs = Tellurn::TicksPerMillisecond;

}  // namespace

TEST_F(TellurnFixture, BodyIsBuiltByteForByte) {
  auto& c = MakeClient(MakeOptions());
  // Ages are measured from this reading: an event created at 2000 ms gets event_age 3000, and the
  // 7 extra ticks change neither the timestamp nor the ages.
  now = 5000 * kMs + 7;  // whole milliseconds are taken
  const std::string g = R"({"user_id":"u1","session_id":"s"})";
  struct Case {
    const char* name;
    std::vector<Tellurn::Event> package;
    std::optional<std::string> userId;
    std::string expected;
  };
  // The strings fix the order as well as the values. In the first case "match" comes before
  // "session" although a session event is first in the package, while the two session events keep
  // their package order, 1000 and then 3000. In the third case the output resumes right after the
  // brace, so the spaces around "d" survive.
  const Case cases[] = {
      {"types sorted, one list per type",
       {MakeEvent("session", R"({"a":1})", g, 1000 * kMs), MakeEvent("match", R"({"d":12})", g, 2000 * kMs),
        MakeEvent("session", R"({"a":2})", g, 3000 * kMs)},
       std::nullopt,
       R"({"global_parameters":{"timestamp":5000,"user_id":"u1","session_id":"s"},"events":{"match":[{"timestamp":2000,"event_age":3000,"d":12}],"session":[{"timestamp":1000,"event_age":4000,"a":1},{"timestamp":3000,"event_age":2000,"a":2}]}})"},
      {"an empty event object adds only timestamp and age",
       {MakeEvent("init", "  { \n }", g, 4999 * kMs)},
       std::nullopt,
       R"({"global_parameters":{"timestamp":5000,"user_id":"u1","session_id":"s"},"events":{"init":[{"timestamp":4999,"event_age":1}]}})"},
      {"text before the brace is skipped, text after it is kept",
       {MakeEvent("match", R"(x{ "d" : 3 })", g, 5000 * kMs)},
       std::nullopt,
       R"({"global_parameters":{"timestamp":5000,"user_id":"u1","session_id":"s"},"events":{"match":[{"timestamp":5000,"event_age":0, "d" : 3 }]}})"},
      {"empty global parameters still give valid JSON",
       {MakeEvent("match", R"({"d":1})", "{}", 5000 * kMs)},
       std::nullopt,
       R"({"global_parameters":{"timestamp":5000},"events":{"match":[{"timestamp":5000,"event_age":0,"d":1}]}})"},
      {"the pending id is replaced by the real one",
       {MakeEvent("match", R"({"d":1})", R"({"user_id":"PendingTellurnUserId"})", 5000 * kMs)},
       std::string("real-9"),
       R"({"global_parameters":{"timestamp":5000,"user_id":"real-9"},"events":{"match":[{"timestamp":5000,"event_age":0,"d":1}]}})"},
  };
  for (const auto& tc : cases) {
    std::string body = c.BuildBody(tc.package, tc.userId);
    EXPECT_EQ(body, tc.expected) << tc.name;
    // With exceptions turned off, parse returns a discarded value for bad JSON, so a broken body
    // fails its own case and the loop goes on.
    EXPECT_FALSE(nlohmann::json::parse(body, nullptr, false).is_discarded()) << tc.name;
  }
  engine::LogCapture logs;
  EXPECT_EQ(c.BuildBody({}, std::nullopt), "{}");
  EXPECT_TRUE(logs.Contains("Package was empty, empty body was returned."));
}

// The message is the first argument and the key the second. A SHA-1 digest has 20 bytes, which
// gives 28 base64 characters with one `=` at the end. The two results contain `/` and `+`, so the
// URL-safe alphabet would not match.
TEST(TellurnChecksum, IsBase64OfHmacSha1) {
  // RFC 2202 test case 2 and an empty key.
  EXPECT_EQ(Tellurn::Checksum("what do ya want for nothing?", "Jefe"), "7/zfauXrL6LSdBbV8YTfnCWafHk=");
  EXPECT_EQ(Tellurn::Checksum("", ""), "+9sdGxiqbAgyS31ktx+3Y3BpDh0=");
}

// Thirty events with three different states give four packages: 0 to 2 until the session changes,
// 3 and 4 until the API key changes, then the last 25 cut into 5 to 24 and 25 to 29, because a
// package holds at most 20.
TEST_F(TellurnFixture, PackagesAreHeadRunsWithTheSameGlobalsAndKey) {
  auto& c = MakeClient(MakeOptions());
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(c.Queue("match", EventJson(i)));
  c.SetGlobalParameters({{"session_id", "s-2"}});  // a new session splits the package
  for (int i = 3; i < 5; ++i) ASSERT_TRUE(c.Queue("match", EventJson(i)));
  c.Setup({"other-api-key", kHmacKey});  // so does another environment
  // The same session as before, so the API key is what separates event 5 from event 4.
  c.SetGlobalParameters({{"session_id", "s-2"}});
  for (int i = 5; i < 30; ++i) ASSERT_TRUE(c.Queue("match", EventJson(i)));

  std::vector<std::vector<int>> packages;
  // Extraction takes events off the front of the queue and returns an empty optional once none are
  // left, which ends the loop.
  while (auto p = c.ExtractPackageFromEvents()) {
    std::vector<int> ns;
    for (const auto& e : *p) ns.push_back(nlohmann::json::parse(e.json).at("n").get<int>());
    packages.push_back(ns);
  }
  ASSERT_EQ(packages.size(), 4u);
  EXPECT_EQ(packages[0], (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(packages[1], (std::vector<int>{3, 4}));
  EXPECT_EQ(packages[2].size(), 20u);
  EXPECT_EQ(packages[2].front(), 5);
  EXPECT_EQ(packages[3].size(), 5u);
  EXPECT_EQ(packages[3].back(), 29);
  EXPECT_EQ(c.QueuedCount(), 0u);
  EXPECT_FALSE(c.ExtractPackageFromEvents().has_value());
}

TEST_F(TellurnFixture, EventsThatCannotBeCreatedAreNotQueued) {
  engine::LogCapture logs;
  struct Case {
    const char* name;
    std::string apiKey;
    bool globals;
    std::string json;
    const char* log;
  };
  const Case cases[] = {
      {"no api key", "", true, "{}", "Failed to create event match. Api key was not set"},
      {"no global parameters", kApiKey, false, "{}", "Failed to create event match. Global parameters were not set"},
      {"no object", kApiKey, true, "[1,2]", "Failed to create event match. The event does not contain a JSON object"},
      {"broken object", kApiKey, true, "{\"a\":", "Failed to create event match. The event does not contain a JSON object"},
  };
  for (const auto& tc : cases) {
    // Every case expects the same "Queue failed" line, so without clearing, a line from the case
    // before would satisfy the check.
    logs.Clear();
    // Built directly because MakeClient would set a valid key and global parameters, the very
    // things two of the cases leave out.
    client = std::make_unique<Tellurn>(MakeOptions());
    client->Setup({tc.apiKey, kHmacKey});
    // An empty object counts as set, which lets the last two cases get past that check and fail on
    // their JSON.
    if (tc.globals) client->SetGlobalParameters(nlohmann::json::object());
    EXPECT_FALSE(client->Queue("match", tc.json)) << tc.name;
    EXPECT_EQ(client->QueuedCount(), 0u) << tc.name;
    EXPECT_TRUE(logs.Contains(tc.log)) << tc.name;
    EXPECT_TRUE(logs.Contains("Failed to create event match! Queue failed")) << tc.name;
  }
}

TEST_F(TellurnFixture, EventsCarryTheirCreationState) {
  auto& c = MakeClient(MakeOptions());
  // The clock moves only when a test moves it, so the creation time can be compared exactly.
  int64_t created = now.load();
  ASSERT_TRUE(c.Queue("match", "  {\"n\":1}"));
  auto queued = c.QueuedEvents();
  ASSERT_EQ(queued.size(), 1u);
  const auto& e = queued[0];
  EXPECT_EQ(e.type, "match");
  // The two leading spaces stay in the event, and the offset of the brace is kept with it.
  EXPECT_EQ(e.brace, 2);
  EXPECT_EQ(e.apiKey, kApiKey);
  EXPECT_EQ(e.hmacKey, kHmacKey);
  EXPECT_EQ(e.timeCreated, created);
  auto g = nlohmann::json::parse(e.globalParametersJson);
  // Without a player id the event carries the placeholder tag, which BuildBody can swap for the
  // real id when it is given one.
  EXPECT_EQ(g.at("user_id"), Tellurn::PendingUserIdTag);
  EXPECT_EQ(g.at("session_id"), "s-1");
  c.SetUserId("player-3");
  ASSERT_TRUE(c.Queue("match", EventJson(2)));
  // The last queued event is the one created after SetUserId, so it already carries the real id.
  EXPECT_EQ(nlohmann::json::parse(c.QueuedEvents().back().globalParametersJson).at("user_id"), "player-3");
}

// Five publishes leave one queued event. An empty argument list, a missing event name and a
// missing payload are each refused with their own log line, and the last publish uses a topic the
// client does not queue from.
TEST_F(TellurnFixture, BusEventsAreQueued) {
  auto& c = MakeClient(MakeOptions());
  engine::LogCapture logs;
  bus.Publish("analytics_event", {nlohmann::json{{"event_name", "ad_funnel"}, {"payload", {{"n", 4}, {"step", "load"}}}}});
  bus.Publish("analytics_event", {});
  bus.Publish("analytics_event", {nlohmann::json{{"payload", {{"n", 5}}}}});
  bus.Publish("analytics_event", {nlohmann::json{{"event_name", "ad_funnel"}}});
  bus.Publish("other_event", {nlohmann::json{{"event_name", "ad_funnel"}, {"payload", {{"n", 6}}}}});
  auto queued = c.QueuedEvents();
  ASSERT_EQ(queued.size(), 1u);
  EXPECT_EQ(queued[0].type, "ad_funnel");
  // Compared as parsed JSON, so the key order and spacing of the stored text do not matter.
  EXPECT_EQ(nlohmann::json::parse(queued[0].json), (nlohmann::json{{"n", 4}, {"step", "load"}}));
  EXPECT_TRUE(logs.Contains("The analytics payload is null!"));
  EXPECT_TRUE(logs.Contains("The event type is null or empty!"));
  EXPECT_TRUE(logs.Contains("The event contents are null or empty!"));
  client.reset();  // unsubscribes
  // Nothing is asserted after this: a handler still on the bus would run here on a destroyed
  // client.
  bus.Publish("analytics_event", {nlohmann::json{{"event_name", "x"}, {"payload", {{"n", 1}}}}});
}

TEST_F(TellurnFixture, LifecycleMessages) {
  engine::LogCapture logs;
  client = std::make_unique<Tellurn>(MakeOptions());
  // Start before Setup logs and returns with the client still stopped, so a later Start can
  // succeed.
  client->Start();
  EXPECT_TRUE(logs.Contains("Tellurn not initialized, cannot start"));
  EXPECT_FALSE(client->IsStarted());
  client->Setup({kApiKey, kHmacKey});
  client->Stop();
  EXPECT_TRUE(logs.Contains("Tellurn was already stopped, exiting"));
  client->Start();
  // The data folder is new and has no saved queue; that is logged, but the start goes ahead.
  EXPECT_TRUE(logs.Contains("Failed to deserialize: File not found at"));
  EXPECT_TRUE(logs.Contains("Tellurn started"));
  client->Start();
  EXPECT_TRUE(logs.Contains("Tellurn was already started, exiting"));
  client->Stop();
  EXPECT_TRUE(logs.Contains("Tellurn stopped"));
  EXPECT_FALSE(client->IsStarted());
}

namespace {
// A preference store that keeps ints only; enough for the first-run mark.
class IntPrefs : public engine::PrefStore {
 public:
  int GetInt(const std::string& key, int d) const override { return ints.count(key) ? ints.at(key) : d; }
  // Floats and strings are dropped when set and read back as the caller's default, so HasKey stays
  // false for them.
  float GetFloat(const std::string&, float d) const override { return d; }
  std::string GetString(const std::string&, const std::string& d) const override { return d; }
  void SetInt(const std::string& key, int value) override { ints[key] = value; }
  void SetFloat(const std::string&, float) override {}
  void SetString(const std::string&, const std::string&) override {}
  bool HasKey(const std::string& key) const override { return ints.count(key) > 0; }
  std::vector<std::string> Keys() const override {
    std::vector<std::string> keys;
    for (const auto& entry : ints) keys.push_back(entry.first);
    return keys;
  }
  void DeleteKey(const std::string& key) override { ints.erase(key); }
  void DeleteAll() override { ints.clear(); }
  bool Save() override { return true; }
  bool Writable() const override { return true; }
  std::map<std::string, int> ints;
};
}  // namespace

TEST_F(TellurnFixture, FirstRunIsMarkedInThePreferences) {
  IntPrefs prefs;
  auto options = MakeOptions();
  options.preferences = &prefs;
  // Each client here is a temporary that is gone by the end of its line. What the second one knows
  // of the first comes from the mark in `prefs`, which both reach through the same pointer.
  EXPECT_TRUE(Tellurn(options).FirstRunOnCurrentDevice());
  EXPECT_EQ(prefs.GetInt("KUTellurnFR", 0), 1);
  EXPECT_FALSE(Tellurn(options).FirstRunOnCurrentDevice());
}

TEST_F(TellurnFixture, SetupLogsTheServerWithoutKeys) {
  engine::LogCapture logs;
  auto options = MakeOptions();
  // The key is put into the path so that masking has something to hide: the logged address shows
  // `***` in its place.
  options.uri = std::string("http://analytics.example.org/") + kApiKey + "/events";
  MakeClient(options);
  EXPECT_TRUE(logs.Contains("Tellurn setup performed, server http://analytics.example.org/***/events"));
  EXPECT_TRUE(logs.Contains("plain http is allowed only to a loopback address"));
  // Looks through all captured lines, so a key that leaks into some other message fails too.
  for (const auto& line : logs.Lines()) EXPECT_EQ(line.find(kApiKey), std::string::npos) << line;
}
