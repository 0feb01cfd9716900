#include "desktop/DesktopConsentService.h"

#include <chrono>

DesktopConsentService::~DesktopConsentService() {
  std::vector<std::thread> threads;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    threads.swap(threads_);
  }
  for (auto& t : threads)
    if (t.joinable()) t.join();
}

template <typename F>
void DesktopConsentService::Later(F&& f) {
  std::lock_guard<std::mutex> lock(mutex_);
  int delay = delayMs_;
  threads_.emplace_back([delay, f = std::forward<F>(f)] {
    std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    f();
  });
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
