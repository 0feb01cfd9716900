// Many adverts at once on the simulated network in real time: its thread's callbacks race the
// main thread's calls on the same placements. The listeners hand their work to the main thread,
// as the game's do; the thread checker runs this program.
#include <atomic>
#include <thread>

#include "AdWrapperFixture.h"
#include "sdk/MainThreadDispatcherRuntime.h"

namespace {

// Counts on the main thread what the network's thread reported.
class HandingOverListener : public ku::ads::NullRewardedVideosListener {
 public:
  explicit HandingOverListener(sdk::MainThreadDispatcherRuntime& _main) : main_(_main) {}
  void OnRewardedVideoShown(ku::ads::Placement&, const std::string&, bool _success) override {
    main_.Invoke([this, _success] { (_success ? shown : failed) += 1; }, true);
  }
  void OnRewardedVideoDismissed(ku::ads::Placement&, const std::string&) override {
    main_.Invoke([this] { ++dismissed; }, true);
  }
  int shown = 0, failed = 0, dismissed = 0;  // main thread only

 private:
  sdk::MainThreadDispatcherRuntime& main_;
};

class AdWrapperRaces : public AdWrapperTest {
 protected:
  void SetUp() override {
    SimulatedAdNetwork::Options o;
    o.fillRate = 0.7;
    o.startDelay = o.loadDelay = o.showDelay = 0.0002;
    o.rewardedLength = o.interstitialLength = 0.0005;
    Start(o);
  }
};

TEST_F(AdWrapperRaces, CallbacksFromTheNetworksThreadRaceTheMainThread) {
  sdk::MainThreadDispatcherRuntime main;
  main.InitializeOnLoad();
  HandingOverListener handOver(main);
  ku::ads::RewardedVideos::SetListener(&handOver);
  std::vector<std::shared_ptr<ku::ads::PadrixPlacement>> placements;
  for (int i = 0; i < 8; ++i) placements.push_back(ku::ads::RewardedVideos::CreatePadrixPlacement("unit" + std::to_string(i)));
  int shows = 0;
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(400);
  while (std::chrono::steady_clock::now() < until) {
    for (auto& p : placements) {
      if (p->IsReady() && p->State() == ku::ads::PlacementState::Ready) {
        if (p->Show({})) ++shows;
      } else if (p->State() == ku::ads::PlacementState::None) {
        p->SetEventReportingName("rewarded-" + std::to_string(shows));
        p->Preload();
      }
    }
    main.DispatchPass();
    std::this_thread::yield();
  }
  // Let the last adverts end, then stop the network before counting.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  for (auto& p : placements) p->Dispose();
  network.reset();
  main.DispatchPass();
  ku::ads::RewardedVideos::SetListener(nullptr);
  EXPECT_GT(shows, 20);
  EXPECT_EQ(handOver.shown + handOver.failed, shows);
  EXPECT_EQ(handOver.dismissed, handOver.shown);
  EXPECT_GT(Steps().size(), static_cast<size_t>(shows));
}

}  // namespace
