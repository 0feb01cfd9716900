/*
 * Connects the ad wrapper to a simulated network and records what comes out on two sides, the
 * listener callbacks and the analytics events. Start installs the network as the platform,
 * registers one recorder for start-up, rewarded and interstitial callbacks, and subscribes to the
 * event bus. A test then creates placements and moves time on with Advance, and the callbacks that
 * fall due add text lines and events. Both records are guarded by mutexes and handed out as
 * copies, because callbacks may come from another thread. TearDown undoes the global
 * registrations, which would otherwise outlive the fixture.
 */
#pragma once
// The ad wrapper over the simulated network: the network (driven by the test's clock unless a
// test asks for real time), the listeners recording what reaches the game, and the funnel events
// published on the event bus.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "desktop/SimulatedAdNetwork.h"
#include "sdk/EventDispatcher.h"
#include "services/AdsBridge.h"
#include "services/AdsConfigurator.h"

// Writes one line per callback ("rewarded shown 1"), from whichever thread calls it.
class RecordingAdListeners : public ku::ads::IRewardedVideosListener, public ku::ads::IInterstitialsListener,
                             public ku::ads::IConfiguratorListener {
 public:
  // Returns a copy made under the lock, so a test can compare it while callbacks go on adding
  // lines.
  std::vector<std::string> Lines() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
  }
  void OnPadrixInitialized() override { Add("initialized"); }
  void OnRewardedVideoLoaded(ku::ads::Placement&, const std::string&, bool s) override { Add("rewarded loaded", s); }
  void OnRewardedVideoShown(ku::ads::Placement&, const std::string&, bool s) override { Add("rewarded shown", s); }
  void OnRewardedVideoDismissed(ku::ads::Placement&, const std::string&) override { Add("rewarded dismissed"); }
  void OnRewardedVideoClicked(ku::ads::Placement&, const std::string&) override { Add("rewarded clicked"); }
  void OnRewardedVideoRewarded(ku::ads::Placement&, const std::string&, const std::string&, int amount) override {
    Add("rewarded reward " + std::to_string(amount));
  }
  void OnRewardedVideoImpressionRegistered(ku::ads::Placement&, const std::string&, const ku::ads::ImpressionData&) override {
    Add("rewarded impression");
  }
  void OnInterstitialLoaded(ku::ads::Placement&, const std::string&, bool s) override { Add("interstitial loaded", s); }
  void OnInterstitialShown(ku::ads::Placement&, const std::string&, bool s) override { Add("interstitial shown", s); }
  void OnInterstitialDismissed(ku::ads::Placement&, const std::string&) override { Add("interstitial dismissed"); }
  void OnInterstitialClicked(ku::ads::Placement&, const std::string&) override { Add("interstitial clicked"); }
  void OnInterstitialImpressionRegistered(ku::ads::Placement&, const std::string&, const ku::ads::ImpressionData&) override {
    Add("interstitial impression");
  }

 private:
  void Add(const std::string& line) {
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.push_back(line);
  }
  // Takes no lock itself: the one-argument Add locks, and a std::mutex must not be locked twice by
  // the same thread. A failed load becomes "rewarded loaded 0".
  void Add(const std::string& line, bool success) { Add(line + (success ? " 1" : " 0")); }
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

class AdWrapperTest : public ::testing::Test {
 protected:
  // Time stands still until Advance is called, and loads are filled unless a test scripts another
  // outcome, so results do not depend on chance or speed.
  static SimulatedAdNetwork::Options Driven() {
    SimulatedAdNetwork::Options o;
    o.driven = true;
    o.fillRate = 1.0;
    return o;
  }
  // Separate from SetUp so that a derived fixture can start with other options. The wrapper gets a
  // plain pointer; the fixture keeps ownership of the network.
  void Start(const SimulatedAdNetwork::Options& options) {
    network = std::make_unique<SimulatedAdNetwork>(options);
    ku::ads::PadrixSDK::UsePlatform(network.get());
    ku::ads::Configurator::SetListener(&listeners);
    ku::ads::RewardedVideos::SetListener(&listeners);
    ku::ads::Interstitials::SetListener(&listeners);
    ku::ads::Configurator::SetEventReportingEnabled(true);
    // The callback captures this fixture, so its token must be given back in TearDown before the
    // fixture is destroyed.
    token_ = sdk::EventDispatcher::GlobalInstance().AddSubscriber("analytics_event", [this](const auto& args) {
      std::lock_guard<std::mutex> lock(eventsMutex_);
      events_.push_back(args.at(0));
    });
  }
  void SetUp() override { Start(Driven()); }
  void TearDown() override {
    sdk::EventDispatcher::GlobalInstance().RemoveSubscriber(token_);
    network.reset();  // its thread is gone before the listeners are
    ku::ads::PadrixSDK::UsePlatform(nullptr);
    ku::ads::Configurator::SetListener(nullptr);
    ku::ads::RewardedVideos::SetListener(nullptr);
    ku::ads::Interstitials::SetListener(nullptr);
    ku::ads::Configurator::SetEventReportingEnabled(false);
  }
  // Moves the network's clock on by `seconds` and waits for what fell due.
  void Advance(double seconds) {
    // AdvanceTo takes an absolute time: Advance(1.0) followed by Advance(10.0) asks for 1.0 and
    // then 11.0.
    now_ += seconds;
    network->AdvanceTo(now_);
  }
  // The funnel steps published so far, in order.
  std::vector<std::string> Steps() const {
    std::lock_guard<std::mutex> lock(eventsMutex_);
    std::vector<std::string> steps;
    // Each recorded event must carry a payload with a text step; the const operator[] does not add
    // a missing key.
    for (const auto& e : events_) steps.push_back(e["payload"]["step"].get<std::string>());
    return steps;
  }
  std::vector<nlohmann::json> Events() const {
    std::lock_guard<std::mutex> lock(eventsMutex_);
    return events_;
  }

  // Members are destroyed in reverse order, so without the explicit reset in TearDown the network
  // would outlive the listeners it calls.
  std::unique_ptr<SimulatedAdNetwork> network;
  RecordingAdListeners listeners;

 private:
  double now_ = 0;
  sdk::EventDispatcher::Token token_ = 0;
  mutable std::mutex eventsMutex_;
  std::vector<nlohmann::json> events_;
};
