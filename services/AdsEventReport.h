#pragma once
// The ad funnel: each step of a placement's load-show-dismiss cycle as an "analytics_event" on the
// application event bus ("video_ad_funnel" for rewarded videos, "interstitial_banner_funnel" for
// interstitials), while event reporting is on. Its shared maps are locked; the bus is called
// with the lock released.
#include <map>
#include <string>

#include "services/AdsTypes.h"

namespace ku::ads {

class Placement;

class EventReport {
 public:
  static void SetEventLogging(bool _enabled);
  static bool EventLogging();

  static void RewardedVideosButtonPress(Placement* _placement);
  static void RewardedVideosRewardAttribution(Placement* _placement, const std::string& _product, int _amount);
  static void AdOpportunity(Placement* _placement);

  // The wrapper's own steps.
  static void StartLoad(Placement& _placement);
  static void LoadEnded(Placement& _placement, const std::string& _network, bool _success, const std::string& _message);
  static void Shown(Placement& _placement, const std::string& _network, bool _success, const std::string& _message);
  static void Clicked(Placement& _placement, const std::string& _network);
  static void Dismissed(Placement& _placement, const std::string& _network);
  static void RewardTrigger(Placement& _placement, const std::string& _network);
};

}  // namespace ku::ads
