#pragma once
// The consent service of the desktop build: no form of its own (the game's dialog asks). It
// answers on its own thread, as a phone's service does, after a short delay.
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/platform/ConsentService.h"

class DesktopConsentService : public engine::ConsentService {
 public:
  explicit DesktopConsentService(int answerDelayMs = 50) : delayMs_(answerDelayMs) {}
  ~DesktopConsentService() override;

  void Setup(bool underAgeOfConsent) override;
  void LoadConsent(engine::IConsentLoadListener* listener) override;
  void RequestConsentIfRequired(engine::IConsentResultListener* listener) override;
  void ManageConsent(engine::IConsentResultListener* listener) override;
  bool GetConsentValue() override { return consent_; }
  void SetStoredConsent(bool given) { consent_ = given; }

 private:
  template <typename F>
  void Later(F&& f);
  int delayMs_;
  std::atomic<bool> consent_{false};
  std::atomic<bool> setUp_{false};
  std::mutex mutex_;
  std::vector<std::thread> threads_;
};
