#pragma once
// The analytics service client: events from the game wait in an in-memory queue and go to the
// service in packages of up to 20, as one signed JSON body per HTTPS request. A timer sends a
// package every 5 s while the client is started and the player id is known; "init" and
// "client_init" go at once. What becomes of a package is decided by the answer's status alone
// (FateOf): 2xx is delivered, whatever its body (one over the size cap included); no answer,
// 408, 425, 429 and 5xx return it to the head of the queue, and the queue then waits (back-off,
// Retry-After when the answer has one); 3xx and other statuses drop it with one error line.
// The queue is saved to "Tellurn.data" on Stop (with the packages still in flight) and read back
// once on Start; saved events that cannot be emptied from the file stay there unsent,
// so no event goes twice.
//
// Threads: the game thread, the timer thread and the HTTP workers share the queue under one
// lock; nothing calls out while holding it. Results reach callbacks on the main thread through
// the main-thread dispatcher. Logs name event types and counts, never bodies, events or keys.
#include <nlohmann/json.hpp>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/net/HttpClient.h"
#include "sdk/EventDispatcher.h"
#include "sdk/MainThreadDispatcherRuntime.h"
#include "sdk/RepeatingTimer.h"

namespace engine {
class Config;
class PrefStore;
}

namespace sdk {

class Tellurn {
 public:
  struct EnvironmentProperties {
    std::string ApiKey;
    std::string HmacKey;
  };

  // One queued event.
  struct Event {
    std::string globalParametersJson;  ///< global parameters at creation, a JSON object with "user_id"
    std::string type;
    std::string json;                  ///< the event's own JSON object
    std::string apiKey;
    std::string hmacKey;
    int brace = -1;                    ///< index of the first "{" in json
    int64_t timeCreated = 0;           ///< ticks: 100 ns units since 0001-01-01 UTC
  };

  enum class TransmitResponseError {
    None = 0,
    FailedToParseResponseFromServer = 1,
    FailedToTransmit = 2,
    InvalidRequest = 3,
    FailedToTransmitPendingUserId = 4,
    FailedToCreateEventBeforeTransmitting = 5,
  };

  struct ServerResponse {
    std::string userId;                                 ///< "user_id" of the answer, if any
    std::vector<std::string> clientEvents;              ///< event types of the package answered
    nlohmann::json contents = nlohmann::json::array();  ///< server content items, as sent
  };

  struct TransmitResponse {
    TransmitResponseError error = TransmitResponseError::None;
    ServerResponse response;
  };
  using TransmitCallback = std::function<void(const TransmitResponse&)>;

  // What became of the events sent so far (each send of an event counts once).
  struct Stats {
    uint64_t accepted = 0;  ///< in a request the service answered with 2xx
    uint64_t requeued = 0;  ///< back in the queue after a retryable answer, no answer or a pending id
    uint64_t dropped = 0;   ///< rejected (3xx, 4xx other than the retryable ones) or an unknown status
    uint64_t requests = 0;
    uint64_t loaded = 0;    ///< read back from the saved queue into the queue
  };

  // What an answer's status does to the package it answers.
  enum class AnswerFate { Delivered, Retry, Drop };
  static AnswerFate FateOf(int status);  // status 0: no answer

  struct Options {
    std::string uri;                                  ///< service endpoint
    std::string dataDirectory;                        ///< folder of the saved queue
    int eventsPerPackage = 20;
    int transmissionInterval = 5000;                  ///< ms between timer sends
    std::chrono::milliseconds requestTimeout{10000};
    std::chrono::milliseconds stopGrace{2000};        ///< Stop waits this long for sends in flight
    std::function<int64_t()> clock;                   ///< now in ticks; empty: the system clock
    MainThreadDispatcherRuntime* dispatcher = nullptr;  ///< empty: MainThreadDispatcher's in use
    EventDispatcher* eventBus = nullptr;                ///< empty: EventDispatcher::GlobalInstance()
    int httpWorkers = 4;
    engine::PrefStore* preferences = nullptr;           ///< for the first-run mark; may be empty
    // Back-off after a retryable answer: retryBase doubled per failure in a row, at most
    // retryCap, the upper half jittered from a source seeded with retrySeed. A Retry-After the
    // answer gives is used instead (at most retryAfterCap).
    std::chrono::milliseconds retryBase{5000};
    std::chrono::milliseconds retryCap{300000};
    std::chrono::milliseconds retryAfterCap{3600000};
    uint64_t retrySeed = 0x7e11;
  };

  static constexpr const char* PendingUserIdTag = "PendingTellurnUserId";
  static constexpr const char* SaveFileName = "Tellurn.data";
  static constexpr const char* FirstRunKey = "KUTellurnFR";
  static constexpr int64_t UnixEpochTicks = 621355968000000000;
  static constexpr int64_t TicksPerMillisecond = 10000;

  // Settings "analytics.url" (endpoint), "analytics.apiKey", "analytics.hmacKey".
  static Options OptionsFromConfig(const engine::Config& config, const std::string& dataDirectory);
  static EnvironmentProperties EnvironmentFromConfig(const engine::Config& config);
  static int64_t SystemNowTicks();

  explicit Tellurn(Options options);
  ~Tellurn();  // stops (saving the queue) when started
  Tellurn(const Tellurn&) = delete;
  Tellurn& operator=(const Tellurn&) = delete;

  // Stores the keys, fills the VIP event types, forms the save path and subscribes to the
  // bus's "analytics_event".
  void Setup(const EnvironmentProperties& environmentProperties);
  void Start();
  void Stop();
  bool IsSetup() const;
  bool IsStarted() const;
  // True when the preference store had no first-run mark at construction (the mark is then set).
  bool FirstRunOnCurrentDevice() const { return firstRunOnCurrentDevice_; }

  // The player id of the global parameters; PendingUserIdTag until the real one is set.
  void SetUserId(const std::string& userId);
  std::string UserId() const;
  bool IsPendingUserId() const;
  // Global parameters of events created from now on; "user_id" always holds UserId().
  void SetGlobalParameters(const nlohmann::json& parameters);

  // Queues one event; false when it cannot be created (no API key, no global parameters, no
  // JSON object in `json`).
  bool Queue(const std::string& eventType, const std::string& json);
  // Sends one event at once as a package of its own (queues it while the id is pending).
  void TransmitWithResponse(const std::string& eventType, const std::string& json,
                            TransmitCallback callback);
  // One send of the queue, as a timer fire does; nothing while backing off.
  void TransmitQueue();
  // When the queue may be sent again after a retryable answer (ticks); 0 when not backing off.
  int64_t RetryNotBefore() const;

  // Removes and returns the longest run at the head of the queue (at most maxEvents) whose
  // events share global parameters and API key; none when the queue is empty.
  std::optional<std::vector<Event>> ExtractPackageFromEvents(int maxEvents = 20);
  std::string BuildBody(const std::vector<Event>& package,
                        const std::optional<std::string>& overriddenUserId) const;
  // Base64 of HMAC-SHA1(body) keyed with hmacKey.
  static std::string Checksum(const std::string& body, const std::string& hmacKey);

  // Writes saved, in-flight and queued events to the save file (write and rename); true on
  // success, when the queue is emptied.
  bool Serialize();
  // Puts the saved events at the head of the queue and empties the file; a second call before the
  // next Serialize does nothing. When the file cannot be emptied its events stay in it, unqueued.
  void Deserialize();
  std::string SavePath() const;

  size_t QueuedCount() const;
  size_t InFlightCount() const;
  std::vector<Event> QueuedEvents() const;
  Stats GetStats() const;

 private:
  struct InFlight {
    std::vector<Event> events;
  };

  std::optional<Event> CreateEvent(const std::string& type, const std::string& json);
  std::vector<Event> TakeRunLocked(int maxEvents);
  void RequeueAtHeadLocked(std::vector<Event> events);
  void SendPackage(uint64_t packageId, std::vector<Event> package, TransmitCallback callback);
  void OnAnswer(uint64_t packageId, const engine::net::HttpResponse& answer, size_t bodyBytes,
                TransmitCallback callback);
  void Deliver(TransmitCallback callback, TransmitResponse response, size_t eventCount);
  void ApplyTimerRule();
  void OnTimer();
  void OnBusEvent(const EventDispatcher::Args& args);
  int64_t NowTicks() const;
  std::string Redacted(std::string text) const;  // key values replaced by "***"
  bool WriteSaveFile(const nlohmann::json& array, std::string& error) const;
  bool EmptySaveFile(std::string& error) const;
  // Counts a retryable answer and sets when the queue may go again; returns the wait in ms.
  int64_t BackOffLocked(const engine::net::HttpResponse& answer, int64_t nowTicks);
  std::vector<Event> EventsFromSaved(const nlohmann::json& array, size_t& skipped) const;

  Options options_;
  EventDispatcher* bus_;
  EventDispatcher::Token busToken_ = 0;
  bool firstRunOnCurrentDevice_ = false;

  mutable std::mutex mutex_;  // the queue's lock: every field below
  std::condition_variable inFlightChanged_;
  EnvironmentProperties environment_;
  bool isSetup_ = false;
  bool started_ = false;
  bool isPendingUserId_ = true;
  std::string userId_ = PendingUserIdTag;
  std::optional<nlohmann::json> globalParameters_;
  std::set<std::string> vipEvents_;
  std::string savePath_;
  std::deque<Event> events_;
  std::map<uint64_t, InFlight> inFlight_;  // by package id, oldest first
  uint64_t nextPackageId_ = 1;
  Stats stats_;
  bool saveFileRead_ = false;
  int failuresInARow_ = 0;
  int64_t retryNotBefore_ = 0;  // ticks
  engine::Random retryRandom_;

  RepeatingTimer timer_;
  engine::net::HttpClient http_;  // last: its workers stop first
};

}  // namespace sdk
