#pragma once
// The consent service of the desktop build: no form of its own (the game's dialog asks). It
// answers on a thread of its own, as a phone's service does: at once unless a delay is asked for
// (tests and people trying the start-up's waits set one). Closing it drops answers not yet
// given, so it never holds up the exit.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "engine/platform/ConsentService.h"

class DesktopConsentService : public engine::ConsentService {
 public:
  explicit DesktopConsentService(int answerDelayMs = 0);
  ~DesktopConsentService() override;

  void Setup(bool underAgeOfConsent) override;
  void LoadConsent(engine::IConsentLoadListener* listener) override;
  void RequestConsentIfRequired(engine::IConsentResultListener* listener) override;
  void ManageConsent(engine::IConsentResultListener* listener) override;
  bool GetConsentValue() override { return consent_; }
  void SetStoredConsent(bool given) { consent_ = given; }

 private:
  struct Answer {
    std::chrono::steady_clock::time_point due;
    std::function<void()> give;
  };
  void Later(std::function<void()> give);
  void Run();

  std::chrono::milliseconds delay_;
  std::atomic<bool> consent_{false};
  std::atomic<bool> setUp_{false};
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Answer> answers_;  // in the order asked, each due `delay_` after it was asked
  bool closing_ = false;
  std::thread thread_;
};
