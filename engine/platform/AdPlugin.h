#pragma once
// The ad-mediation plug-in as the game's wrapper reaches it: the static methods of its two native
// classes and the three callback interfaces the native side calls. Names, argument order and types
// are the plug-in's own (Java names kept, lower camel); a native String is std::string, a HashMap
// is a map of texts passed as a pointer (null: absent or empty), a callback is the object that
// receives it. The plug-in may call the callbacks on any thread, before or after the call that
// asked for them returned, and every ad callback carries the ad's unique id first.
#include <map>
#include <string>

namespace engine {

using PluginMap = std::map<std::string, std::string>;

// "com.kelvaro.padrixunityplugin.PadrixSDKInitialisationCallback"
class PadrixSDKInitialisationCallback {
 public:
  virtual ~PadrixSDKInitialisationCallback() = default;
  virtual void onInitialisationCompleted() = 0;
  virtual void onInitialisationFailed(const std::string& error) = 0;
};

// "com.kelvaro.padrixunityplugin.PadrixAdsAdLoadCallback"
class PadrixAdsAdLoadCallback {
 public:
  virtual ~PadrixAdsAdLoadCallback() = default;
  virtual void onAdLoaded(const std::string& id, const std::string& network) = 0;
  virtual void onAdFailedToLoad(const std::string& id, const std::string& error) = 0;
};

// "com.kelvaro.padrixunityplugin.PadrixAdsAdEventCallback"
class PadrixAdsAdEventCallback {
 public:
  virtual ~PadrixAdsAdEventCallback() = default;
  virtual void onAdShown(const std::string& id, const std::string& network) = 0;
  virtual void onAdShowFailed(const std::string& id, const std::string& network, const std::string& error) = 0;
  virtual void onAdClicked(const std::string& id, const std::string& network) = 0;
  virtual void onAdDismissed(const std::string& id, const std::string& network) = 0;
  virtual void onAdImpressionRegistered(const std::string& id, const std::string& network,
                                        const std::string& currency, double revenue,
                                        const std::string& adUnitId) = 0;
  virtual void onAdRewarded(const std::string& id, const std::string& network, const std::string& product,
                            double amount) = 0;
};

// "com.kelvaro.padrixunityplugin.PadrixSDKWrapper". The activity the phone passes first to
// "startMediation" has no counterpart here. The callback must outlive the plug-in.
class PadrixSDKWrapper {
 public:
  virtual ~PadrixSDKWrapper() = default;
  virtual bool startMediation(PadrixSDKInitialisationCallback* callback, int mediation, const std::string& appKey,
                              const std::string& segmentName, const PluginMap* segments) = 0;
  virtual void setUserId(const std::string& userId) = 0;
  virtual void setLoggingDebug(bool enabled) = 0;
  virtual void setSegment(const std::string& segmentName, const PluginMap* segments) = 0;
  virtual bool isPadrixInitialized() = 0;
  virtual void setGDPRDataProtection(bool consent) = 0;
  virtual void setCCPADataProtection(bool consent) = 0;
};

// "com.kelvaro.padrixunityplugin.PadrixAdsManagementWrapper". The callbacks must outlive the
// plug-in (the wrapper shares one of each among all its ads).
class PadrixAdsManagementWrapper {
 public:
  virtual ~PadrixAdsManagementWrapper() = default;
  virtual void createAd(const std::string& uniqueId, int adFormat, const std::string& placementName,
                        PadrixAdsAdEventCallback* callback) = 0;
  virtual bool loadAd(const std::string& uniqueId, PadrixAdsAdLoadCallback* callback) = 0;
  virtual bool showAd(const std::string& uniqueId, const PluginMap* customParameters) = 0;
  virtual bool isReady(const std::string& uniqueId) = 0;
  virtual bool showBanner(const std::string& uniqueId, int position, float maxWidth, float maxHeight) = 0;
  virtual bool removeBanner(const std::string& uniqueId) = 0;
  virtual void destroyAd(const std::string& uniqueId) = 0;
};

// Both classes of one plug-in.
class AdPlugin : public PadrixSDKWrapper, public PadrixAdsManagementWrapper {};

}  // namespace engine
