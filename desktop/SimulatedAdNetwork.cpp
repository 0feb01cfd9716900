/*
 * Answers the ad plug-in's calls by queueing callbacks at a due time, which one thread delivers in
 * order. Each call is noted and changes state under the mutex, but callbacks run with it released,
 * so they may call straight back in. An advert goes through createAd, loadAd and showAd; its
 * outcome is fixed when the load is accepted and kept until the show reads it. Only a show refused
 * at once calls back on the caller's thread. Methods ending in Locked expect the mutex to be held.
 */
#include "desktop/SimulatedAdNetwork.h"

#include <algorithm>
#include <chrono>

namespace {
constexpr int kRewardedFormat = 4;  // the wrapper's AdFormat of rewarded videos
}

SimulatedAdNetwork::SimulatedAdNetwork(const Options& _options) : options_(_options), random_(_options.seed) {
  thread_ = std::thread([this] { Run(); });
}

SimulatedAdNetwork::~SimulatedAdNetwork() { Stop(); }

// Wakes both the delivery thread and a caller waiting in AdvanceTo.
void SimulatedAdNetwork::Stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  delivered_.notify_all();
  // After a first join the thread is no longer joinable, which makes a second call harmless.
  // Called from a callback there is no join, as a thread cannot join itself; the loop then ends
  // once that callback returns.
  if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

// Seconds since construction in real time, or the last value given to AdvanceTo, starting at 0.
double SimulatedAdNetwork::NowLocked() const {
  if (options_.driven) return drivenNow_;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void SimulatedAdNetwork::AtLocked(double _delay, std::function<void()> _deliver) {
  // The order number breaks ties, so callbacks due at the same moment run in the order they were
  // queued.
  events_.push(Event{NowLocked() + _delay, order_++, std::move(_deliver)});
  // The new event may be due before the one the thread is waiting for.
  wake_.notify_all();
}

void SimulatedAdNetwork::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!stop_) {
    if (events_.empty()) {
      wake_.wait(lock);
      continue;
    }
    const double due = events_.top().due;
    const double now = NowLocked();
    if (due > now) {
      // A driven clock does not move by itself, so a timed wait would be pointless; AdvanceTo or a
      // new event wakes the thread.
      if (options_.driven) wake_.wait(lock);
      else wake_.wait_for(lock, std::chrono::duration<double>(due - now));
      continue;
    }
    Event e = events_.top();
    events_.pop();
    // Set before unlocking: the event has left the queue, and without the flag AdvanceTo could
    // return while its callback still runs.
    delivering_ = true;
    lock.unlock();
    e.deliver();  // the callbacks run with no lock of ours held
    lock.lock();
    delivering_ = false;
    delivered_.notify_all();
  }
}

void SimulatedAdNetwork::AdvanceTo(double _seconds) {
  std::unique_lock<std::mutex> lock(mutex_);
  // The clock never goes back. It jumps before the callbacks run, so what they queue counts from
  // the new time: at AdvanceTo(1.0), a start-up callback due at 0.4 that asks for a load with a
  // 0.8 delay gets its answer at 1.8, not 1.2.
  if (_seconds > drivenNow_) drivenNow_ = _seconds;
  wake_.notify_all();
  // Also waits for events that callbacks add, if they are due by now. Not to be called from a
  // callback, which would wait for itself.
  delivered_.wait(lock, [&] { return stop_ || (!delivering_ && (events_.empty() || events_.top().due > NowLocked())); });
}

void SimulatedAdNetwork::ScriptNext(Outcome _outcome) {
  std::lock_guard<std::mutex> lock(mutex_);
  script_.push_back(_outcome);
}

std::vector<std::string> SimulatedAdNetwork::Calls() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return calls_;
}

engine::AdScreen::Shown SimulatedAdNetwork::OnScreen() const {
  std::lock_guard<std::mutex> lock(mutex_);
  const double now = NowLocked();
  if (!screen_.up || now < screen_.from) return {};
  const double left = std::max(0.0, screen_.until - now);
  // For a rewarded video up from 10 to 16, asking at 12 gives 4 seconds left and false as the last
  // value; that turns true at 16.
  return {true, screen_.rewarded, left, !screen_.rewarded || left <= 0};
}

void SimulatedAdNetwork::CloseShownAd() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!screen_.up || NowLocked() < screen_.from) return;
  const bool played = NowLocked() >= screen_.until;
  // Copied before the screen is cleared, because the queued callbacks still need the id, listener
  // and rewards.
  const OnScreenAd ad = screen_;
  screen_ = {};
  // A zero delay still goes through the queue, so the listener is called on the network's thread
  // and without the lock.
  AtLocked(0, [ad, played] {
    if (played)
      for (int i = 0; i < ad.rewards; ++i) ad.events->onAdRewarded(ad.id, kNetworkName, "reward", 1.0);
    ad.events->onAdDismissed(ad.id, kNetworkName);
  });
}

bool SimulatedAdNetwork::startMediation(engine::PadrixSDKInitialisationCallback* callback, int, const std::string& appKey,
                                        const std::string&, const engine::PluginMap*) {
  std::lock_guard<std::mutex> lock(mutex_);
  calls_.push_back("startMediation");
  if (!callback) return false;
  const bool keyGiven = !appKey.empty();
  // A missing key is reported through the callback after the delay, while the call itself returns
  // true.
  AtLocked(options_.startDelay, [this, callback, keyGiven] {
    if (!keyGiven) {
      callback->onInitialisationFailed("no application key");
      return;
    }
    {
      // Events are delivered unlocked, so the flag needs its own lock. It is released before the
      // callback, which may ask isPadrixInitialized; the mutex is not recursive.
      std::lock_guard<std::mutex> inner(mutex_);
      initialized_ = true;
    }
    callback->onInitialisationCompleted();
  });
  return true;
}

void SimulatedAdNetwork::setUserId(const std::string&) {
  std::lock_guard<std::mutex> lock(mutex_);
  calls_.push_back("setUserId");
}
void SimulatedAdNetwork::setLoggingDebug(bool) {
  std::lock_guard<std::mutex> lock(mutex_);
  calls_.push_back("setLoggingDebug");
}
void SimulatedAdNetwork::setSegment(const std::string&, const engine::PluginMap*) {
  std::lock_guard<std::mutex> lock(mutex_);
  calls_.push_back("setSegment");
}
bool SimulatedAdNetwork::isPadrixInitialized() {
  std::lock_guard<std::mutex> lock(mutex_);
  return initialized_;
}
void SimulatedAdNetwork::setGDPRDataProtection(bool) {
  std::lock_guard<std::mutex> lock(mutex_);
  calls_.push_back("setGDPRDataProtection");
}
void SimulatedAdNetwork::setCCPADataProtection(bool) {
  std::lock_guard<std::mutex> lock(mutex_);
  calls_.push_back("setCCPADataProtection");
}

void SimulatedAdNetwork::createAd(const std::string& uniqueId, int adFormat, const std::string& placementName,
                                  engine::PadrixAdsAdEventCallback* callback) {
  std::lock_guard<std::mutex> lock(mutex_);
  calls_.push_back("createAd");
  // A known id keeps its entry: format, placement and listener are replaced, but its load state
  // stays.
  Ad& ad = ads_[uniqueId];
  ad.format = adFormat;
  ad.placementName = placementName;
  ad.events = callback;
}

bool SimulatedAdNetwork::loadAd(const std::string& uniqueId, engine::PadrixAdsAdLoadCallback* callback) {
  std::lock_guard<std::mutex> lock(mutex_);
  calls_.push_back("loadAd");
  auto it = ads_.find(uniqueId);
  // A refused load answers only with false: no callback follows and no scripted outcome is used
  // up.
  if (it == ads_.end() || !callback || it->second.loading) return false;
  Ad& ad = it->second;
  Outcome outcome = Outcome::Fill;
  if (!script_.empty()) {
    outcome = script_.front();
    script_.pop_front();
  } else if (std::uniform_real_distribution<double>(0.0, 1.0)(random_) >= options_.fillRate) {
    // The draw lies in [0, 1): at a rate of 0.9, 0.93 gives no fill and 0.4 fills. Scripted loads
    // make no draw, so they leave the seeded sequence where it was.
    outcome = Outcome::NoFill;
  }
  ad.loading = true;
  // Loading again makes a ready advert unready until the new answer arrives.
  ad.loaded = false;
  ad.outcome = outcome;
  AtLocked(options_.loadDelay, [this, uniqueId, callback, outcome] {
    {
      std::lock_guard<std::mutex> inner(mutex_);
      // Looked up again by id, since destroyAd may have removed the entry during the delay.
      auto a = ads_.find(uniqueId);
      if (a != ads_.end()) {
        a->second.loading = false;
        a->second.loaded = outcome != Outcome::NoFill;
      }
    }
    // A network answers for a load it took, even after the ad was destroyed.
    if (outcome == Outcome::NoFill) callback->onAdFailedToLoad(uniqueId, "No fill");
    else callback->onAdLoaded(uniqueId, kNetworkName);
  });
  return true;
}

bool SimulatedAdNetwork::showAd(const std::string& uniqueId, const engine::PluginMap*) {
  // Declared outside the locked block so that the refusal at the end can call the listener after
  // the mutex is released.
  engine::PadrixAdsAdEventCallback* events = nullptr;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.push_back("showAd");
    auto it = ads_.find(uniqueId);
    if (it == ads_.end() || !it->second.events) return false;
    Ad& ad = it->second;
    events = ad.events;
    // Showing an advert that is not loaded is accepted and then fails through the callback.
    const Outcome outcome = ad.loaded ? ad.outcome : Outcome::ShowFailure;
    // Each load is good for one show, even a failed one.
    ad.loaded = false;
    if (outcome != Outcome::SyncFailure) {
      const bool rewarded = ad.format == kRewardedFormat;
      if (outcome == Outcome::ShowFailure) {
        AtLocked(options_.showDelay, [=] { events->onAdShowFailed(uniqueId, kNetworkName, "the advert could not be played"); });
        return true;
      }
      const double fullLength = rewarded ? options_.rewardedLength : options_.interstitialLength;
      // An early close ends a 6 second video after 1.8 seconds.
      const double length = fullLength * (outcome == Outcome::EarlyClose ? 0.3 : 1.0);
      const int times = !rewarded || outcome == Outcome::EarlyClose ? 0 : outcome == Outcome::DoubleReward ? 2 : 1;
      const std::string unit = ad.placementName;
      AtLocked(options_.showDelay, [=] {
        events->onAdShown(uniqueId, kNetworkName);
        events->onAdImpressionRegistered(uniqueId, kNetworkName, "USD", rewarded ? 0.012 : 0.004, unit);
      });
      const double from = NowLocked() + options_.showDelay;
      // Here the player's close decides, so a scripted early close has no effect: the full length
      // applies and a rewarded video owes at least one reward.
      if (options_.waitsForClose) {
        // Up until the player closes it (CloseShownAd).
        screen_ = {true, rewarded, from, from + fullLength, uniqueId, events, rewarded ? std::max(times, 1) : 0};
        return true;
      }
      // Rewards are 0 because the event queued below pays them itself. With a 0.3 delay and a
      // length of 6, a show asked at 2.0 is up at 2.3 and dismissed at 8.3.
      screen_ = {true, rewarded, from, from + length, uniqueId, events, 0};
      AtLocked(options_.showDelay + length, [=, this] {
        {
          std::lock_guard<std::mutex> inner(mutex_);
          // Another advert may have taken the screen meanwhile; only this one's entry is cleared.
          if (screen_.id == uniqueId) screen_ = {};
        }
        for (int i = 0; i < times; ++i) events->onAdRewarded(uniqueId, kNetworkName, "reward", 1.0);
        events->onAdDismissed(uniqueId, kNetworkName);
      });
      return true;
    }
  }
  // Refused on the caller's thread, before the call returns.
  events->onAdShowFailed(uniqueId, kNetworkName, "the advert cannot be played now");
  return false;
}

bool SimulatedAdNetwork::isReady(const std::string& uniqueId) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = ads_.find(uniqueId);
  return it != ads_.end() && it->second.loaded;
}

bool SimulatedAdNetwork::showBanner(const std::string&, int, float, float) {
  std::lock_guard<std::mutex> lock(mutex_);
  calls_.push_back("showBanner");
  return false;  // no banners on this network
}

bool SimulatedAdNetwork::removeBanner(const std::string&) {
  std::lock_guard<std::mutex> lock(mutex_);
  calls_.push_back("removeBanner");
  return false;
}

void SimulatedAdNetwork::destroyAd(const std::string& uniqueId) {
  std::lock_guard<std::mutex> lock(mutex_);
  calls_.push_back("destroyAd");
  // Queued callbacks hold their own listener pointers and still arrive, so a listener must outlive
  // them or Stop must come first.
  ads_.erase(uniqueId);
}
