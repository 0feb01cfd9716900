#pragma once
// The ad wrapper's own types: formats and states (whose numbers go to the plug-in), the show and
// banner parameters, what an impression and a reward carry, the data-protection objects, and the
// listener interfaces the game implements, each with a do-nothing listener that fills the slot
// until the game installs its own.
#include <optional>
#include <string>

namespace ku::ads {

inline constexpr const char* kWrapperVersion = "8.0.4";

enum class AdFormat { Banners = 1, Interstitials = 2, OfferWalls = 3, RewardedVideos = 4 };
enum class PlacementState { None = 0, Loading = 1, Ready = 2, RequestingShow = 3, Showing = 4, Hidden = 5 };
enum class PadrixMediation { AdMob = 0, AppLovin = 1, IronSource = 2 };
enum class BannerPosition {
  TOP_LEFT = 0, TOP_CENTER = 1, TOP_RIGHT = 2, CENTERED = 3, BOTTOM_LEFT = 4, BOTTOM_CENTER = 5, BOTTOM_RIGHT = 6
};

// "admob", "applovin", "ironSource"; empty for any other value.
std::string GetMediationName(PadrixMediation _mediation);

// The nearest whole number, a half going to the even one (2.5 → 2, 3.5 → 4).
int RoundHalfToEven(double _value);

struct BannerLayout {
  float maxWidth = 0;
  float maxHeight = 0;
  BannerPosition position = BannerPosition::BOTTOM_CENTER;
};

struct ShowParams {
  std::optional<BannerLayout> layout;
};

struct ImpressionData {
  std::optional<double> RevenueAmount;
  std::string RevenueCurrency;
  std::string AdUnit;
  std::string MediationName;  ///< Configurator::MediatorName when the record was made
};

struct RewardInfo {
  std::string Product;
  double Amount = 0;
};

// Data protection, applied when the mediation starts.
class IDataProtection {
 public:
  virtual ~IDataProtection() = default;
};
class NoDataProtection : public IDataProtection {};
class GDPRDataProtection : public IDataProtection {
 public:
  explicit GDPRDataProtection(bool _consent) : Consent(_consent) {}
  const bool Consent;
};
class CCPADataProtection : public IDataProtection {
 public:
  explicit CCPADataProtection(bool _consent) : Consent(_consent) {}
  const bool Consent;
};

class Placement;

// Listeners may be called on the plug-in's thread: they hand their work to the main thread.
class IConfiguratorListener {
 public:
  virtual ~IConfiguratorListener() = default;
  virtual void OnPadrixInitialized() = 0;
};

class IInterstitialsListener {
 public:
  virtual ~IInterstitialsListener() = default;
  virtual void OnInterstitialLoaded(Placement& _placement, const std::string& _providerName, bool _success) = 0;
  virtual void OnInterstitialShown(Placement& _placement, const std::string& _providerName, bool _success) = 0;
  virtual void OnInterstitialDismissed(Placement& _placement, const std::string& _providerName) = 0;
  virtual void OnInterstitialClicked(Placement& _placement, const std::string& _providerName) = 0;
  virtual void OnInterstitialImpressionRegistered(Placement& _placement, const std::string& _providerName,
                                                  const ImpressionData& _impressionData) = 0;
};

class IRewardedVideosListener {
 public:
  virtual ~IRewardedVideosListener() = default;
  virtual void OnRewardedVideoLoaded(Placement& _placement, const std::string& _providerName, bool _success) = 0;
  virtual void OnRewardedVideoShown(Placement& _placement, const std::string& _providerName, bool _success) = 0;
  virtual void OnRewardedVideoDismissed(Placement& _placement, const std::string& _providerName) = 0;
  virtual void OnRewardedVideoClicked(Placement& _placement, const std::string& _providerName) = 0;
  virtual void OnRewardedVideoRewarded(Placement& _placement, const std::string& _providerName,
                                       const std::string& _currency, int _amount) = 0;
  virtual void OnRewardedVideoImpressionRegistered(Placement& _placement, const std::string& _providerName,
                                                   const ImpressionData& _impressionData) = 0;
};

class IBannersListener {
 public:
  virtual ~IBannersListener() = default;
  virtual void OnBannerLoaded(Placement& _placement, const std::string& _providerName, bool _success) = 0;
  virtual void OnBannerShown(Placement& _placement, const std::string& _providerName, bool _success) = 0;
  virtual void OnBannerDismissed(Placement& _placement, const std::string& _providerName) = 0;
  virtual void OnBannerClicked(Placement& _placement, const std::string& _providerName) = 0;
  virtual void OnBannerImpressionRegistered(Placement& _placement, const std::string& _providerName,
                                            const ImpressionData& _impressionData) = 0;
};

// The listeners in a slot before the game installs its own (and after it passes none).
class NullConfiguratorListener : public IConfiguratorListener {
 public:
  void OnPadrixInitialized() override {}
};
class NullInterstitialsListener : public IInterstitialsListener {
 public:
  void OnInterstitialLoaded(Placement&, const std::string&, bool) override {}
  void OnInterstitialShown(Placement&, const std::string&, bool) override {}
  void OnInterstitialDismissed(Placement&, const std::string&) override {}
  void OnInterstitialClicked(Placement&, const std::string&) override {}
  void OnInterstitialImpressionRegistered(Placement&, const std::string&, const ImpressionData&) override {}
};
class NullRewardedVideosListener : public IRewardedVideosListener {
 public:
  void OnRewardedVideoLoaded(Placement&, const std::string&, bool) override {}
  void OnRewardedVideoShown(Placement&, const std::string&, bool) override {}
  void OnRewardedVideoDismissed(Placement&, const std::string&) override {}
  void OnRewardedVideoClicked(Placement&, const std::string&) override {}
  void OnRewardedVideoRewarded(Placement&, const std::string&, const std::string&, int) override {}
  void OnRewardedVideoImpressionRegistered(Placement&, const std::string&, const ImpressionData&) override {}
};
class NullBannersListener : public IBannersListener {
 public:
  void OnBannerLoaded(Placement&, const std::string&, bool) override {}
  void OnBannerShown(Placement&, const std::string&, bool) override {}
  void OnBannerDismissed(Placement&, const std::string&) override {}
  void OnBannerClicked(Placement&, const std::string&) override {}
  void OnBannerImpressionRegistered(Placement&, const std::string&, const ImpressionData&) override {}
};

}  // namespace ku::ads
