#include "services/AdsPlacement.h"

#include <cmath>

#include "services/AdsBridge.h"
#include "services/AdsConfigurator.h"
#include "services/AdsEventReport.h"

namespace ku::ads {
namespace {

const char* kCannotLoad = "Unable to call the load function from the native wrapper placement.";
const char* kCannotShow = "Unable to call the show function from the native wrapper placement.";

Placement::Predicate Never() {
  return [] { return false; };
}

}  // namespace

std::string GetMediationName(PadrixMediation _mediation) {
  switch (_mediation) {
    case PadrixMediation::AdMob: return "admob";
    case PadrixMediation::AppLovin: return "applovin";
    case PadrixMediation::IronSource: return "ironSource";
  }
  return "";
}

int RoundHalfToEven(double _value) {
  const double down = std::floor(_value);
  const double frac = _value - down;
  double r = frac < 0.5 ? down : frac > 0.5 ? down + 1 : (std::fmod(down, 2.0) == 0 ? down : down + 1);
  return static_cast<int>(r);
}

Placement::Placement(AdFormat _format, std::string _mediatorKey)
    : format_(_format), mediatorKey_(std::move(_mediatorKey)), eventReportingName_(mediatorKey_),
      playOnSuccessPredicate_(Never()) {}

std::map<std::string, std::string> Placement::CustomParams() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return customParams_;
}
void Placement::SetCustomParams(std::map<std::string, std::string> _params) {
  std::lock_guard<std::mutex> lock(mutex_);
  customParams_ = std::move(_params);
}
std::string Placement::EventReportingName() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return eventReportingName_;
}
void Placement::SetEventReportingName(const std::string& _name) {
  std::lock_guard<std::mutex> lock(mutex_);
  eventReportingName_ = _name;
}
PlacementState Placement::State() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return state_;
}
void Placement::SetState(PlacementState _state) {
  std::lock_guard<std::mutex> lock(mutex_);
  state_ = _state;
}
ShowParams Placement::LastShowParams() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return showParams_;
}

std::string Placement::RequestIdOr(const std::function<std::string()>& _make) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (requestId_.empty()) requestId_ = _make();
  return requestId_;
}
void Placement::ClearRequestId() {
  std::lock_guard<std::mutex> lock(mutex_);
  requestId_.clear();
}

bool Placement::Preload() {
  PlacementState before;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    before = state_;
    state_ = PlacementState::Loading;
  }
  EventReport::StartLoad(*this);
  if (PreloadImpl()) return true;
  SetState(before);
  OnPlacementLoaded(UNKNOWN_NETWORK, false, kCannotLoad);
  return false;
}

bool Placement::Show(const ShowParams& _showParams) {
  PlacementState before;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    before = state_;
    showParams_ = _showParams;
    state_ = PlacementState::RequestingShow;
  }
  if (ShowImpl()) return true;
  SetState(before);
  OnPlacementShown(UNKNOWN_NETWORK, false, kCannotShow);
  return false;
}

bool Placement::ShowAsync(const ShowParams& _showParams, Predicate _predicate) {
  if (IsReady()) return Show(_showParams);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    showParams_ = _showParams;
    playOnSuccessPredicate_ = _predicate ? std::move(_predicate) : [] { return true; };
  }
  if (Preload()) return true;
  std::lock_guard<std::mutex> lock(mutex_);
  playOnSuccessPredicate_ = Never();
  return false;
}

void Placement::OnPlacementLoaded(const std::string& _network, bool _success, const std::string& _message) {
  SetState(_success ? PlacementState::Ready : PlacementState::None);
  EventReport::LoadEnded(*this, _network, _success, _message);
  switch (format_) {
    case AdFormat::RewardedVideos: RewardedVideos::Listener().OnRewardedVideoLoaded(*this, _network, _success); break;
    case AdFormat::Interstitials: Interstitials::Listener().OnInterstitialLoaded(*this, _network, _success); break;
    case AdFormat::Banners: Banners::Listener().OnBannerLoaded(*this, _network, _success); break;
    case AdFormat::OfferWalls: break;
  }
  Predicate predicate;
  ShowParams params;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    predicate = std::exchange(playOnSuccessPredicate_, Never());
    params = showParams_;
  }
  if (_success && predicate && predicate()) Show(params);
}

void Placement::OnPlacementShown(const std::string& _network, bool _success, const std::string& _message) {
  SetState(_success ? PlacementState::Showing : PlacementState::None);
  EventReport::Shown(*this, _network, _success, _message);
  switch (format_) {
    case AdFormat::RewardedVideos: RewardedVideos::Listener().OnRewardedVideoShown(*this, _network, _success); break;
    case AdFormat::Interstitials: Interstitials::Listener().OnInterstitialShown(*this, _network, _success); break;
    case AdFormat::Banners: Banners::Listener().OnBannerShown(*this, _network, _success); break;
    case AdFormat::OfferWalls: break;
  }
}

void Placement::OnPlacementDismissed(const std::string& _network) {
  SetState(PlacementState::None);
  EventReport::Dismissed(*this, _network);
  switch (format_) {
    case AdFormat::RewardedVideos: RewardedVideos::Listener().OnRewardedVideoDismissed(*this, _network); break;
    case AdFormat::Interstitials: Interstitials::Listener().OnInterstitialDismissed(*this, _network); break;
    case AdFormat::Banners: Banners::Listener().OnBannerDismissed(*this, _network); break;
    case AdFormat::OfferWalls: break;
  }
}

void Placement::OnPlacementClicked(const std::string& _network) {
  EventReport::Clicked(*this, _network);
  switch (format_) {
    case AdFormat::RewardedVideos: RewardedVideos::Listener().OnRewardedVideoClicked(*this, _network); break;
    case AdFormat::Interstitials: Interstitials::Listener().OnInterstitialClicked(*this, _network); break;
    case AdFormat::Banners: Banners::Listener().OnBannerClicked(*this, _network); break;
    case AdFormat::OfferWalls: break;
  }
}

void Placement::OnPlacementRewarded(const std::string& _network, const std::string& _product, int _amount) {
  EventReport::RewardTrigger(*this, _network);
  if (format_ == AdFormat::RewardedVideos)
    RewardedVideos::Listener().OnRewardedVideoRewarded(*this, _network, _product, _amount);
}

void Placement::OnPlacementImpressionRegistered(const std::string& _network, const ImpressionData& _data) {
  switch (format_) {
    case AdFormat::RewardedVideos: RewardedVideos::Listener().OnRewardedVideoImpressionRegistered(*this, _network, _data); break;
    case AdFormat::Interstitials: Interstitials::Listener().OnInterstitialImpressionRegistered(*this, _network, _data); break;
    case AdFormat::Banners: Banners::Listener().OnBannerImpressionRegistered(*this, _network, _data); break;
    case AdFormat::OfferWalls: break;
  }
}

PadrixPlacement::PadrixPlacement(AdFormat _format, const std::string& _mediatorKey)
    : Placement(_format, _mediatorKey), uniqueKey_(PadrixAdManagementAux::CreateUniqueKey(_format)) {}

void PadrixPlacement::Register() {
  EventListener = std::make_shared<PadrixEventListener>(weak_from_this());
  PadrixAdManagementAux::AddListener(uniqueKey_, EventListener);
  PadrixAdManagement::CreateAd(uniqueKey_, Format(), MediatorKey());
}

bool PadrixPlacement::IsReady() { return !uniqueKey_.empty() && PadrixAdManagement::IsReady(uniqueKey_); }
bool PadrixPlacement::PreloadImpl() { return !uniqueKey_.empty() && PadrixAdManagement::LoadAd(uniqueKey_); }
bool PadrixPlacement::ShowImpl() { return !uniqueKey_.empty() && PadrixAdManagement::ShowAd(uniqueKey_, CustomParams()); }

void PadrixPlacement::DisposeImpl() {
  if (uniqueKey_.empty()) return;
  PadrixAdManagement::DestroyAd(uniqueKey_);
  PadrixAdManagementAux::RemoveListener(uniqueKey_);
  EventListener.reset();
  uniqueKey_.clear();
}

bool PadrixBannerPlacement::ShowImpl() {
  const ShowParams params = LastShowParams();
  return !uniqueKey().empty() && PadrixAdManagement::ShowBanner(uniqueKey(), params.layout.value_or(BannerLayout{}));
}

bool PadrixBannerPlacement::RemoveBanner() {
  const bool ok = !uniqueKey().empty() && PadrixAdManagement::RemoveBanner(uniqueKey());
  if (ok) SetState(PlacementState::None);
  return ok;
}

void PadrixEventListener::OnAdLoaded(const std::string& _network) {
  if (auto p = placement_.lock()) p->OnPlacementLoaded(_network, true, "");
}
void PadrixEventListener::OnAdFailedToLoad(const std::string& _error) {
  if (auto p = placement_.lock()) p->OnPlacementLoaded("", false, _error);
}
void PadrixEventListener::OnAdShown(const std::string& _network) {
  if (auto p = placement_.lock()) p->OnPlacementShown(_network, true, "");
}
void PadrixEventListener::OnAdShowFailed(const std::string& _network, const std::string& _error) {
  if (auto p = placement_.lock()) p->OnPlacementShown(_network, false, _error);
}
void PadrixEventListener::OnAdDismissed(const std::string& _network) {
  if (auto p = placement_.lock()) p->OnPlacementDismissed(_network);
}
void PadrixEventListener::OnAdClicked(const std::string& _network) {
  if (auto p = placement_.lock()) p->OnPlacementClicked(_network);
}
void PadrixEventListener::OnAdImpressionRegistered(const std::string& _network, const std::string& _currency,
                                                   double _revenue, const std::string& _adUnitId) {
  if (auto p = placement_.lock())
    p->OnPlacementImpressionRegistered(_network, ImpressionData{_revenue, _currency, _adUnitId, Configurator::MediatorName()});
}
void PadrixEventListener::OnAdRewarded(const std::string& _network, const std::string& _product, double _amount) {
  if (auto p = placement_.lock()) p->OnPlacementRewarded(_network, _product, RoundHalfToEven(_amount));
}

}  // namespace ku::ads
