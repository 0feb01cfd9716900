// A rewarded video in the window, as the game draws the desktop network's advert: a full-window
// test card with its countdown, whose close comes once the video has played; then the reward's
// panel.
#include "ShotFixture.h"
#include "desktop/SimulatedAdNetwork.h"
#include "engine/time/Time.h"
#include "game/GameAdverts.h"

namespace {

class AdvertShot : public shots::ShotTest {
 protected:
  void Frames(int _n) {
    for (int i = 0; i < _n; ++i) {
      network->AdvanceTo(game->scene().time().unscaledTime);
      game->Frame(engine::Time::kFixedStep);
    }
  }
  engine::GameObject* Below(const char* _panel, const char* _name) {
    engine::GameObject* view = ui()->UIVideoAd.get();
    engine::GameObject* panel = view ? view->FindInDescendants(_panel) : nullptr;
    return panel ? panel->FindInDescendants(_name) : nullptr;
  }
  // A game whose adverts are drawn in the window, on a network that fills every request and
  // waits for the player's close, run until its rewarded video has loaded.
  GameAdverts& StartWithAVideoReady() {
    SimulatedAdNetwork::Options o;
    o.driven = true;
    o.fillRate = 1.0;
    o.waitsForClose = true;
    network = std::make_unique<SimulatedAdNetwork>(o);
    game = zdtest::MakeGame("", 7, network.get());
    GameAdverts& ads = game->adverts();
    ads.UseScreen(network.get());
    Frames(400);
    return ads;
  }
  std::unique_ptr<SimulatedAdNetwork> network;  // outlives the game (the fixture drops the game first)
};

TEST_F(AdvertShot, ARewardedVideoFillsTheWindowAndClosesAfterItsCountdown) {
  GameAdverts& ads = StartWithAVideoReady();
  ASSERT_TRUE(ads.rewardedPlacement && ads.rewardedPlacement->IsReady());
  const int energy = game->gameState->energyCount;
  ads.ShowAd(adType::Energy);
  Frames(60);
  ASSERT_TRUE(network->OnScreen().showing);
  engine::GameObject* close = Below("AdScreen", "ButtonClose");
  ASSERT_NE(close, nullptr);
  EXPECT_FALSE(close->activeInHierarchy()) << "a rewarded video offers its close only once it has played";
  EXPECT_TRUE(Below("AdScreen", "TestCard")->activeInHierarchy());
  Capture("advert_rewarded_playing");
  Frames(60 * 7);
  EXPECT_TRUE(close->activeInHierarchy());
  Capture("advert_rewarded_closable");
  network->CloseShownAd();
  Frames(30);
  EXPECT_FALSE(Below("AdScreen", "TestCard")->activeInHierarchy());
  EXPECT_EQ(ads.panel(), GameAdverts::Panel::EnergyPostAd);
  EXPECT_EQ(game->gameState->energyCount, energy + GameAdverts::kEnergyReward);
  Capture("advert_rewarded_granted");
}

// The free spin's reward: its panel offers the Spin beside the Collect.
TEST_F(AdvertShot, AFreeSpinsRewardOffersItsSpin) {
  GameAdverts& ads = StartWithAVideoReady();
  ASSERT_TRUE(ads.rewardedPlacement && ads.rewardedPlacement->IsReady());
  ads.ShowAd(adType::FreeSpin);
  Frames(60 * 8);
  network->CloseShownAd();
  Frames(30);
  ASSERT_EQ(ads.panel(), GameAdverts::Panel::FreeSpinPostAd);
  EXPECT_TRUE(Below("AdReward", "ButtonSpin")->activeInHierarchy());
  EXPECT_TRUE(Below("AdReward", "ButtonOK")->activeInHierarchy());
  EXPECT_EQ(game->gameState->freeSpinsWaiting, 1);
  Capture("advert_free_spin_granted");
}

}  // namespace
