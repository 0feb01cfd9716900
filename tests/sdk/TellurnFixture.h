#pragma once
// A Tellurn client wired to a loopback server, a private dispatcher and event bus, a data folder
// of its own and a clock the test moves.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/net/LoopbackHttpServer.h"
#include "sdk/Tellurn.h"

namespace zdtest {

inline std::string FreshDirectory(const std::string& stem) {
  static std::atomic<int> counter{0};
  auto dir = std::filesystem::temp_directory_path() /
             (stem + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir.string();
}

inline std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// One event as the server received it.
struct ReceivedEvent {
  std::string type;
  nlohmann::json fields;
};

// The events of one request body, in body order.
inline std::vector<ReceivedEvent> EventsOf(const std::string& body) {
  std::vector<ReceivedEvent> out;
  auto j = nlohmann::json::parse(body);
  for (auto it = j.at("events").begin(); it != j.at("events").end(); ++it)
    for (const auto& e : *it) out.push_back({it.key(), e});
  return out;
}

class TellurnFixture : public ::testing::Test {
 protected:
  static constexpr const char* kApiKey = "api-key-0f3c";
  static constexpr const char* kHmacKey = "hmac-key-77ad";

  void SetUp() override {
    dispatcher.InitializeOnLoad();
    dataDir = FreshDirectory("zd-tellurn");
    now = sdk::Tellurn::SystemNowTicks();
  }
  void TearDown() override {
    client.reset();
    std::filesystem::remove_all(dataDir);
  }

  sdk::Tellurn::Options MakeOptions(int intervalMs = 10000) {
    sdk::Tellurn::Options o;
    o.uri = server.Url("/v1/events");
    o.dataDirectory = dataDir;
    o.transmissionInterval = intervalMs;
    o.requestTimeout = std::chrono::milliseconds(400);
    o.stopGrace = std::chrono::milliseconds(1000);
    o.clock = [this] { return now.load(); };
    o.dispatcher = &dispatcher;
    o.eventBus = &bus;
    return o;
  }

  // A set-up client with global parameters; the player id stays pending unless given.
  sdk::Tellurn& MakeClient(sdk::Tellurn::Options o, const std::string& userId = "") {
    client = std::make_unique<sdk::Tellurn>(std::move(o));
    client->Setup({kApiKey, kHmacKey});
    client->SetGlobalParameters({{"session_id", "s-1"}, {"platform", "linux"}});
    if (!userId.empty()) client->SetUserId(userId);
    return *client;
  }

  void AdvanceMs(int64_t ms) { now += ms * sdk::Tellurn::TicksPerMillisecond; }

  // Requests whose 2xx answer reached the client (not held past the time limit).
  std::vector<RecordedRequest> AcceptedRequests() const {
    std::vector<RecordedRequest> out;
    auto requests = server.Requests();
    auto replies = server.Replies();
    for (size_t i = 0; i < requests.size(); ++i)
      if (replies[i].status / 100 == 2 && replies[i].delay < std::chrono::milliseconds(400)) out.push_back(requests[i]);
    return out;
  }

  // How often each event "n" arrived in an accepted request.
  std::map<int, int> AcceptedCounts() const {
    std::map<int, int> counts;
    for (const auto& r : AcceptedRequests())
      for (const auto& e : EventsOf(r.body)) ++counts[e.fields.at("n").get<int>()];
    return counts;
  }

  bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
    return WaitFor(done, limit, [this] { dispatcher.DispatchPass(); });
  }
  // Moves the clock to the end of the client's back-off, if it is backing off.
  void PassBackOff() {
    int64_t until = client->RetryNotBefore();
    if (now.load() < until) now = until;
  }
  // As PumpUntil, with each back-off passed as soon as it starts.
  bool PumpPassingBackOff(const std::function<bool()>& done,
                          std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
    return WaitFor(done, limit, [this] {
      dispatcher.DispatchPass();
      PassBackOff();
    });
  }

  static std::string EventJson(int n, const std::string& extra = "") {
    return "{\"n\":" + std::to_string(n) + extra + "}";
  }

  LoopbackHttpServer server;
  sdk::MainThreadDispatcherRuntime dispatcher;
  sdk::EventDispatcher bus;
  std::string dataDir;
  std::atomic<int64_t> now{0};
  std::unique_ptr<sdk::Tellurn> client;
};

}  // namespace zdtest
