#include "services/AdsEventReport.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <mutex>
#include <set>

#include <nlohmann/json.hpp>

#include "sdk/EventDispatcher.h"
#include "services/AdsConfigurator.h"
#include "services/AdsPlacement.h"

namespace ku::ads {
namespace {

std::atomic<bool> gEventLogging{false};
std::mutex gReportMutex;  // the two maps below
std::map<std::string, std::string> gShownNetworks;  // request id → network named at "show"
std::set<std::string> gAwaitingReward;               // rewarded request ids shown, reward not yet come
std::atomic<uint64_t> gRequestCounter{0};

std::string NewRequestId() {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count();
  // The counter tells apart two requests of the same millisecond (both placements preloaded in
  // one step).
  return Configurator::GetUserId() + "@" + std::to_string(ms) + "-" + std::to_string(gRequestCounter.fetch_add(1));
}

bool NoNetwork(const std::string& _network) { return _network.empty() || _network == "UNKNOWN"; }

// Builds and publishes one step; `_clear` ends the request id's cycle.
void Send(Placement* _placement, const std::string& _step, nlohmann::json _fields, bool _clear = false,
          std::string* _requestId = nullptr) {
  if (!gEventLogging || !_placement) return;
  const AdFormat format = _placement->Format();
  if (format != AdFormat::RewardedVideos && format != AdFormat::Interstitials) return;
  const std::string id = _placement->RequestIdOr(NewRequestId);
  if (_requestId) *_requestId = id;
  nlohmann::json payload = std::move(_fields);
  if (!payload.is_object()) payload = nlohmann::json::object();
  payload["request_id"] = id;
  payload["mediator"] = Configurator::MediatorName();
  payload["step"] = _step;
  payload["tech_version"] = kWrapperVersion;
  std::string eventName = "video_ad_funnel";
  if (format == AdFormat::Interstitials) {
    eventName = "interstitial_banner_funnel";
    payload["type"] = "interstitial";
  }
  if (_clear) _placement->ClearRequestId();
  nlohmann::json event = {{"event_name", eventName}, {"payload", payload}};
  sdk::EventDispatcher::GlobalInstance().Publish("analytics_event", {event});
}

void PutNetwork(nlohmann::json& _fields, const std::string& _network) {
  if (!NoNetwork(_network)) _fields["network"] = _network;
}

void PutPlacementName(nlohmann::json& _fields, Placement& _placement) {
  const std::string name = _placement.EventReportingName();
  if (!name.empty()) _fields["placement_name"] = name;
}

}  // namespace

void EventReport::SetEventLogging(bool _enabled) { gEventLogging = _enabled; }
bool EventReport::EventLogging() { return gEventLogging; }

void EventReport::RewardedVideosButtonPress(Placement* _placement) {
  if (!_placement || _placement->Format() != AdFormat::RewardedVideos) return;
  nlohmann::json f = {{"ad_unit_id", _placement->MediatorKey()}};
  PutPlacementName(f, *_placement);
  Send(_placement, "press_button", f);
}

void EventReport::RewardedVideosRewardAttribution(Placement* _placement, const std::string& _product, int _amount) {
  if (!_placement || _placement->Format() != AdFormat::RewardedVideos) return;
  Send(_placement, "reward_attribution",
       {{"reward_product", _product}, {"reward_amount", _amount}, {"ad_unit_id", _placement->MediatorKey()}});
}

void EventReport::AdOpportunity(Placement* _placement) {
  if (!_placement || _placement->Format() != AdFormat::Interstitials) return;
  nlohmann::json f = {{"ad_unit_id", _placement->MediatorKey()}};
  PutPlacementName(f, *_placement);
  Send(_placement, "opportunity", f);
}

void EventReport::StartLoad(Placement& _placement) { Send(&_placement, "start_load", nlohmann::json::object()); }

void EventReport::LoadEnded(Placement& _placement, const std::string& _network, bool _success,
                            const std::string& _message) {
  nlohmann::json f = {{"ad_unit_id", _placement.MediatorKey()}};
  if (_success) {
    PutNetwork(f, _network);
    Send(&_placement, "end_load_success", f);
  } else {
    f["failure_reason"] = _message;
    Send(&_placement, "end_load_failure", f, true);
  }
}

void EventReport::Shown(Placement& _placement, const std::string& _network, bool _success, const std::string& _message) {
  nlohmann::json f = {{"ad_unit_id", _placement.MediatorKey()}};
  PutNetwork(f, _network);
  std::string id;
  if (_success) {
    PutPlacementName(f, _placement);
    Send(&_placement, "show", f, false, &id);
    if (id.empty()) return;
    std::lock_guard<std::mutex> lock(gReportMutex);
    gShownNetworks[id] = _network;
    if (_placement.Format() == AdFormat::RewardedVideos) gAwaitingReward.insert(id);
  } else {
    f["failure_reason"] = _message;
    Send(&_placement, "unavailable", f, true, &id);
    std::lock_guard<std::mutex> lock(gReportMutex);
    gShownNetworks.erase(id);
    gAwaitingReward.erase(id);
  }
}

void EventReport::Clicked(Placement& _placement, const std::string& _network) {
  nlohmann::json f = {{"ad_unit_id", _placement.MediatorKey()}};
  PutNetwork(f, _network);
  Send(&_placement, "click", f);
}

void EventReport::Dismissed(Placement& _placement, const std::string& _network) {
  if (!gEventLogging) return;
  const std::string id = _placement.RequestIdOr(NewRequestId);
  std::string network = _network;
  {
    std::lock_guard<std::mutex> lock(gReportMutex);
    auto it = gShownNetworks.find(id);
    if (it != gShownNetworks.end()) {
      if (NoNetwork(network) && !NoNetwork(it->second)) network = it->second + " (Assumed)";
      gShownNetworks.erase(it);
    }
    gAwaitingReward.erase(id);
  }
  nlohmann::json f = nlohmann::json::object();
  PutNetwork(f, network);
  Send(&_placement, "dismiss", f, true);
}

void EventReport::RewardTrigger(Placement& _placement, const std::string& _network) {
  nlohmann::json f = {{"ad_unit_id", _placement.MediatorKey()}};
  PutNetwork(f, _network);
  Send(&_placement, "reward_trigger", f);
}

}  // namespace ku::ads
