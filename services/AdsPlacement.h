#pragma once
// Placements: one advert slot of the mediation service (an ad unit id) and its state. The state,
// the request id and the show parameters are written by the game's thread and the plug-in's
// callbacks alike, so they sit behind the placement's lock; the format listeners are always
// called with the lock released.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "services/AdsTypes.h"

namespace ku::ads {

class PadrixEventListener;

class Placement {
 public:
  using Predicate = std::function<bool()>;
  static constexpr const char* UNKNOWN_NETWORK = "Unknown";

  Placement(AdFormat _format, std::string _mediatorKey);
  virtual ~Placement() = default;
  Placement(const Placement&) = delete;
  Placement& operator=(const Placement&) = delete;

  std::map<std::string, std::string> CustomParams() const;
  void SetCustomParams(std::map<std::string, std::string> _params);
  std::string EventReportingName() const;
  void SetEventReportingName(const std::string& _name);
  PlacementState State() const;
  const std::string& MediatorKey() const { return mediatorKey_; }
  AdFormat Format() const { return format_; }
  ShowParams LastShowParams() const;

  bool IsLoading() const { return State() == PlacementState::Loading; }
  bool IsRequestingShow() const { return State() == PlacementState::RequestingShow; }
  bool IsShowing() const { return State() == PlacementState::Showing; }
  virtual bool IsReady() = 0;

  bool Preload();
  // Does not check readiness: callers do.
  bool Show(const ShowParams& _showParams);
  bool ShowAsync(const ShowParams& _showParams, Predicate _predicate);
  void Dispose() { DisposeImpl(); }

  // The funnel's request id: the current one, or a new one from `_make` when there is none.
  std::string RequestIdOr(const std::function<std::string()>& _make);
  void ClearRequestId();

  // What the plug-in's callbacks report, already translated.
  virtual void OnPlacementLoaded(const std::string& _network, bool _success, const std::string& _message);
  virtual void OnPlacementShown(const std::string& _network, bool _success, const std::string& _message);
  virtual void OnPlacementDismissed(const std::string& _network);
  virtual void OnPlacementClicked(const std::string& _network);
  virtual void OnPlacementRewarded(const std::string& _network, const std::string& _product, int _amount);
  virtual void OnPlacementImpressionRegistered(const std::string& _network, const ImpressionData& _data);

 protected:
  virtual bool PreloadImpl() = 0;
  virtual bool ShowImpl() = 0;
  virtual void DisposeImpl() = 0;
  void SetState(PlacementState _state);

 private:
  const AdFormat format_;
  const std::string mediatorKey_;
  mutable std::mutex mutex_;
  std::map<std::string, std::string> customParams_;
  std::string eventReportingName_;
  PlacementState state_ = PlacementState::None;
  std::string requestId_;
  ShowParams showParams_;
  Predicate playOnSuccessPredicate_;
};

// The mediation's placement of interstitials and rewarded videos, reached through the bridge by
// its unique key. Made through the format's CreatePadrixPlacement (shared: a callback in flight
// keeps it alive).
class PadrixPlacement : public Placement, public std::enable_shared_from_this<PadrixPlacement> {
 public:
  PadrixPlacement(AdFormat _format, const std::string& _mediatorKey);
  // Registers its listener under its key and asks the plug-in to create the ad.
  void Register();
  bool IsReady() override;
  const std::string& uniqueKey() const { return uniqueKey_; }

 protected:
  bool PreloadImpl() override;
  bool ShowImpl() override;
  void DisposeImpl() override;

 private:
  std::string uniqueKey_;
  std::shared_ptr<PadrixEventListener> EventListener;
};

class PadrixBannerPlacement : public PadrixPlacement {
 public:
  explicit PadrixBannerPlacement(const std::string& _mediatorKey) : PadrixPlacement(AdFormat::Banners, _mediatorKey) {}
  bool RemoveBanner();

 protected:
  bool ShowImpl() override;
};

// Translates the plug-in's callbacks for one placement (held weakly: a callback for a placement
// already gone is dropped).
class PadrixEventListener {
 public:
  explicit PadrixEventListener(std::weak_ptr<PadrixPlacement> _placement) : placement_(std::move(_placement)) {}
  void OnAdLoaded(const std::string& _network);
  void OnAdFailedToLoad(const std::string& _error);
  void OnAdShown(const std::string& _network);
  void OnAdShowFailed(const std::string& _network, const std::string& _error);
  void OnAdDismissed(const std::string& _network);
  void OnAdClicked(const std::string& _network);
  void OnAdImpressionRegistered(const std::string& _network, const std::string& _currency, double _revenue,
                                const std::string& _adUnitId);
  void OnAdRewarded(const std::string& _network, const std::string& _product, double _amount);

 private:
  std::weak_ptr<PadrixPlacement> placement_;
};

}  // namespace ku::ads
