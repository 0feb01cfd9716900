#include "services/AdsBridge.h"

#include <atomic>
#include <chrono>
#include <mutex>

#include "engine/core/Log.h"
#include "services/AdsConfigurator.h"
#include "services/AdsPlacement.h"

namespace ku::ads {
namespace {

std::atomic<engine::AdPlugin*> gPlugin{nullptr};
std::atomic<bool> gWarned{false};

// The plug-in, or none (said once, as a platform without a factory does).
engine::AdPlugin* Plugin() {
  engine::AdPlugin* p = gPlugin.load();
  if (!p && !gWarned.exchange(true)) {
    engine::log::Warn("💣 💣 💣 💣Not detect RuntimePlatform");
    engine::log::Error("The typename for the Interstitial Facade is null - failed to build Interstitial Facade");
  }
  return p;
}

const engine::PluginMap* MapOrNull(const std::map<std::string, std::string>& _map) {
  return _map.empty() ? nullptr : &_map;
}

class InitCallback : public engine::PadrixSDKInitialisationCallback {
 public:
  void onInitialisationCompleted() override { Configurator::Listener().OnPadrixInitialized(); }
  void onInitialisationFailed(const std::string& error) override { engine::log::Error(error); }
};

// The routers: one of each, shared by every ad; the ad is the id passed first.
class LoadRouter : public engine::PadrixAdsAdLoadCallback {
 public:
  void onAdLoaded(const std::string& id, const std::string& network) override {
    if (auto l = PadrixAdManagementAux::GetListener(id)) l->OnAdLoaded(network);
  }
  void onAdFailedToLoad(const std::string& id, const std::string& error) override {
    if (auto l = PadrixAdManagementAux::GetListener(id)) l->OnAdFailedToLoad(error);
  }
};

class EventRouter : public engine::PadrixAdsAdEventCallback {
 public:
  void onAdShown(const std::string& id, const std::string& network) override {
    if (auto l = PadrixAdManagementAux::GetListener(id)) l->OnAdShown(network);
  }
  void onAdShowFailed(const std::string& id, const std::string& network, const std::string& error) override {
    if (auto l = PadrixAdManagementAux::GetListener(id)) l->OnAdShowFailed(network, error);
  }
  void onAdClicked(const std::string& id, const std::string& network) override {
    if (auto l = PadrixAdManagementAux::GetListener(id)) l->OnAdClicked(network);
  }
  void onAdDismissed(const std::string& id, const std::string& network) override {
    if (auto l = PadrixAdManagementAux::GetListener(id)) l->OnAdDismissed(network);
  }
  void onAdImpressionRegistered(const std::string& id, const std::string& network, const std::string& currency,
                                double revenue, const std::string& adUnitId) override {
    if (auto l = PadrixAdManagementAux::GetListener(id)) l->OnAdImpressionRegistered(network, currency, revenue, adUnitId);
  }
  void onAdRewarded(const std::string& id, const std::string& network, const std::string& product,
                    double amount) override {
    if (auto l = PadrixAdManagementAux::GetListener(id)) l->OnAdRewarded(network, product, amount);
  }
};

InitCallback gInitCallback;
LoadRouter gLoadRouter;
EventRouter gEventRouter;

std::mutex gRegistryMutex;
std::map<std::string, std::shared_ptr<PadrixEventListener>> gListeners;
std::atomic<uint64_t> gKeyCounter{0};

}  // namespace

void PadrixSDK::UsePlatform(engine::AdPlugin* _plugin) {
  gPlugin = _plugin;
  gWarned = false;
}

bool PadrixSDK::StartPadrix(PadrixMediation _mediation, const std::string& _appKey,
                            const IDataProtection* _dataProtection, const std::string* _segmentName,
                            const std::map<std::string, std::string>* _segments) {
  std::string segmentName;
  if (_segmentName) segmentName = *_segmentName;
  else engine::log::Debug("segmentName is null, set an empty string here");
  std::map<std::string, std::string> segments;
  if (_segments) segments = *_segments;
  else engine::log::Debug("segments are null, set an emtpy dictionary here");
  engine::AdPlugin* p = Plugin();
  if (!p) return false;
  if (auto* gdpr = dynamic_cast<const GDPRDataProtection*>(_dataProtection)) p->setGDPRDataProtection(gdpr->Consent);
  else if (auto* ccpa = dynamic_cast<const CCPADataProtection*>(_dataProtection)) p->setCCPADataProtection(ccpa->Consent);
  return p->startMediation(&gInitCallback, static_cast<int>(_mediation), _appKey, segmentName, MapOrNull(segments));
}

void PadrixSDK::SetUserId(const std::string& _userId) {
  if (auto* p = Plugin()) p->setUserId(_userId);
}

void PadrixSDK::SetLoggingDebug(bool _enabled) {
  if (auto* p = Plugin()) p->setLoggingDebug(_enabled);
  else engine::log::Error("PadrixSDK facade was null");
}

void PadrixSDK::SetSegment(const std::string& _segmentName, const std::map<std::string, std::string>& _segments) {
  if (auto* p = Plugin()) p->setSegment(_segmentName, MapOrNull(_segments));
}

bool PadrixSDK::IsPadrixInitialized() {
  auto* p = Plugin();
  return p && p->isPadrixInitialized();
}

void PadrixAdManagement::CreateAd(const std::string& _uniqueId, AdFormat _adFormat, const std::string& _placementName) {
  if (auto* p = Plugin()) p->createAd(_uniqueId, static_cast<int>(_adFormat), _placementName, &gEventRouter);
}

bool PadrixAdManagement::LoadAd(const std::string& _uniqueId) {
  auto* p = Plugin();
  return p && p->loadAd(_uniqueId, &gLoadRouter);
}

bool PadrixAdManagement::ShowAd(const std::string& _uniqueId, const std::map<std::string, std::string>& _customParameters) {
  auto* p = Plugin();
  return p && p->showAd(_uniqueId, MapOrNull(_customParameters));
}

bool PadrixAdManagement::ShowBanner(const std::string& _uniqueId, const BannerLayout& _layout) {
  auto* p = Plugin();
  return p && p->showBanner(_uniqueId, static_cast<int>(_layout.position), _layout.maxWidth, _layout.maxHeight);
}

bool PadrixAdManagement::RemoveBanner(const std::string& _uniqueId) {
  auto* p = Plugin();
  return p && p->removeBanner(_uniqueId);
}

void PadrixAdManagement::DestroyAd(const std::string& _uniqueId) {
  if (auto* p = Plugin()) p->destroyAd(_uniqueId);
}

bool PadrixAdManagement::IsReady(const std::string& _uniqueId) {
  auto* p = Plugin();
  return p && p->isReady(_uniqueId);
}

std::string PadrixAdManagementAux::CreateUniqueKey(AdFormat _format) {
  const uint64_t id = gKeyCounter.fetch_add(1);
  const auto stamp =
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
  return std::to_string(id) + std::to_string(static_cast<int>(_format)) + std::to_string(stamp);
}

void PadrixAdManagementAux::AddListener(const std::string& _key, std::shared_ptr<PadrixEventListener> _listener) {
  std::lock_guard<std::mutex> lock(gRegistryMutex);
  gListeners[_key] = std::move(_listener);
}

std::shared_ptr<PadrixEventListener> PadrixAdManagementAux::GetListener(const std::string& _key) {
  std::lock_guard<std::mutex> lock(gRegistryMutex);
  auto it = gListeners.find(_key);
  return it == gListeners.end() ? nullptr : it->second;
}

void PadrixAdManagementAux::RemoveListener(const std::string& _key) {
  std::lock_guard<std::mutex> lock(gRegistryMutex);
  gListeners.erase(_key);
}

}  // namespace ku::ads
