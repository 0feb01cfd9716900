#pragma once
// The wrapper's facade for the game: start-up and settings (Configurator) and one class per ad
// format holding the game's listener and making placements. Listener slots always hold a
// listener; the game's listeners must outlive their installation (install none before they go).
#include <map>
#include <memory>
#include <string>

#include "services/AdsPlacement.h"
#include "services/AdsTypes.h"

namespace ku::ads {

class Configurator {
 public:
  static bool SetupPadrix(PadrixMediation _mediation, const std::string& _appKey, const IDataProtection* _policy,
                          const std::string* _segmentName, const std::map<std::string, std::string>* _segments);
  static void SetPadrixSegment(const std::string& _segmentName, const std::map<std::string, std::string>& _segments);
  static void SetLoggingEnabled(bool _enabled);
  static bool IsLoggingEnabled();
  static void SetEventReportingEnabled(bool _enabled);
  static void SetUserId(const std::string& _userId);
  static std::string GetUserId();
  static std::string MediatorName();
  static void SetListener(IConfiguratorListener* _listener);
  static IConfiguratorListener& Listener();
};

class Interstitials {
 public:
  static void SetListener(IInterstitialsListener* _listener);
  static IInterstitialsListener& Listener();
  static std::shared_ptr<PadrixPlacement> CreatePadrixPlacement(const std::string& _adUnitId);
};

class RewardedVideos {
 public:
  static void SetListener(IRewardedVideosListener* _listener);
  static IRewardedVideosListener& Listener();
  static std::shared_ptr<PadrixPlacement> CreatePadrixPlacement(const std::string& _adUnitId);
};

class Banners {
 public:
  static void SetListener(IBannersListener* _listener);
  static IBannersListener& Listener();
  static std::shared_ptr<PadrixBannerPlacement> CreatePadrixPlacement(const std::string& _adUnitId);
};

}  // namespace ku::ads
