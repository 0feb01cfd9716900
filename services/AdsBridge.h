#pragma once
// The bridge between the wrapper and the plug-in: start-up and settings (PadrixSDK), the ad calls
// (PadrixAdManagement), the registry of placement listeners by unique key (PadrixAdManagementAux)
// and the two callback routers the plug-in calls, which find the listener by the id passed first.
// The plug-in is the platform's (engine/platform/AdPlugin.h), handed over once by the program;
// without one every call does nothing and returns false.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/platform/AdPlugin.h"
#include "services/AdsTypes.h"

namespace ku::ads {

class PadrixEventListener;

class PadrixSDK {
 public:
  // The running platform's plug-in (none: the warnings of a platform without one are logged and
  // every call is a no-op). The plug-in must outlive its use; UsePlatform(nullptr) before it goes.
  static void UsePlatform(engine::AdPlugin* _plugin);
  static bool StartPadrix(PadrixMediation _mediation, const std::string& _appKey,
                          const IDataProtection* _dataProtection, const std::string* _segmentName,
                          const std::map<std::string, std::string>* _segments);
  static void SetUserId(const std::string& _userId);
  static void SetLoggingDebug(bool _enabled);
  static void SetSegment(const std::string& _segmentName, const std::map<std::string, std::string>& _segments);
  static bool IsPadrixInitialized();
};

class PadrixAdManagement {
 public:
  static void CreateAd(const std::string& _uniqueId, AdFormat _adFormat, const std::string& _placementName);
  static bool LoadAd(const std::string& _uniqueId);
  static bool ShowAd(const std::string& _uniqueId, const std::map<std::string, std::string>& _customParameters);
  static bool ShowBanner(const std::string& _uniqueId, const BannerLayout& _layout);
  static bool RemoveBanner(const std::string& _uniqueId);
  static void DestroyAd(const std::string& _uniqueId);
  static bool IsReady(const std::string& _uniqueId);
};

class PadrixAdManagementAux {
 public:
  // Counter, then format, then a monotonic timestamp in ns: distinct even within one tick.
  static std::string CreateUniqueKey(AdFormat _format);
  static void AddListener(const std::string& _key, std::shared_ptr<PadrixEventListener> _listener);
  static std::shared_ptr<PadrixEventListener> GetListener(const std::string& _key);
  static void RemoveListener(const std::string& _key);
};

}  // namespace ku::ads
