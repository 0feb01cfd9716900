#pragma once
// The ad network of the desktop build: a mediation plug-in that fills its ads itself. It answers
// on its own thread, after delays like a phone's network (start-up, load, show, the advert's
// length), fills a load at its fill rate, and plays every advert to its end by itself. Tests
// script the outcome of the next loads (no fill, a show that fails, an early close, a reward
// reported twice, a failure on the calling thread); the draws are seeded.
//
// In a window the player closes a rewarded video (`waitsForClose`): its close is offered once it
// has played, and a close before that gives no reward; an interstitial can be closed at once.
//
// Pacing: in real time the thread waits out each delay on the steady clock (the window, tests of
// races). Driven, its clock moves only in AdvanceTo, which returns once every callback due by then
// has been delivered, so a headless run does the same on any machine.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <queue>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/AdPlugin.h"
#include "engine/platform/AdScreen.h"

class SimulatedAdNetwork : public engine::AdPlugin, public engine::AdScreen {
 public:
  enum class Outcome {
    Fill,          ///< loads; the show plays to its end (rewarded videos reward once)
    NoFill,        ///< the load fails
    ShowFailure,   ///< loads; the show fails on the network's thread
    EarlyClose,    ///< loads; the player closes the advert before it ends: no reward
    DoubleReward,  ///< loads; the reward is reported twice
    SyncFailure,   ///< loads; the show fails at once, on the caller's thread, and returns false
  };
  struct Options {
    uint64_t seed = 1;
    double fillRate = 0.9;
    double startDelay = 0.4;          ///< s, start-up to its callback
    double loadDelay = 0.8;           ///< s
    double showDelay = 0.3;           ///< s, show call to the shown callback
    double rewardedLength = 6.0;      ///< s, a rewarded video from shown to dismissed
    double interstitialLength = 4.0;  ///< s
    bool driven = false;              ///< the clock moves only in AdvanceTo
    bool waitsForClose = false;       ///< the advert ends at the player's close (a window)
  };
  static constexpr const char* kNetworkName = "SimNet";

  explicit SimulatedAdNetwork(const Options& _options);
  ~SimulatedAdNetwork() override;  // Stop()
  // Stops the thread: callbacks not yet delivered are dropped, and none runs after this returns
  // (call it before the listeners go). Idempotent.
  void Stop();
  SimulatedAdNetwork(const SimulatedAdNetwork&) = delete;
  SimulatedAdNetwork& operator=(const SimulatedAdNetwork&) = delete;

  // The outcome of the next load (then the next, ...); with none scripted a load fills at the
  // fill rate.
  void ScriptNext(Outcome _outcome);
  // Driven pacing: moves the clock to `_seconds` and returns once every callback due by then has run.
  void AdvanceTo(double _seconds);
  // Calls made to the plug-in, in order ("createAd", "loadAd", ...), for tests.
  std::vector<std::string> Calls() const;
  // engine::AdScreen
  Shown OnScreen() const override;
  void CloseShownAd() override;

  // engine::PadrixSDKWrapper
  bool startMediation(engine::PadrixSDKInitialisationCallback* callback, int mediation, const std::string& appKey,
                      const std::string& segmentName, const engine::PluginMap* segments) override;
  void setUserId(const std::string& userId) override;
  void setLoggingDebug(bool enabled) override;
  void setSegment(const std::string& segmentName, const engine::PluginMap* segments) override;
  bool isPadrixInitialized() override;
  void setGDPRDataProtection(bool consent) override;
  void setCCPADataProtection(bool consent) override;
  // engine::PadrixAdsManagementWrapper
  void createAd(const std::string& uniqueId, int adFormat, const std::string& placementName,
                engine::PadrixAdsAdEventCallback* callback) override;
  bool loadAd(const std::string& uniqueId, engine::PadrixAdsAdLoadCallback* callback) override;
  bool showAd(const std::string& uniqueId, const engine::PluginMap* customParameters) override;
  bool isReady(const std::string& uniqueId) override;
  bool showBanner(const std::string& uniqueId, int position, float maxWidth, float maxHeight) override;
  bool removeBanner(const std::string& uniqueId) override;
  void destroyAd(const std::string& uniqueId) override;

 private:
  struct Ad {
    int format = 0;
    std::string placementName;
    engine::PadrixAdsAdEventCallback* events = nullptr;
    bool loading = false;
    bool loaded = false;
    Outcome outcome = Outcome::Fill;
  };
  struct Event {
    double due = 0;
    uint64_t order = 0;
    std::function<void()> deliver;
    bool operator>(const Event& o) const { return due != o.due ? due > o.due : order > o.order; }
  };
  double NowLocked() const;
  void AtLocked(double _delay, std::function<void()> _deliver);
  void Run();

  const Options options_;
  const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable delivered_;
  std::priority_queue<Event, std::vector<Event>, std::greater<Event>> events_;
  uint64_t order_ = 0;
  double drivenNow_ = 0;
  bool delivering_ = false;
  bool stop_ = false;
  bool initialized_ = false;
  std::mt19937_64 random_;
  std::deque<Outcome> script_;
  std::map<std::string, Ad> ads_;
  std::vector<std::string> calls_;
  // The advert on screen (from its shown callback), and what its close still owes when the
  // player closes it.
  struct OnScreenAd {
    bool up = false;
    bool rewarded = false;
    double from = 0, until = 0;
    std::string id;
    engine::PadrixAdsAdEventCallback* events = nullptr;
    int rewards = 0;
  } screen_;
  std::thread thread_;
};
