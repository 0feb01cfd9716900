/*
 * Checks when and in what order the consent service answers, including what happens to pending
 * answers when it is destroyed. Requests return before their answers are in, so the listener
 * counts them in atomics and WaitFor polls those. The listener is declared before the service in
 * each test and so outlives it.
 */
#include "desktop/DesktopConsentService.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

struct Listener : engine::IConsentLoadListener, engine::IConsentResultListener {
  std::atomic<int> loaded{0}, finished{0}, failed{0};
  std::atomic<int> lastError{0};
  void OnConsentLoaded() override { ++loaded; }
  void OnConsentFinished(bool) override { ++finished; }
  void OnFailure(int code, const std::string&) override {
    lastError = code;
    ++failed;
  }
};

// Reads the count once more after the loop, so an answer that arrives right at the limit still
// counts.
bool WaitFor(const std::atomic<int>& count, int value, std::chrono::milliseconds limit) {
  const auto until = Clock::now() + limit;
  while (count.load() < value && Clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return count.load() >= value;
}

TEST(DesktopConsentService, AnswersAtOnceInTheOrderAsked) {
  Listener l;
  DesktopConsentService consent;
  consent.LoadConsent(&l);  // before Setup: a failure
  consent.Setup(false);
  consent.LoadConsent(&l);
  consent.RequestConsentIfRequired(&l);
  consent.ManageConsent(&l);
  // Four requests give four answers: one load, one finish and two failures.
  ASSERT_TRUE(WaitFor(l.finished, 1, std::chrono::seconds(5)));
  EXPECT_EQ(l.loaded, 1);
  EXPECT_EQ(l.failed, 2);
  EXPECT_EQ(l.lastError, 2) << "the form request answers after the load";
}

TEST(DesktopConsentService, ClosingDropsAnswersNotYetDueWithoutWaitingForThem) {
  Listener l;
  Clock::time_point closed;
  {
    DesktopConsentService consent(60000);
    consent.Setup(false);
    consent.LoadConsent(&l);
    // Taken just before the scope ends, so the time measured is that of the destructor, against a
    // pending delay of 60 seconds.
    closed = Clock::now();
  }
  EXPECT_LT(Clock::now() - closed, std::chrono::seconds(5)) << "the exit waited for the answer's delay";
  EXPECT_EQ(l.loaded, 0);
}

TEST(DesktopConsentService, AnAskedForDelayIsKept) {
  Listener l;
  DesktopConsentService consent(80);
  consent.Setup(false);
  // Taken before the request, so the measured time cannot be shorter than the service's own wait.
  const auto asked = Clock::now();
  consent.LoadConsent(&l);
  ASSERT_TRUE(WaitFor(l.loaded, 1, std::chrono::seconds(5)));
  EXPECT_GE(Clock::now() - asked, std::chrono::milliseconds(80));
}

}  // namespace
