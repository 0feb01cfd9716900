#include "desktop/DesktopConsentService.h"

DesktopConsentService::DesktopConsentService(int answerDelayMs)
    : delay_(answerDelayMs), thread_([this] { Run(); }) {}

DesktopConsentService::~DesktopConsentService() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    closing_ = true;
    answers_.clear();
  }
  wake_.notify_all();
  thread_.join();
}

void DesktopConsentService::Later(std::function<void()> give) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    answers_.push_back({std::chrono::steady_clock::now() + delay_, std::move(give)});
  }
  wake_.notify_all();
}

void DesktopConsentService::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!closing_) {
    if (answers_.empty()) {
      wake_.wait(lock);
      continue;
    }
    const auto due = answers_.front().due;
    if (std::chrono::steady_clock::now() < due) {
      wake_.wait_until(lock, due);
      continue;
    }
    std::function<void()> give = std::move(answers_.front().give);
    answers_.pop_front();
    lock.unlock();  // listeners are called outside the lock: they may ask again
    give();
    lock.lock();
  }
}

void DesktopConsentService::Setup(bool) { setUp_ = true; }

void DesktopConsentService::LoadConsent(engine::IConsentLoadListener* listener) {
  if (!listener) return;
  if (!setUp_) {
    Later([listener] { listener->OnFailure(1, "consent service not set up"); });
    return;
  }
  Later([listener] { listener->OnConsentLoaded(); });
}

// The desktop has no consent form of its own: the request answers "not required" as a failure,
// so the consent the player gave in the game's dialog stays as it is.
void DesktopConsentService::RequestConsentIfRequired(engine::IConsentResultListener* listener) {
  if (!listener) return;
  Later([listener] { listener->OnFailure(2, "no consent form on this platform"); });
}

void DesktopConsentService::ManageConsent(engine::IConsentResultListener* listener) {
  if (!listener) return;
  bool given = consent_;
  Later([listener, given] { listener->OnConsentFinished(given); });
}
