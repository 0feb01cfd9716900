// Region and consent: the country look-up, the country lists and the consent listeners.
#include <algorithm>
#include <array>
#include <chrono>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string_view>
#include <thread>

#include "engine/core/BoundedInput.h"
#include "engine/core/Config.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Screen.h"
#include "engine/scene/Scene.h"
#include "game/GameState.h"

namespace {
// Exact, case-sensitive match. Each array size must equal its number of entries: a larger size
// would leave empty views at the end, and an empty code would then match.
template <size_t N>
bool InList(const std::array<std::string_view, N>& list, const std::string& code) {
  return std::find(list.begin(), list.end(), code) != list.end();
}

// The five US entries are repeated in kCcpa, so a caller that tells the two policies apart has to
// test kCcpa first. A plain "US" is in neither list.
constexpr std::array<std::string_view, 39> kGdpr = {
    "AT", "BE", "BG", "CH", "CY", "CZ", "DK", "EE", "FI", "FR", "DE", "GR", "HR",
    "HU", "IE", "IS", "IT", "LI", "LV", "LT", "LU", "MT", "NO", "NL", "PL", "PT",
    "RO", "SK", "SI", "ES", "SE", "GB", "US-CA", "US-VA", "US-CO", "US-CT", "US-UT", "CA", "BR"};
constexpr std::array<std::string_view, 5> kCcpa = {"US-CA", "US-VA", "US-CO", "US-CT", "US-UT"};
constexpr std::array<std::string_view, 40> kCmp = {
    "AT", "AX", "BE", "BG", "CH", "CY", "CZ", "DE", "DK", "EE", "ES", "FI", "FR", "GB",
    "GF", "GI", "GP", "GR", "HR", "HU", "IE", "IS", "IT", "LI", "LT", "LU", "LV", "MF",
    "MQ", "MT", "NL", "NO", "PL", "PT", "RE", "RO", "SE", "SI", "SK", "YT"};
// BR and CA also stand in kGdpr; AD and MC do not.
constexpr std::array<std::string_view, 4> kOptIn = {"AD", "BR", "CA", "MC"};
}  // namespace

GameState::GameState() = default;

bool GameState::IsGDPRCountry(const std::string& _code) { return InList(kGdpr, _code); }
bool GameState::IsCCPACountry(const std::string& _code) { return InList(kCcpa, _code); }
bool GameState::IsCMPCountry(const std::string& _code) { return InList(kCmp, _code); }
bool GameState::IsOptInKelvaroCountry(const std::string& _code) { return InList(kOptIn, _code); }

// The answer of the look-up, handed from the network thread to the routine.
struct GameState::CountryReply {
  // Guards done and response, which the network callback writes while the game side reads them.
  std::mutex mutex;
  bool done = false;
  engine::net::HttpResponse response;
};

// An awaited service takes precedence over the country look-up, and a missing flag counts as
// unanswered. During the look-up, no reply object yet also means unanswered. With nothing pending
// the result is true.
bool GameState::ServiceAnswered() const {
  if (waitingForService_) return awaitedFlag_ && awaitedFlag_->load();
  if (delayStart_) {
    if (!countryReply_) return false;
    std::lock_guard<std::mutex> lock(countryReply_->mutex);
    return countryReply_->done;
  }
  return true;
}

// Blocks the calling thread in 1 ms sleeps until an answer arrives or serviceWaitLimit seconds
// pass. It only waits: CountryLookup still has to run to apply the reply and clear delayStart_.
void GameState::AwaitServiceAnswer() const {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<float>(serviceWaitLimit);
  while (WaitingForService() && !ServiceAnswered() && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

bool GameState::ApplyCountryAnswer(const std::string& body) {
  // A body that does not parse becomes a null value, which the object test below rejects.
  const auto j = engine::ParseJson(body, engine::kAnswerLimits).value_or(nlohmann::json());
  if (!j.is_object() || !j.contains("country") || !j["country"].is_object()) {
    engine::log::Error("country look-up: the answer holds no country object");
    return false;
  }
  const auto& country = j["country"];
  if (!country.contains("code") || !country["code"].is_string()) {
    engine::log::Error("country look-up: the answer holds no country code");
    return false;
  }
  std::string code = country["code"].get<std::string>();
  bool letters = code.size() == 2 && std::all_of(code.begin(), code.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
  if (!letters) {
    engine::log::Error("country look-up: '{}' is not a two-letter country code", code.substr(0, 8));
    return false;
  }
  // Stored before the region is looked at, so a missing or malformed region still leaves "US". The
  // earlier failures return without touching userCountry.
  userCountry = code;
  if (code == "US" && country.contains("region") && country["region"].is_string()) {
    std::string region = country["region"].get<std::string>();
    // Region "CA" gives "US-CA", the form the lists use; "ca" or a four-character region is
    // ignored.
    bool ok = !region.empty() && region.size() <= 3 &&
              std::all_of(region.begin(), region.end(), [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
    if (ok) userCountry = "US-" + region;
  }
  return true;
}

void GameState::DetectCountryCode() {
  // Clears delayStart on every path, so the start routine never waits on a broken answer.
  delayStart_ = true;
  // CountryLookup is not started on an inactive object, so the flag it would clear is cleared
  // here.
  if (!gameObject()->activeInHierarchy()) {
    delayStart_ = false;
    return;
  }
  StartRoutine(CountryLookup());
}

engine::Routine GameState::CountryLookup() {
  auto url = engine::Config::Global().GetString("country.url");
  if (!url || url->empty()) {
    engine::log::Debug("country look-up: no endpoint configured");
    delayStart_ = false;
    co_return;
  }
  if (!http_) http_ = std::make_unique<engine::net::HttpClient>(1);
  // Shared with the callback, so an answer that arrives after this routine has given up still
  // writes to live memory.
  auto reply = std::make_shared<CountryReply>();
  countryReply_ = reply;
  engine::net::HttpRequest req;
  req.url = *url;
  // Seconds to milliseconds: a limit of 2.5 becomes 2500.
  req.timeout = std::chrono::milliseconds(static_cast<int>(serviceWaitLimit * 1000));
  http_->Send(req, [reply](engine::net::HttpResponse r) {
    std::lock_guard<std::mutex> lock(reply->mutex);
    reply->response = std::move(r);
    reply->done = true;
  });
  // One second beyond the request's own timeout, so the client's error normally arrives before
  // this fallback ends the wait.
  const double until = time().unscaledTime + serviceWaitLimit + 1.0;
  engine::net::HttpResponse response;
  bool done = false;
  while (!done) {
    {
      // The lock's scope closes before the co_await below; held across a frame, it would block the
      // network callback.
      std::lock_guard<std::mutex> lock(reply->mutex);
      if (reply->done) {
        done = true;
        response = reply->response;
      }
    }
    if (done) break;
    if (time().unscaledTime >= until) {
      // The response still has its default status here, and this text is what the failure log
      // prints.
      response.error = "no answer in time";
      break;
    }
    co_await engine::WaitForFrame();
  }
  // The transport's error text is preferred in the log; the HTTP status is printed only when that
  // text is empty.
  if (!response.HasStatus() || response.status >= 400) {
    engine::log::Error("country look-up failed: {}", response.error.empty() ? "HTTP " + std::to_string(response.status) : response.error);
  } else {
    ApplyCountryAnswer(response.body);
  }
  // Reached after success, failure and timeout alike. Unless a valid code was applied, userCountry
  // keeps its earlier value.
  delayStart_ = false;
}

void GameState::SetupIronsourceAds() {
  const std::string& c = userCountry;
  std::string policy = "none";
  // "US-CA" is in both lists and the inner test makes it CCPA; "DE" gives GDPR, "AD" gives GDPR
  // through the opt-in list, and "JP" stays none.
  if (IsGDPRCountry(c) || IsCCPACountry(c) || IsOptInKelvaroCountry(c)) policy = IsCCPACountry(c) ? "CCPA" : "GDPR";
  bool ok = false;
  // In the editor the mediation is not set up, and ok stays false.
  if (!engine::DeviceInfo::Current().isEditor) ok = seams_.ads->SetupMediation();
  engine::log::Debug("setupIronSourceSuccess:{} (policy {}, consent {})", ok ? "True" : "False", policy, userConsent == 1);
}

void GameState::MyLoadConsentListener::OnConsentLoaded() {
  engine::log::Debug("Callback: Consent Loaded!");
  gs_.consentLoaded_ = true;
}

void GameState::MyLoadConsentListener::OnFailure(int errorCode, const std::string& error) {
  engine::log::Debug("Callback: Consent Failed to load with error: {} - {}", errorCode, error);
  // The same flag as a successful load: consentLoaded_ means the request has ended, not that it
  // succeeded.
  gs_.consentLoaded_ = true;
}

void GameState::MyResultConsentListener::OnConsentFinished(bool consentGiven) {
  engine::log::Debug("Callback: Was consent given: {}", consentGiven ? "True" : "False");
  // Written before consentFinished_, so code that checks the flag first finds the answer in place.
  gs_.consentAnswer_ = consentGiven ? 1 : 0;
  gs_.consentFinished_ = true;
}

void GameState::MyResultConsentListener::OnFailure(int errorCode, const std::string& error) {
  engine::log::Debug("Callback: Consent failed with error: {} - {}", errorCode, error);
  // consentAnswer_ is left as it was, so a finished consent does not imply that the player gave an
  // answer.
  gs_.consentFinished_ = true;
}
