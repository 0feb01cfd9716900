// Tellurn: set-up, start and stop, player id, event creation and queueing, timer and bus input.
#include "sdk/Tellurn.h"

#include <filesystem>

#include "engine/core/BoundedInput.h"
#include "engine/core/Config.h"
#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"
#include "sdk/MainThreadDispatcher.h"

namespace sdk {

namespace log = engine::log;

Tellurn::Options Tellurn::OptionsFromConfig(const engine::Config& config, const std::string& dataDirectory) {
  Options o;
  o.uri = config.GetString("analytics.url", "");
  o.dataDirectory = dataDirectory;
  return o;
}

Tellurn::EnvironmentProperties Tellurn::EnvironmentFromConfig(const engine::Config& config) {
  return EnvironmentProperties{config.GetString("analytics.apiKey", ""), config.GetString("analytics.hmacKey", "")};
}

int64_t Tellurn::SystemNowTicks() {
  auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch());
  // The clock's nanoseconds become 100 ns ticks, so one millisecond past the Unix epoch, 1,000,000
  // ns, adds 10,000 ticks to UnixEpochTicks.
  return UnixEpochTicks + ns.count() / 100;
}

Tellurn::Tellurn(Options options)
    : options_(std::move(options)),
      bus_(options_.eventBus ? options_.eventBus : &EventDispatcher::GlobalInstance()),
      retryRandom_(options_.retrySeed),
      timer_([this] { OnTimer(); }),
      http_(options_.httpWorkers) {
  if (options_.eventsPerPackage < 1) options_.eventsPerPackage = 1;
  if (options_.preferences) {
    // A missing mark reads as 0, which means first run. The mark is written at once, so the next
    // construction on the same store reports false.
    firstRunOnCurrentDevice_ = options_.preferences->GetInt(FirstRunKey, 0) == 0;
    if (firstRunOnCurrentDevice_) options_.preferences->SetInt(FirstRunKey, 1);
  }
}

// Bus callbacks, timer fires and HTTP answers all use this object, so each source is stopped
// before the members go. Stop saves the queue itself; without a start, only a set-up client saves,
// because Setup forms the save path. Leaving the bus first means it can bring no new event while
// the timer and the workers wind down.
Tellurn::~Tellurn() {
  if (IsStarted()) {
    Stop();
  } else if (QueuedCount() + InFlightCount() > 0 && IsSetup()) {
    Serialize();  // events queued after a stop are kept with the saved ones
  }
  if (busToken_) bus_->RemoveSubscriber(busToken_);
  timer_.Shutdown();  // no fire can start a send after this
  http_.Shutdown();   // every answer has been handled after this
}

int64_t Tellurn::NowTicks() const { return options_.clock ? options_.clock() : SystemNowTicks(); }

std::string Tellurn::Redacted(std::string text) const {
  EnvironmentProperties keys;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    keys = environment_;
  }
  for (const std::string* secret : {&keys.ApiKey, &keys.HmacKey}) {
    // An empty key would match at every position and the replacing would never end.
    if (secret->empty()) continue;
    // The search goes on 3 characters later, past the inserted "***", so a key that itself
    // contains asterisks cannot match its own replacement.
    for (size_t at = text.find(*secret); at != std::string::npos; at = text.find(*secret, at + 3))
      text.replace(at, secret->size(), "***");
  }
  return text;
}

void Tellurn::Setup(const EnvironmentProperties& environmentProperties) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    environment_ = environmentProperties;
    isSetup_ = true;
    vipEvents_ = {"init", "client_init"};
    savePath_ = options_.dataDirectory.empty()
                    ? std::string()
                    : (std::filesystem::path(options_.dataDirectory) / SaveFileName).string();
  }
  // Calling Setup again replaces the subscription; two of them would queue each bus event twice.
  // This runs after the lock is released, because RemoveSubscriber waits for a callback running on
  // another thread and that callback takes the same lock.
  if (busToken_) bus_->RemoveSubscriber(busToken_);
  busToken_ = bus_->AddSubscriber("analytics_event", [this](const EventDispatcher::Args& args) { OnBusEvent(args); });
  log::Debug("Tellurn setup performed, server {}", Redacted(options_.uri));
  if (std::string why = engine::net::CheckUrlAllowed(options_.uri); !why.empty())
    log::Error("Tellurn: the analytics endpoint cannot be used ({}); events stay queued", Redacted(why));
  if (environmentProperties.ApiKey.empty()) log::Error("Tellurn: no API key is configured");
  if (environmentProperties.HmacKey.empty()) log::Error("Tellurn: no HMAC key is configured");
}

void Tellurn::Start() {
  if (!IsSetup()) {
    log::Error("Tellurn not initialized, cannot start");
    return;
  }
  log::Debug("Tellurn starting");
  if (IsStarted()) {
    log::Warn("Tellurn was already started, exiting");
    return;
  }
  // The saved events go in before the timer may run, so they stand at the head of the queue by the
  // first timed send.
  Deserialize();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    started_ = true;
  }
  ApplyTimerRule();
  log::Debug("Tellurn started");
}

void Tellurn::Stop() {
  log::Debug("Tellurn stopping");
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!started_) {
      log::Warn("Tellurn was already stopped, exiting");
      return;
    }
    started_ = false;
  }
  ApplyTimerRule();
  {
    // Sends in flight get a short grace to finish; what is still out after it is saved too.
    std::unique_lock<std::mutex> lock(mutex_);
    // The wait gives up the lock while it sleeps, so other threads can take it to settle their
    // packages. It ends when none is left or when stopGrace runs out, and the queue is saved in
    // both cases.
    inFlightChanged_.wait_for(lock, options_.stopGrace, [this] { return inFlight_.empty(); });
  }
  Serialize();
  log::Debug("Tellurn stopped");
}

bool Tellurn::IsSetup() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return isSetup_;
}

bool Tellurn::IsStarted() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return started_;
}

void Tellurn::SetUserId(const std::string& userId) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    userId_ = userId;
    // Passing PendingUserIdTag makes the id pending again, which pauses the timer through
    // ApplyTimerRule. Events already created keep the parameters they were given.
    isPendingUserId_ = userId == PendingUserIdTag;
    if (globalParameters_) (*globalParameters_)["user_id"] = userId;
  }
  ApplyTimerRule();
}

std::string Tellurn::UserId() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return userId_;
}

bool Tellurn::IsPendingUserId() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return isPendingUserId_;
}

void Tellurn::SetGlobalParameters(const nlohmann::json& parameters) {
  if (!parameters.is_object()) {
    log::Error("Tellurn: global parameters must be a JSON object; ignored");
    return;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  globalParameters_ = parameters;
  (*globalParameters_)["user_id"] = userId_;
}

std::optional<Tellurn::Event> Tellurn::CreateEvent(const std::string& type, const std::string& json) {
  Event e;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (environment_.ApiKey.empty()) {
      log::Error("Failed to create event {}. Api key was not set", type);
      return std::nullopt;
    }
    if (!globalParameters_) {
      log::Error("Failed to create event {}. Global parameters were not set", type);
      return std::nullopt;
    }
    // Each event carries its own copy of the keys and parameters, so later calls to Setup,
    // SetUserId or SetGlobalParameters do not change it.
    e.apiKey = environment_.ApiKey;
    e.hmacKey = environment_.HmacKey;
    e.globalParametersJson = globalParameters_->dump();
  }
  // Text before the first brace is allowed and kept: data:{"a":1} gives brace 5, and the check
  // starts there.
  size_t brace = json.find('{');
  // The body splices the text after the brace as it stands, so it must be one whole object.
  bool isObject = false;
  // substr throws when its start lies beyond the end, so text without a brace must not reach it.
  if (brace != std::string::npos) {
    auto parsed = engine::ParseJson(std::string_view(json).substr(brace), engine::kQueueLimits);
    isObject = parsed && parsed->is_object();
  }
  if (!isObject || type.empty()) {
    log::Error("Failed to create event {}. The event does not contain a JSON object", type);
    return std::nullopt;
  }
  e.type = type;
  e.json = json;
  e.brace = static_cast<int>(brace);
  e.timeCreated = NowTicks();
  return e;
}

bool Tellurn::Queue(const std::string& eventType, const std::string& json) {
  log::Debug("Posting event {} ({} bytes) to the queue", eventType, json.size());
  auto event = CreateEvent(eventType, json);
  if (!event) {
    log::Error("Failed to create event {}! Queue failed", eventType);
    return false;
  }
  bool vip = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    events_.push_back(std::move(*event));
    vip = vipEvents_.count(eventType) > 0;
  }
  // The call comes after the lock is released, as TransmitQueue takes it again. It sends from the
  // head of the queue, so events already waiting go ahead of the VIP one.
  if (vip) TransmitQueue();
  log::Debug("Event queued");
  return true;
}

void Tellurn::TransmitWithResponse(const std::string& eventType, const std::string& json, TransmitCallback callback) {
  log::Debug("Preparing to transmit event {} ({} bytes)", eventType, json.size());
  auto event = CreateEvent(eventType, json);
  if (!event) {
    log::Error("Failed to create event {}! TransmitWithResponse failed", eventType);
    TransmitResponse r;
    r.error = TransmitResponseError::FailedToCreateEventBeforeTransmitting;
    Deliver(std::move(callback), std::move(r), 0);
    return;
  }
  uint64_t id = 0;
  std::vector<Event> package;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (isPendingUserId_) {
      log::Debug("User id is pending, going to queue instead of transmit {}.", eventType);
      events_.push_back(std::move(*event));
      return;
    }
    id = nextPackageId_++;
    package.push_back(std::move(*event));
    inFlight_[id].events = package;
  }
  SendPackage(id, std::move(package), std::move(callback));
}

void Tellurn::TransmitQueue() {
  uint64_t id = 0;
  std::vector<Event> package;
  const int64_t now = NowTicks();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (isPendingUserId_) {
      log::Debug("Cannot transmit yet because final userId hasn't been set.");
      return;
    }
    if (now < retryNotBefore_) {
      log::Debug("Backing off: the queue goes again in {} ms", (retryNotBefore_ - now) / TicksPerMillisecond);
      return;
    }
    package = TakeRunLocked(options_.eventsPerPackage);
    if (package.empty()) {
      log::Debug("There are no events to transmit");
      return;
    }
    id = nextPackageId_++;
    // Taking the run and entering it here happen under one lock, so another thread finds each of
    // these events either queued or in flight, never in neither place.
    inFlight_[id].events = package;
  }
  SendPackage(id, std::move(package), nullptr);
}

// Whatever changes started_ or the pending id must call this afterwards, without holding the lock,
// which it takes itself. Repeating the call while the timer runs does not shift its period, as
// starting a running timer changes nothing.
void Tellurn::ApplyTimerRule() {
  bool run = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    run = started_ && !isPendingUserId_;
  }
  if (run) timer_.Start(std::chrono::milliseconds(options_.transmissionInterval));
  else timer_.Pause();
}

void Tellurn::OnTimer() {
  log::Debug("Timer expired, transmitting");
  // An exception leaving this callback would end up in the timer's own thread, so a failed send is
  // logged here and the next fire tries again.
  try {
    TransmitQueue();
  } catch (const std::exception& e) {
    log::Error("Error transmitting: {}", e.what());
  }
}

void Tellurn::OnBusEvent(const EventDispatcher::Args& args) {
  if (args.empty() || !args[0].is_object()) {
    log::Error("The analytics payload is null!");
    return;
  }
  const auto& map = args[0];
  // Indexing a const JSON object with an absent key is undefined, so contains comes first.
  std::string name = map.contains("event_name") && map["event_name"].is_string() ? map["event_name"].get<std::string>() : "";
  if (name.empty()) {
    log::Error("The event type is null or empty!");
    return;
  }
  std::string json;
  if (map.contains("payload") && !map["payload"].is_null()) json = map["payload"].dump();
  // An empty string payload dumps as two quote marks, hence the second test. A payload such as 5
  // passes here and is refused in CreateEvent for having no brace.
  if (json.empty() || json == "\"\"") {
    log::Error("The event contents are null or empty!");
    return;
  }
  log::Debug("Queuing event of type {} ({} bytes)", name, json.size());
  Queue(name, json);
}

size_t Tellurn::QueuedCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return events_.size();
}

// This counts packages, not events: one package of 20 events adds 1.
size_t Tellurn::InFlightCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return inFlight_.size();
}

std::vector<Tellurn::Event> Tellurn::QueuedEvents() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return {events_.begin(), events_.end()};
}

int64_t Tellurn::RetryNotBefore() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return retryNotBefore_;
}

Tellurn::Stats Tellurn::GetStats() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return stats_;
}

// Empty before Setup, and also after it when no data directory was given.
std::string Tellurn::SavePath() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return savePath_;
}

}  // namespace sdk
