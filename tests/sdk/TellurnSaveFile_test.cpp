// The saved queue: written on stop (with packages in flight), read back on start ahead of new
// events, emptied once loaded, and a broken file never costs the queue.
#include <gtest/gtest.h>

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
namespace fs = std::filesystem;

namespace {

// The stream is a temporary that closes at the end of the statement, so the text is in the file
// when this returns. Any earlier content is replaced.
void WriteText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Gives the "n" of each event in queue order, which lets a test compare order and content at once.
// Parsing starts at the stored brace because the text may have other characters before it.
std::vector<int> Numbers(const std::vector<Tellurn::Event>& events) {
  std::vector<int> out;
  for (const auto& e : events) out.push_back(nlohmann::json::parse(e.json.substr(static_cast<size_t>(e.brace))).at("n"));
  return out;
}

}  // namespace

TEST_F(TellurnFixture, StopWritesTheQueueWithoutKeysAndStartPutsItFirst) {
  auto& c = MakeClient(MakeOptions(), "player-1");
  c.Start();
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(c.Queue("match", EventJson(i)));
  c.Stop();
  // After a successful save the events live in the file and no longer in memory.
  EXPECT_EQ(c.QueuedCount(), 0u);

  std::string path = (fs::path(dataDir) / "Tellurn.data").string();
  ASSERT_EQ(c.SavePath(), path);
  std::string text = ReadText(path);
  auto saved = nlohmann::json::parse(text);
  ASSERT_TRUE(saved.is_array());
  ASSERT_EQ(saved.size(), 3u);
  for (const auto& item : saved) {
    std::set<std::string> keys;
    for (auto it = item.begin(); it != item.end(); ++it) keys.insert(it.key());
    // The exact set is compared: besides the two keys, the brace offset is left out as well, so a
    // load has to work it out again.
    EXPECT_EQ(keys, (std::set<std::string>{"globalParametersJson", "type", "json", "timeCreated"}));
  }
  EXPECT_EQ(text.find(kApiKey), std::string::npos);
  EXPECT_EQ(text.find(kHmacKey), std::string::npos);
  EXPECT_FALSE(fs::exists(path + ".tmp"));

  // A new run in another environment: saved events take its keys and come before new ones.
  client = std::make_unique<Tellurn>(MakeOptions());
  client->Setup({"api-key-new", "hmac-key-new"});
  client->SetGlobalParameters(nlohmann::json::object());
  client->SetUserId("player-1");
  // Queued before Start, so the order 0, 1, 2, 10 shows that loading puts saved events in front
  // instead of appending them.
  ASSERT_TRUE(client->Queue("session", EventJson(10)));
  client->Start();
  auto queued = client->QueuedEvents();
  EXPECT_EQ(Numbers(queued), (std::vector<int>{0, 1, 2, 10}));
  for (const auto& e : queued) {
    EXPECT_EQ(e.apiKey, "api-key-new");
    EXPECT_EQ(e.hmacKey, "hmac-key-new");
  }
  // The file is emptied at loading, before anything is sent, so a later run cannot load and send
  // the same events again.
  EXPECT_EQ(nlohmann::json::parse(ReadText(path)), nlohmann::json::array());  // emptied once loaded
  client->TransmitQueue();
  ASSERT_TRUE(PumpUntil([&] { return server.RequestCount() >= 1; }));
  EXPECT_EQ(server.Requests()[0].Header("apikey"), "api-key-new");
}

TEST_F(TellurnFixture, PackagesInFlightAtStopAreSavedToo) {
  server.SetScript([](const zdtest::RecordedRequest&, size_t) { return ScriptedReply{200, "{}", 350ms}; });
  auto options = MakeOptions();
  // The reply is held for 350 ms, so Stop gives up after 50 ms while the request is still open.
  // The fixture's 400 ms request limit still lets the answer arrive afterwards.
  options.stopGrace = 50ms;
  auto& c = MakeClient(options, "player-1");
  c.Start();
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(c.Queue("match", EventJson(i)));
  c.TransmitQueue();
  // Waits until the server has the request, so that Stop finds the package in flight and not in
  // the queue.
  ASSERT_TRUE(zdtest::WaitFor([&] { return server.RequestCount() == 1; }, 2000ms));
  ASSERT_TRUE(c.Queue("session", EventJson(2)));
  c.Stop();
  auto saved = nlohmann::json::parse(ReadText(c.SavePath()));
  // Two events in flight plus one still queued, with those in flight written first to keep the
  // order of creation.
  ASSERT_EQ(saved.size(), 3u);
  EXPECT_EQ(saved[0].at("type"), "match");
  EXPECT_EQ(saved[2].at("type"), "session");
  // The late answer finds the package saved and leaves the queue alone.
  std::this_thread::sleep_for(500ms);
  // The wait is longer than the 350 ms hold. Putting the package back in the queue now would save
  // it a second time at the next stop.
  EXPECT_EQ(c.QueuedCount(), 0u);
  EXPECT_EQ(c.InFlightCount(), 0u);
}

// The 503 comes after 100 ms, well within the 1000 ms grace, so Stop sees the failure, puts the
// event back and then writes it. The test does not run the dispatcher in between, so Stop must not
// depend on that.
TEST_F(TellurnFixture, StopWaitsForAShortSendAndSavesWhatFailed) {
  server.SetScript([](const zdtest::RecordedRequest&, size_t) { return ScriptedReply{503, "", 100ms}; });
  auto& c = MakeClient(MakeOptions(), "player-1");
  c.Start();
  ASSERT_TRUE(c.Queue("match", EventJson(0)));
  c.TransmitQueue();
  c.Stop();
  EXPECT_EQ(c.GetStats().requeued, 1u);
  EXPECT_EQ(nlohmann::json::parse(ReadText(c.SavePath())).size(), 1u);
}

TEST_F(TellurnFixture, EventsQueuedAfterAStopJoinTheSavedOnes) {
  auto& c = MakeClient(MakeOptions(), "player-1");
  c.Start();
  ASSERT_TRUE(c.Queue("match", EventJson(0)));
  c.Stop();
  ASSERT_TRUE(c.Queue("match", EventJson(1)));
  // Event 0 is in the file and event 1 only in memory, so the save on destruction has to add to
  // the file; replacing its content would lose event 0.
  client.reset();  // saves the late event without losing the first
  MakeClient(MakeOptions(), "player-1");
  client->Start();
  EXPECT_EQ(Numbers(client->QueuedEvents()), (std::vector<int>{0, 1}));
}

TEST_F(TellurnFixture, BrokenSaveFilesNeverCostTheQueue) {
  std::string path = (fs::path(dataDir) / "Tellurn.data").string();
  // The one sound entry, with n = 7; it shows up in the expected queue when the rest of the file
  // can still be read.
  const std::string good = R"({"globalParametersJson":"{\"user_id\":\"u\"}","type":"match","json":"{\"n\":7}","timeCreated":5})";
  struct Case {
    const char* name;
    std::string text;
    std::vector<int> expected;  // queue after start: loaded, then the event queued before
    const char* log;
    bool movedAside;
  };
  // Damage is handled at two levels. A file that is not a JSON array, or is nested too deep, is
  // moved aside whole, and just event 100 remains. A bad entry inside a sound array is skipped and
  // counted: the last case has four, with missing fields, global parameters that are an array, an
  // event without an object and a user_id that is a number.
  const Case cases[] = {
      {"not JSON", "{{{ not json", {100}, "Error deserializing events", true},
      {"not an array", R"({"a":1})", {100}, "Error deserializing events", true},
      {"cut short", "[" + good + ",{\"type\":", {100}, "Error deserializing events", true},
      {"a hundred thousand levels deep",
       std::string(100000, '[') + std::string(100000, ']'),
       {100},
       "Error deserializing events: not valid JSON (nested deeper than 32 levels)",
       true},
      {"global parameters a hundred thousand levels deep",
       "[" + good + R"(,{"globalParametersJson":")" + std::string(100000, '[') + std::string(100000, ']') +
           R"(","type":"m","json":"{}","timeCreated":1}])",
       {7, 100},
       "1 malformed entries in the saved queue were skipped",
       false},
      {"malformed entries skipped",
       "[" + good + R"(,{"type":"match"},{"globalParametersJson":"[]","type":"m","json":"{}","timeCreated":1},)" +
           R"({"globalParametersJson":"{}","type":"m","json":"none","timeCreated":1},)" +
           R"({"globalParametersJson":"{\"user_id\":5}","type":"m","json":"{}","timeCreated":1}])",
       {7, 100},
       "4 malformed entries in the saved queue were skipped",
       false},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    // A file moved aside by the case before would otherwise pass for one from this case.
    fs::remove(path + ".corrupt");
    WriteText(path, tc.text);
    engine::LogCapture logs;
    auto& c = MakeClient(MakeOptions(), "player-1");
    ASSERT_TRUE(c.Queue("match", EventJson(100)));
    c.Start();
    EXPECT_EQ(Numbers(c.QueuedEvents()), tc.expected);
    EXPECT_TRUE(logs.Contains(tc.log));
    EXPECT_EQ(fs::exists(path + ".corrupt"), tc.movedAside);
    if (tc.movedAside) {
      // The damaged text is kept byte for byte under the new name.
      EXPECT_EQ(ReadText(path + ".corrupt"), tc.text);
    }
    c.Stop();
    // The client goes before the file is removed, so nothing it writes on destruction is left
    // behind.
    client.reset();
    fs::remove(path);
  }
}

TEST_F(TellurnFixture, UnwritableSaveFileKeepsTheQueue) {
  auto options = MakeOptions();
  // A path below a regular file cannot be created, whatever rights the user running the test has.
  options.dataDirectory = (fs::path(dataDir) / "file-not-folder").string();
  WriteText(options.dataDirectory, "x");  // a file where the folder should be
  engine::LogCapture logs;
  auto& c = MakeClient(options, "player-1");
  c.Start();
  ASSERT_TRUE(c.Queue("match", EventJson(0)));
  c.Stop();
  EXPECT_TRUE(logs.Contains("Wasn't able to serialize the events"));
  // The queue is cleared only after a successful write, so the event is still in memory.
  EXPECT_EQ(c.QueuedCount(), 1u);
}

// The two events carry different player ids in their global parameters, so they go out in separate
// packages, and each must arrive once.
TEST_F(TellurnFixture, StartsAgainAfterAStopWithANewPlayerId) {
  auto& c = MakeClient(MakeOptions(30), "player-1");
  c.Start();
  c.Stop();
  ASSERT_TRUE(c.Queue("match", EventJson(0)));
  c.SetUserId("player-2");
  ASSERT_TRUE(c.Queue("match", EventJson(1)));
  EXPECT_EQ(server.RequestCount(), 0u);  // stopped: the timer does not run
  c.Start();
  // TransmitQueue is not called here: the 30 ms timer has to run again after the second Start.
  ASSERT_TRUE(PumpUntil([&] { return c.QueuedCount() == 0 && c.InFlightCount() == 0; }));
  EXPECT_EQ(AcceptedCounts(), (std::map<int, int>{{0, 1}, {1, 1}}));
}
