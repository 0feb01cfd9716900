#include "services/AdsConfigurator.h"

#include <atomic>
#include <mutex>

#include "services/AdsBridge.h"
#include "services/AdsEventReport.h"

namespace ku::ads {
namespace {

#ifdef NDEBUG
constexpr bool kDebugBuild = false;
#else
constexpr bool kDebugBuild = true;
#endif

std::mutex gConfigMutex;  // the user id and the mediator's name
std::string gUserId;
std::string gMediatorName;
std::atomic<bool> gLoggingEnabled{kDebugBuild};

NullConfiguratorListener gNullConfigurator;
NullInterstitialsListener gNullInterstitials;
NullRewardedVideosListener gNullRewarded;
NullBannersListener gNullBanners;
std::atomic<IConfiguratorListener*> gConfiguratorListener{&gNullConfigurator};
std::atomic<IInterstitialsListener*> gInterstitialsListener{&gNullInterstitials};
std::atomic<IRewardedVideosListener*> gRewardedListener{&gNullRewarded};
std::atomic<IBannersListener*> gBannersListener{&gNullBanners};

template <typename P>
std::shared_ptr<P> Made(std::shared_ptr<P> _placement) {
  _placement->Register();
  return _placement;
}

}  // namespace

bool Configurator::SetupPadrix(PadrixMediation _mediation, const std::string& _appKey, const IDataProtection* _policy,
                               const std::string* _segmentName, const std::map<std::string, std::string>* _segments) {
  {
    std::lock_guard<std::mutex> lock(gConfigMutex);
    gMediatorName = GetMediationName(_mediation);
  }
  return PadrixSDK::StartPadrix(_mediation, _appKey, _policy, _segmentName, _segments);
}

void Configurator::SetPadrixSegment(const std::string& _segmentName, const std::map<std::string, std::string>& _segments) {
  PadrixSDK::SetSegment(_segmentName, _segments);
}

void Configurator::SetLoggingEnabled(bool _enabled) {
  gLoggingEnabled = _enabled;
  PadrixSDK::SetLoggingDebug(_enabled);
}
bool Configurator::IsLoggingEnabled() { return gLoggingEnabled; }
void Configurator::SetEventReportingEnabled(bool _enabled) { EventReport::SetEventLogging(_enabled); }

void Configurator::SetUserId(const std::string& _userId) {
  {
    std::lock_guard<std::mutex> lock(gConfigMutex);
    if (gUserId == _userId) return;
    gUserId = _userId;
  }
  PadrixSDK::SetUserId(_userId);
}

std::string Configurator::GetUserId() {
  std::lock_guard<std::mutex> lock(gConfigMutex);
  return gUserId;
}

std::string Configurator::MediatorName() {
  std::lock_guard<std::mutex> lock(gConfigMutex);
  return gMediatorName;
}

void Configurator::SetListener(IConfiguratorListener* _listener) {
  gConfiguratorListener = _listener ? _listener : &gNullConfigurator;
}
IConfiguratorListener& Configurator::Listener() { return *gConfiguratorListener.load(); }

void Interstitials::SetListener(IInterstitialsListener* _listener) {
  gInterstitialsListener = _listener ? _listener : &gNullInterstitials;
}
IInterstitialsListener& Interstitials::Listener() { return *gInterstitialsListener.load(); }
std::shared_ptr<PadrixPlacement> Interstitials::CreatePadrixPlacement(const std::string& _adUnitId) {
  return Made(std::make_shared<PadrixPlacement>(AdFormat::Interstitials, _adUnitId));
}

void RewardedVideos::SetListener(IRewardedVideosListener* _listener) {
  gRewardedListener = _listener ? _listener : &gNullRewarded;
}
IRewardedVideosListener& RewardedVideos::Listener() { return *gRewardedListener.load(); }
std::shared_ptr<PadrixPlacement> RewardedVideos::CreatePadrixPlacement(const std::string& _adUnitId) {
  return Made(std::make_shared<PadrixPlacement>(AdFormat::RewardedVideos, _adUnitId));
}

void Banners::SetListener(IBannersListener* _listener) { gBannersListener = _listener ? _listener : &gNullBanners; }
IBannersListener& Banners::Listener() { return *gBannersListener.load(); }
std::shared_ptr<PadrixBannerPlacement> Banners::CreatePadrixPlacement(const std::string& _adUnitId) {
  return Made(std::make_shared<PadrixBannerPlacement>(_adUnitId));
}

}  // namespace ku::ads
