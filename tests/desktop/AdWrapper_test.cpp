// The ad wrapper against the simulated network: every callback path of a placement, the keys and
// the routing, rounding of rewards, the funnel report.
#include <set>

#include "AdWrapperFixture.h"
#include "services/AdsEventReport.h"

namespace {

using Outcome = SimulatedAdNetwork::Outcome;
using ku::ads::PlacementState;

// One scripted outcome and everything it should cause. The listener lines and the funnel steps are
// kept apart because they do not match one to one: start_load has no line and an impression has no
// step.
struct CallbackPath {
  const char* name;
  bool rewarded;
  Outcome outcome;
  // What Show returns at once, not whether the advert appeared: a ShowFailure returns true and is
  // reported later by callback. Not looked at when the load is not filled.
  bool showReturns;
  std::vector<std::string> lines;  // what reaches the format listener, in order
  std::vector<std::string> steps;  // the funnel steps, in order
};

// googletest finds this by argument-dependent lookup and prints the row's name instead of its
// bytes.
void PrintTo(const CallbackPath& _path, std::ostream* _os) { *_os << _path.name; }

class AdCallbackPaths : public AdWrapperTest, public ::testing::WithParamInterface<CallbackPath> {};

TEST_P(AdCallbackPaths, ReachTheListenerAndTheFunnelInOrder) {
  const CallbackPath& path = GetParam();
  // Scripted before the placement loads, so the outcome applies to this advert.
  network->ScriptNext(path.outcome);
  auto placement = path.rewarded ? ku::ads::RewardedVideos::CreatePadrixPlacement("0123456789abcdef")
                                 : ku::ads::Interstitials::CreatePadrixPlacement("fedcba9876543210");
  // Preload succeeds even for the row without fill: it reports that loading has begun, and the
  // missing fill arrives with the next Advance.
  ASSERT_TRUE(placement->Preload());
  EXPECT_TRUE(placement->IsLoading());
  Advance(1.0);
  const bool filled = path.outcome != Outcome::NoFill;
  EXPECT_EQ(placement->IsReady(), filled);
  EXPECT_EQ(placement->State(), filled ? PlacementState::Ready : PlacementState::None);
  if (filled) {
    EXPECT_EQ(placement->Show({}), path.showReturns);
    // Long enough for the advert to be shown, rewarded and dismissed, so the lists below are
    // complete.
    Advance(10.0);
  }
  // Each path ends in None, whether the advert was dismissed, failed to show or did not load, so
  // the placement is free to load again.
  EXPECT_EQ(placement->State(), PlacementState::None);
  EXPECT_EQ(listeners.Lines(), path.lines);
  EXPECT_EQ(Steps(), path.steps);
  placement->Dispose();
}

const std::string kR = "rewarded";
const std::string kI = "interstitial";
// The lambda at the end names each test after its row, so names must be unique and made of
// characters googletest accepts. In RewardedFill the five lines and five steps differ: the steps
// begin with start_load, while the lines hold an impression.
INSTANTIATE_TEST_SUITE_P(
    SimulatedNetwork, AdCallbackPaths,
    ::testing::Values(
        CallbackPath{"RewardedFill", true, Outcome::Fill, true,
                     {kR + " loaded 1", kR + " shown 1", kR + " impression", kR + " reward 1", kR + " dismissed"},
                     {"start_load", "end_load_success", "show", "reward_trigger", "dismiss"}},
        CallbackPath{"RewardedNoFill", true, Outcome::NoFill, false, {kR + " loaded 0"}, {"start_load", "end_load_failure"}},
        CallbackPath{"RewardedShowFailure", true, Outcome::ShowFailure, true, {kR + " loaded 1", kR + " shown 0"},
                     {"start_load", "end_load_success", "unavailable"}},
        CallbackPath{"RewardedEarlyClose", true, Outcome::EarlyClose, true,
                     {kR + " loaded 1", kR + " shown 1", kR + " impression", kR + " dismissed"},
                     {"start_load", "end_load_success", "show", "dismiss"}},
        CallbackPath{"RewardedTwice", true, Outcome::DoubleReward, true,
                     {kR + " loaded 1", kR + " shown 1", kR + " impression", kR + " reward 1", kR + " reward 1",
                      kR + " dismissed"},
                     {"start_load", "end_load_success", "show", "reward_trigger", "reward_trigger", "dismiss"}},
        // The network refuses on the calling thread and the call returns false: both are told.
        CallbackPath{"RewardedSynchronousFailure", true, Outcome::SyncFailure, false,
                     {kR + " loaded 1", kR + " shown 0", kR + " shown 0"},
                     {"start_load", "end_load_success", "unavailable", "unavailable"}},
        CallbackPath{"InterstitialFill", false, Outcome::Fill, true,
                     {kI + " loaded 1", kI + " shown 1", kI + " impression", kI + " dismissed"},
                     {"start_load", "end_load_success", "show", "dismiss"}},
        CallbackPath{"InterstitialShowFailure", false, Outcome::ShowFailure, true, {kI + " loaded 1", kI + " shown 0"},
                     {"start_load", "end_load_success", "unavailable"}}),
    [](const auto& _row) { return std::string(_row.param.name); });

// Covers two ways for a placement to go: Dispose in the middle of a show, and dropping the last
// reference while a load is under way. The network still has callbacks due in both cases, and none
// may reach the listener.
TEST_F(AdWrapperTest, CallbacksAfterDisposeAreDropped) {
  auto placement = ku::ads::RewardedVideos::CreatePadrixPlacement("0123456789abcdef");
  placement->Preload();
  Advance(1.0);
  ASSERT_TRUE(placement->Show({}));
  Advance(0.5);  // shown; the reward and the dismissal are still to come
  placement->Dispose();
  Advance(10.0);
  EXPECT_EQ(listeners.Lines(), (std::vector<std::string>{kR + " loaded 1", kR + " shown 1", kR + " impression"}));
  placement.reset();
  network->ScriptNext(Outcome::Fill);
  auto again = ku::ads::Interstitials::CreatePadrixPlacement("fedcba9876543210");
  again->Preload();
  again.reset();  // gone before its load answers
  Advance(1.0);
  // The same three lines as before: the dropped interstitial's load added nothing, not even a
  // failure.
  EXPECT_EQ(listeners.Lines().size(), 3u);
}

TEST_F(AdWrapperTest, StartUpReachesTheConfiguratorListenerAndAppliesTheDataProtection) {
  ku::ads::GDPRDataProtection gdpr(true);
  ASSERT_TRUE(ku::ads::Configurator::SetupPadrix(ku::ads::PadrixMediation::IronSource, "key", &gdpr, nullptr, nullptr));
  EXPECT_EQ(ku::ads::Configurator::MediatorName(), "ironSource");
  // A true result from SetupPadrix means that the start was accepted; the listener hears of it
  // once the network's clock has moved.
  EXPECT_TRUE(listeners.Lines().empty());
  Advance(1.0);
  EXPECT_EQ(listeners.Lines(), std::vector<std::string>{"initialized"});
  EXPECT_TRUE(ku::ads::PadrixSDK::IsPadrixInitialized());
  // The data protection has to reach the network before mediation starts. The null arguments cause
  // no calls of their own.
  EXPECT_EQ(network->Calls(), (std::vector<std::string>{"setGDPRDataProtection", "startMediation"}));
}

TEST_F(AdWrapperTest, SameUserIdTwiceReachesTheNetworkOnce) {
  ku::ads::Configurator::SetUserId("player-1");
  ku::ads::Configurator::SetUserId("player-1");
  ku::ads::Configurator::SetUserId("");
  // Three calls give two: the repeated id is dropped, while the empty one differs from "player-1"
  // and is passed on.
  EXPECT_EQ(network->Calls(), (std::vector<std::string>{"setUserId", "setUserId"}));
}

TEST_F(AdWrapperTest, KeysMadeWithinOneMillisecondDiffer) {
  std::set<std::string> keys;
  const auto start = std::chrono::steady_clock::now();
  int made = 0;
  // Runs for at least a millisecond and makes at least two keys, so even a slow machine has a pair
  // to compare. One duplicate would leave the set smaller than the count.
  while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(1) || made < 2) {
    keys.insert(ku::ads::PadrixAdManagementAux::CreateUniqueKey(ku::ads::AdFormat::RewardedVideos));
    ++made;
  }
  EXPECT_EQ(keys.size(), static_cast<size_t>(made));
  auto a = ku::ads::Interstitials::CreatePadrixPlacement("x");
  auto b = ku::ads::Interstitials::CreatePadrixPlacement("x");
  // The unit id is the same for both, so the key that routes callbacks cannot be derived from it
  // alone.
  EXPECT_NE(a->uniqueKey(), b->uniqueKey());
}

TEST(AdRewardRounding, HalvesGoToTheEvenNumber) {
  // Exact halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4, and -2.5 gives -2. The
  // halves are exact in binary; 2.4999 and 2.5001 are no ties and go to the nearest number.
  const std::pair<double, int> cases[] = {{2.5, 2}, {3.5, 4}, {0.5, 0}, {1.5, 2}, {2.4999, 2}, {2.5001, 3}, {7.0, 7}, {-2.5, -2}};
  for (const auto& [value, rounded] : cases) EXPECT_EQ(ku::ads::RoundHalfToEven(value), rounded) << value;
}

// A plug-in that only remembers its callbacks, so a test can call them with any values.
class CapturingPlugin : public SimulatedAdNetwork {
 public:
  CapturingPlugin() : SimulatedAdNetwork(Options{}) {}
  void createAd(const std::string& id, int format, const std::string& name, engine::PadrixAdsAdEventCallback* cb) override {
    // A borrowed pointer to the callbacks of the advert created last; a later createAd replaces
    // it.
    events = cb;
    SimulatedAdNetwork::createAd(id, format, name, cb);
  }
  engine::PadrixAdsAdEventCallback* events = nullptr;
};

// Calls the callbacks directly, without a load, so the amounts and network names are the test's
// own and no clock is needed.
TEST_F(AdWrapperTest, RewardAmountsAreRoundedAndADismissWithoutNetworkAssumesTheShownOne) {
  CapturingPlugin plugin;
  // The plug-in is a local object, so the fixture's network must be put back as the platform
  // before this test returns.
  ku::ads::PadrixSDK::UsePlatform(&plugin);
  auto placement = ku::ads::RewardedVideos::CreatePadrixPlacement("0123456789abcdef");
  ASSERT_NE(plugin.events, nullptr);
  // Callbacks are routed by the placement's unique key, not by the unit id it was created with.
  const std::string id = placement->uniqueKey();
  plugin.events->onAdShown(id, "NetN");
  plugin.events->onAdRewarded(id, "NetN", "coins", 2.5);
  plugin.events->onAdRewarded(id, "NetN", "coins", 3.5);
  // With "UNKNOWN" as the network, the funnel falls back on the one that onAdShown gave and marks
  // it, which yields "NetN (Assumed)".
  plugin.events->onAdDismissed(id, "UNKNOWN");
  plugin.events->onAdDismissed("no-such-ad", "NetN");  // no listener under that key: ignored
  EXPECT_EQ(listeners.Lines(), (std::vector<std::string>{kR + " shown 1", kR + " reward 2", kR + " reward 4", kR + " dismissed"}));
  const auto events = Events();
  // One show, two rewards and one dismissal. The call for the unknown key adds neither a line nor
  // an event.
  ASSERT_EQ(events.size(), 4u);
  const auto& dismiss = events.back()["payload"];
  EXPECT_EQ(dismiss["step"], "dismiss");
  EXPECT_EQ(dismiss["network"], "NetN (Assumed)");
  EXPECT_EQ(events.back()["event_name"], "video_ad_funnel");
  EXPECT_EQ(dismiss["tech_version"], "8.0.4");
  // One request id spans the cycle; the dismissal ends it.
  EXPECT_EQ(events.front()["payload"]["request_id"], dismiss["request_id"]);
  placement->Dispose();
  ku::ads::PadrixSDK::UsePlatform(network.get());
}

TEST_F(AdWrapperTest, TwoPlacementsLoadedInOneStepGetTheirOwnRequestIds) {
  auto a = ku::ads::RewardedVideos::CreatePadrixPlacement("a");
  auto b = ku::ads::Interstitials::CreatePadrixPlacement("b");
  a->Preload();
  b->Preload();
  // No Advance is needed: Preload publishes start_load before it returns. Ids taken from the time
  // alone could be equal for these two.
  const auto events = Events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_NE(events[0]["payload"]["request_id"], events[1]["payload"]["request_id"]);
  // The event name follows the placement's format: an interstitial reports under another name than
  // the video_ad_funnel of rewarded adverts.
  EXPECT_EQ(events[1]["event_name"], "interstitial_banner_funnel");
  EXPECT_EQ(events[1]["payload"]["type"], "interstitial");
  ku::ads::EventReport::AdOpportunity(b.get());
  ku::ads::EventReport::AdOpportunity(nullptr);
  ku::ads::EventReport::RewardedVideosButtonPress(b.get());  // not a rewarded placement: nothing
  // Of the three report calls one publishes a step: the null placement and the button press for an
  // interstitial are ignored.
  EXPECT_EQ(Steps(), (std::vector<std::string>{"start_load", "start_load", "opportunity"}));
}

TEST_F(AdWrapperTest, WithReportingOffPlacementsWorkAndNothingIsPublished) {
  // Start switched reporting on, so it is switched off here before the placement does anything.
  ku::ads::Configurator::SetEventReportingEnabled(false);
  auto placement = ku::ads::RewardedVideos::CreatePadrixPlacement("a");
  placement->Preload();
  Advance(1.0);
  EXPECT_TRUE(placement->IsReady());
  EXPECT_TRUE(Steps().empty());
}

TEST_F(AdWrapperTest, WithoutAPlatformEveryCallFailsAsAFailedLoadOrShow) {
  ku::ads::PadrixSDK::UsePlatform(nullptr);
  EXPECT_FALSE(ku::ads::Configurator::SetupPadrix(ku::ads::PadrixMediation::AdMob, "k", nullptr, nullptr, nullptr));
  auto placement = ku::ads::RewardedVideos::CreatePadrixPlacement("a");
  EXPECT_FALSE(placement->Preload());
  EXPECT_EQ(placement->State(), PlacementState::None);
  EXPECT_FALSE(placement->Show({}));
  // Both failures are told on the calling thread, before Preload and Show return, since there is
  // no network whose clock could deliver them.
  EXPECT_EQ(listeners.Lines(), (std::vector<std::string>{kR + " loaded 0", kR + " shown 0"}));
  const auto events = Events();
  // The load gives two events, its start and its failure, and the show gives one, so the reasons
  // are at indexes 1 and 2.
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[1]["payload"]["failure_reason"], "Unable to call the load function from the native wrapper placement.");
  EXPECT_EQ(events[2]["payload"]["failure_reason"], "Unable to call the show function from the native wrapper placement.");
  ku::ads::PadrixSDK::UsePlatform(network.get());
}

TEST_F(AdWrapperTest, ABannerWithoutLayoutAsksForABottomCentredBannerOfNoSize) {
  struct BannerPlugin : CapturingPlugin {
    bool showBanner(const std::string&, int position, float w, float h) override {
      asked = {position, w, h};
      return true;
    }
    // Starts at values the expected call does not use, so a showBanner that was not reached cannot
    // pass for one with size zero.
    std::tuple<int, float, float> asked{-1, -1, -1};
  } plugin;
  ku::ads::PadrixSDK::UsePlatform(&plugin);
  auto banner = ku::ads::Banners::CreatePadrixPlacement("c");
  EXPECT_TRUE(banner->Show({}));
  // The empty argument to Show becomes position 5 with width and height 0.
  EXPECT_EQ(plugin.asked, std::make_tuple(5, 0.0f, 0.0f));
  banner->Dispose();
  ku::ads::PadrixSDK::UsePlatform(network.get());
}

}  // namespace
