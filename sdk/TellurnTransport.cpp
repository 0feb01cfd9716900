// Tellurn: sending a package and handling the service's answer.
#include <algorithm>
#include <set>

#include "engine/core/BoundedInput.h"
#include "engine/core/Log.h"
#include "sdk/MainThreadDispatcher.h"
#include "sdk/Tellurn.h"

namespace sdk {

namespace log = engine::log;

namespace {

// "match x2, session x3": what a package holds, without its contents.
std::string Describe(const std::vector<Tellurn::Event>& package) {
  std::map<std::string, int> counts;
  for (const auto& e : package) ++counts[e.type];
  std::string out;
  for (const auto& [type, n] : counts) {
    if (!out.empty()) out += ", ";
    out += type + " x" + std::to_string(n);
  }
  return out;
}

// Distinct types in alphabetical order; an empty package gives an empty list.
std::vector<std::string> TypesOf(const std::vector<Tellurn::Event>& package) {
  std::set<std::string> types;
  for (const auto& e : package) types.insert(e.type);
  return {types.begin(), types.end()};
}

// A 500-byte text becomes its first 160 bytes followed by "... (500 bytes)".
std::string Shortened(const std::string& text, size_t limit = 160) {
  if (text.size() <= limit) return text;
  return text.substr(0, limit) + "... (" + std::to_string(text.size()) + " bytes)";
}

}  // namespace

// Call without mutex_ held. The package should already stand in inFlight_ under packageId, since
// OnAnswer takes the events back from that entry; the copy passed here serves to build the request
// or to requeue when none is sent.
void Tellurn::SendPackage(uint64_t packageId, std::vector<Event> package, TransmitCallback callback) {
  log::Debug("Transmitting events: {}", Describe(package));
  // Nothing can be requeued here, but the entry is still removed and waiters are woken; the
  // callback is not called.
  if (package.empty()) {
    log::Error("Failed to transmit events, event package is empty.");
    std::lock_guard<std::mutex> lock(mutex_);
    inFlight_.erase(packageId);
    inFlightChanged_.notify_all();
    return;
  }

  std::optional<std::string> overriddenUserId;
  std::string body;
  try {
    std::string why;
    std::optional<nlohmann::json> parsedGlobals =
        engine::ParseJson(package.front().globalParametersJson, engine::kQueueLimits, &why);
    if (!parsedGlobals) throw std::runtime_error("the global parameters: " + why);
    const nlohmann::json& globals = *parsedGlobals;
    // A missing user_id reads as empty. One that is not a string, or parameters that are not an
    // object, make value() throw, which leads to the requeue below.
    std::string packageUserId = globals.value("user_id", std::string());
    // The events were queued before the user id was known. Either it is still pending and they go
    // back to the head, or the id known by now replaces the placeholder in the body.
    if (packageUserId == PendingUserIdTag) {
      std::unique_lock<std::mutex> lock(mutex_);
      if (isPendingUserId_) {
        log::Debug("Requeueing events instead of transmitting, because userId is pending: {}", package.size());
        // erase returns 0 when Serialize has cleared inFlight_. Those events are already in the
        // saved file, and requeueing them would duplicate them.
        if (inFlight_.erase(packageId)) {  // not when a stop saved it meanwhile
          stats_.requeued += package.size();
          RequeueAtHeadLocked(std::move(package));
        }
        inFlightChanged_.notify_all();
        // Deliver hands over to the dispatcher, so the lock is released first.
        lock.unlock();
        TransmitResponse r;
        r.error = TransmitResponseError::FailedToTransmitPendingUserId;
        Deliver(std::move(callback), std::move(r), 0);
        return;
      }
      // Read under the same lock as isPendingUserId_, so the flag and the id belong together.
      overriddenUserId = userId_;
    }
    body = BuildBody(package, overriddenUserId);
  } catch (const std::exception& e) {
    log::Error("Exception caught during event transmission, going to requeue {} events. For more information "
               "check exception: {}",
               package.size(), e.what());
    // The package is still whole here, because BuildBody only reads it. The callback is not called
    // on this path.
    std::lock_guard<std::mutex> lock(mutex_);
    if (inFlight_.erase(packageId)) {
      stats_.requeued += package.size();
      RequeueAtHeadLocked(std::move(package));
    }
    inFlightChanged_.notify_all();
    return;
  }

  engine::net::HttpRequest request;
  request.method = engine::net::HttpMethod::Post;
  request.url = options_.uri;
  request.timeout = options_.requestTimeout;
  // The front event's apiKey stands for the whole package, as TakeRunLocked groups by it. The
  // checksum must be computed before the body is moved into the request.
  request.headers = {{"Accept", "application/json"},
                     {"apikey", package.front().apiKey},
                     {"checksum", Checksum(body, package.front().hmacKey)}};
  size_t bodyBytes = body.size();
  request.body = std::move(body);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ++stats_.requests;
  }
  // The handler keeps the package id rather than the events, so a stop can save them from
  // inFlight_ while the request runs. It holds a plain `this`, so the client must outlive the
  // answer.
  http_.Send(std::move(request), [this, packageId, bodyBytes, callback = std::move(callback)](
                                     engine::net::HttpResponse answer) mutable {
    OnAnswer(packageId, answer, bodyBytes, std::move(callback));
  });
}

// Integer division picks the status class: 204 / 100 is 2, so the whole range 200 to 299 counts as
// delivered.
Tellurn::AnswerFate Tellurn::FateOf(int status) {
  if (status / 100 == 2) return AnswerFate::Delivered;
  // No answer, a timeout the server reports, "too early", "too many requests" and server faults
  // all pass: the same package may be taken later.
  if (status == 0 || status == 408 || status == 425 || status == 429 || status / 100 == 5) return AnswerFate::Retry;
  return AnswerFate::Drop;  // redirects (not followed), other client errors, statuses no server sends
}

// The caller holds mutex_. Sets the earliest time for the next try and returns the wait in
// milliseconds for the log. A Retry-After the server sent takes precedence over the growing wait,
// and OnAnswer resets the failure count once a package is delivered or dropped.
int64_t Tellurn::BackOffLocked(const engine::net::HttpResponse& answer, int64_t nowTicks) {
  ++failuresInARow_;
  std::optional<int64_t> asked;
  // Retry-After may hold seconds or a date, so the parser also gets the current time, converted
  // from ticks to Unix seconds.
  if (std::string value = answer.Header("Retry-After"); !value.empty())
    asked = engine::net::RetryAfterSeconds(value, (nowTicks - UnixEpochTicks) / (TicksPerMillisecond * 1000));
  int64_t waitMs = 0;
  if (asked) {
    // The cap bounds how long a server's request can hold up the queue.
    waitMs = std::min<int64_t>(*asked * 1000, options_.retryAfterCap.count());
  } else {
    const int64_t cap = std::max<int64_t>(0, options_.retryCap.count());
    // Negative settings count as zero, and a base above the cap is lowered to it.
    int64_t full = std::min<int64_t>(std::max<int64_t>(0, options_.retryBase.count()), cap);
    // Doubles once per failure after the first and stops at the cap, which also keeps the product
    // small. With base 1000 and cap 60000, the third failure in a row gives 4000.
    for (int i = 1; i < failuresInARow_ && full < cap; ++i) full = std::min(full * 2, cap);
    const int64_t half = full / 2;
    // Half the wait is fixed and the rest is random, so clients that failed together do not all
    // return at once. For 4000 that is 2000 plus a draw from Range(0, 2001).
    waitMs = full - half + (half > 0 ? retryRandom_.Range(0, static_cast<int>(half) + 1) : 0);
  }
  retryNotBefore_ = nowTicks + waitMs * TicksPerMillisecond;
  return waitMs;
}

// Settles the package under the lock, then logs and delivers the result without it.
void Tellurn::OnAnswer(uint64_t packageId, const engine::net::HttpResponse& answer, size_t bodyBytes,
                       TransmitCallback callback) {
  const AnswerFate fate = FateOf(answer.status);
  const int64_t now = NowTicks();
  std::vector<Event> package;
  bool savedAtStop = false;
  int64_t waitMs = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = inFlight_.find(packageId);
    // Serialize has written this package to the file and cleared inFlight_, so its events are
    // neither counted nor requeued, whatever the answer says.
    if (it == inFlight_.end()) {
      savedAtStop = true;
    } else {
      package = std::move(it->second.events);
      inFlight_.erase(it);
      switch (fate) {
        case AnswerFate::Delivered:
        case AnswerFate::Drop:
          (fate == AnswerFate::Delivered ? stats_.accepted : stats_.dropped) += package.size();
          failuresInARow_ = 0;  // the server answers: no reason to wait
          retryNotBefore_ = 0;
          break;
        case AnswerFate::Retry:
          stats_.requeued += package.size();
          // Passes a copy, because the package is still needed below for the log text, the type
          // list and the event count.
          RequeueAtHeadLocked(package);
          waitMs = BackOffLocked(answer, now);
          break;
      }
    }
    inFlightChanged_.notify_all();
  }
  const std::string what = savedAtStop ? std::string("a package saved at stop") : Describe(package);
  if (savedAtStop)
    log::Warn("Tellurn: answer {} arrived for a package saved at stop; it stays in the saved queue", answer.status);

  TransmitResponse result;
  result.response.clientEvents = TypesOf(package);
  const int statusClass = answer.status / 100;
  if (fate == AnswerFate::Delivered) {
    log::Debug("Server response received with success: status {}, {} bytes for {}", answer.status, answer.body.size(), what);
    // A body that does not parse becomes a null value, which fails the is_object test below. The
    // events already count as accepted, so an unreadable answer changes the reported error but
    // causes no resend.
    const auto parsed = engine::ParseJson(answer.body, engine::kAnswerLimits).value_or(nlohmann::json());
    if (answer.bodyTooLarge) {
      log::Warn("Tellurn: the answer (status {}) to {} was over the size cap; the events are delivered, the answer "
                "is not read",
                answer.status, what);
      result.error = TransmitResponseError::FailedToParseResponseFromServer;
    } else if (!parsed.is_object()) {
      log::Error("Tellurn: the server's answer is not a JSON object ({} bytes)", answer.body.size());
      result.error = TransmitResponseError::FailedToParseResponseFromServer;
    } else {
      // A missing field or one of the wrong type is left at its default and is not reported as an
      // error.
      if (parsed.contains("user_id") && parsed["user_id"].is_string()) result.response.userId = parsed["user_id"];
      if (parsed.contains("contents") && parsed["contents"].is_array()) result.response.contents = parsed["contents"];
    }
  } else if (fate == AnswerFate::Retry) {
    if (answer.status == 0)
      log::Warn("Unable to reach Tellurn server ({}), going to requeue events: {}; next try in {} ms",
                Redacted(answer.error), what, waitMs);
    else
      log::Warn("Unable to reach Tellurn server (status {}), going to requeue events: {}; next try in {} ms",
                answer.status, what, waitMs);
    result.error = TransmitResponseError::FailedToTransmit;
  } else if (statusClass == 3) {
    log::Error("Tellurn: status {} is a redirect, which is not followed; dropped {} (check analytics.url)",
               answer.status, what);
    result.error = TransmitResponseError::FailedToTransmit;
  } else if (statusClass == 4) {
    log::Error("Request rejected with status {}: dropped {} ({} bytes of body)", answer.status, what, bodyBytes);
    if (!answer.body.empty())
      log::Error("Request rejection response from server: {}.", Redacted(Shortened(answer.body)));
    result.error = TransmitResponseError::InvalidRequest;
  } else {
    // Reached by statuses outside classes 2 to 5 that FateOf does not retry, such as 100 or 600.
    log::Error("Http request response with unexpected status code:{}, going to skip response processing for server "
               "contents. Dropped: {}",
               answer.status, what);
    result.error = TransmitResponseError::FailedToTransmit;
  }
  // For a package saved at stop the count is 0, yet the callback still gets the outcome that the
  // status implies.
  Deliver(std::move(callback), std::move(result), package.size());
}

// Hands the result to the dispatcher instead of calling the callback directly. A failure with no
// callback ends here, while a success without one is still posted for its log line.
void Tellurn::Deliver(TransmitCallback callback, TransmitResponse response, size_t eventCount) {
  if (!callback && response.error != TransmitResponseError::None) return;
  // A dispatcher given in the options wins over the shared one; the self-test passes its own this
  // way.
  MainThreadDispatcherRuntime* runtime = options_.dispatcher ? options_.dispatcher : MainThreadDispatcher::Runtime();
  // Callback and response are moved into the closure, because it may run after this call has
  // returned.
  auto deliver = [callback = std::move(callback), response = std::move(response), eventCount] {
    if (response.error == TransmitResponseError::None)
      log::Debug("Dispatched tellurn response for {} client events with {} server contents", eventCount,
                 response.response.contents.size());
    if (callback) callback(response);
  };
  if (runtime) {
    runtime->Invoke(std::move(deliver), false);
  } else if (callback) {
    log::Error("Tellurn: no main-thread dispatcher in use; the transmit result is dropped");
  }
}

}  // namespace sdk
