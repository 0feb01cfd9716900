// The game's advert flow in the whole game, over the simulated network on the game's clock: the
// rewarded outcomes and what they grant, and the ad break's interstitial.
#include <gtest/gtest.h>

#include "desktop/SimulatedAdNetwork.h"
#include "engine/time/Time.h"
#include "game/GameAdverts.h"
#include "game/PlaySettlement.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Button.h"
#include "screens/GameUI.h"
#include "screens/UIPrizeMachine.h"
#include "support/GameFixture.h"

namespace {

using Outcome = SimulatedAdNetwork::Outcome;
using Panel = GameAdverts::Panel;

class GameAdvertsTest : public ::testing::Test {
 protected:
  // The start-up preloads the interstitial, then the rewarded video: their outcomes.
  void Start(Outcome _interstitial, Outcome _rewarded) {
    SimulatedAdNetwork::Options o;
    o.driven = true;
    o.fillRate = 1.0;
    network = std::make_unique<SimulatedAdNetwork>(o);
    network->ScriptNext(_interstitial);
    network->ScriptNext(_rewarded);
    game = zdtest::MakeGame("", 7, network.get());
    Frames(300);  // start-up, the first level, the preloads 2 s after the mediation started
    ASSERT_TRUE(game->gameState->startGameFinished);
    ASSERT_TRUE(ads().rewardedPlacement && ads().rewardedPlacement->IsReady());
  }
  void TearDown() override {
    game.reset();
    network.reset();
  }
  void Frames(int _n) {
    for (int i = 0; i < _n; ++i) {
      network->AdvanceTo(game->scene().time().unscaledTime);
      game->Frame(engine::Time::kFixedStep);
    }
  }
  GameAdverts& ads() { return game->adverts(); }

  std::unique_ptr<SimulatedAdNetwork> network;
  std::unique_ptr<MainScene> game;
};

struct RewardedCase {
  const char* name;
  Outcome outcome;
  int energyGained;
  int granted;
  Panel panelAfter;
  bool dismissed;  ///< the advert played (to its end or not)
};

void PrintTo(const RewardedCase& _case, std::ostream* _os) { *_os << _case.name; }

class RewardedOutcomes : public GameAdvertsTest, public ::testing::WithParamInterface<RewardedCase> {};

TEST_P(RewardedOutcomes, GrantOncePerAdvertThatReportedItsReward) {
  const RewardedCase& c = GetParam();
  Start(Outcome::Fill, c.outcome);
  GameState& gs = *game->gameState;
  gs.energyCount = PlayerProfile::baseEnergy;
  ads().ShowAd(adType::Energy);
  // A show refused at once has already hidden the connecting panel.
  if (c.outcome != Outcome::SyncFailure) {
    EXPECT_EQ(ads().panel(), Panel::Connecting);
  }
  Frames(60 * 10);
  EXPECT_EQ(gs.energyCount, PlayerProfile::baseEnergy + c.energyGained) << "25 energy gives 50, above the cap";
  EXPECT_EQ(ads().counts().rewardsGranted, c.granted);
  EXPECT_EQ(ads().panel(), c.panelAfter);
  if (c.dismissed) {
    EXPECT_EQ(ads().currentAdType, adType::None);
  }
  EXPECT_EQ(game->scene().time().timeScale, 1.0f);
  // A new preload follows the grant or the failure.
  Frames(120);
  EXPECT_TRUE(ads().rewardedPlacement->IsReady() || ads().rewardedPlacement->IsLoading());
}

INSTANTIATE_TEST_SUITE_P(
    SimulatedNetwork, RewardedOutcomes,
    ::testing::Values(RewardedCase{"Watched", Outcome::Fill, 25, 1, Panel::EnergyPostAd, true},
                      RewardedCase{"RewardReportedTwice", Outcome::DoubleReward, 25, 1, Panel::EnergyPostAd, true},
                      RewardedCase{"ClosedEarly", Outcome::EarlyClose, 0, 0, Panel::None, true},
                      RewardedCase{"ShowFailed", Outcome::ShowFailure, 0, 0, Panel::None, false},
                      RewardedCase{"FailedAtOnce", Outcome::SyncFailure, 0, 0, Panel::None, false}),
    [](const auto& _row) { return std::string(_row.param.name); });

TEST_F(GameAdvertsTest, NoVideoToShowOffersTheNoAdsPanelAndLoadsAgain) {
  Start(Outcome::Fill, Outcome::Fill);
  network->ScriptNext(Outcome::NoFill);  // the load after the first video
  ads().ShowAd(adType::Energy);
  Frames(60 * 10);
  ads().Close();
  ASSERT_FALSE(ads().rewardedPlacement->IsReady() || ads().rewardedPlacement->IsLoading());
  ads().ShowAd(adType::SaveLife);
  EXPECT_EQ(ads().panel(), Panel::NoAds);
  EXPECT_EQ(ads().rewardedEntryPointName, "rewarded-save-life");
  ads().ButtonNoAdsOk();
  EXPECT_EQ(ads().panel(), Panel::None);
  Frames(120);
  EXPECT_TRUE(ads().rewardedPlacement->IsReady());
}

TEST_F(GameAdvertsTest, TheSaveLifeAdvertGoesOnWithTheRunFromTheLostJump) {
  Start(Outcome::Fill, Outcome::Fill);
  PlayResults& results = game->gameState->play.results;
  results.lives = 0;
  results.jumpScore = 0;
  results.previousJumpScore = 420;
  GameUI::Current().ChangeState(gameState::GameOver);
  Frames(30);
  ads().ShowAd(adType::SaveLife);
  EXPECT_EQ(ads().rewardedPlacement->EventReportingName(), "rewarded-save-life");
  Frames(60 * 10);
  EXPECT_EQ(ads().counts().rewardsGranted, 1);
  EXPECT_EQ(results.lives, 1);
  EXPECT_EQ(results.jumpScore, 420);
  EXPECT_EQ(GameState::currentGameState, gameState::Game);
  EXPECT_EQ(ads().panel(), Panel::None);
}

void Click(engine::GameObject* _button) {
  ASSERT_TRUE(_button && _button->activeInHierarchy()) << "the button is not offered";
  _button->GetComponent<engine::Button>()->Click();
}

// Short of coins at the prize machine: the not-enough-coins dialog's free-spin button plays the
// advert, its reward waits as a free spin (counted for the day), and the reward panel's Spin
// spins the machine for nothing without moving the schedule.
TEST_F(GameAdvertsTest, TheFreeSpinAdvertSpinsThePrizeMachineForNothing) {
  Start(Outcome::Fill, Outcome::Fill);
  GameState& gs = *game->gameState;
  GameUI& ui = GameUI::Current();
  gs.tutorialSpinFinished = true;
  gs.coinsCount = 10;
  gs.spinCount = 2;
  gs.freeSpinCount = 0;
  ui.ChangeState(gameState::MainMenu);
  Frames(2);
  ui.ChangeState(gameState::PrizeMachine);
  Frames(90);  // the machine drops in
  auto* machine = ui.UIPrizeMachine->GetComponent<UIPrizeMachine>();
  Click(machine->buttonSpin.get());
  ASSERT_TRUE(GameUI::IsOpen(ui.UINotEnoughCoins));
  Click(ui.freeSpinButton.get());
  EXPECT_EQ(ads().rewardedPlacement->EventReportingName(), "rewarded-free-spin");
  Frames(60 * 10);
  ASSERT_EQ(ads().panel(), Panel::FreeSpinPostAd);
  EXPECT_EQ(gs.freeSpinCount, 1);
  EXPECT_EQ(gs.freeSpinsWaiting, 1) << "the reward waits for the spin";
  engine::GameObject* spin = ui.UIVideoAd->FindInDescendants("AdReward")->FindInDescendants("ButtonSpin");
  Click(spin);
  EXPECT_EQ(ads().panel(), Panel::None);
  EXPECT_FALSE(GameUI::IsOpen(ui.UINotEnoughCoins));
  EXPECT_EQ(machine->phase(), UIPrizeMachine::Phase::Spinning);
  for (int i = 0; i < 300 && machine->phase() != UIPrizeMachine::Phase::PrizeShown; ++i) Frames(1);
  ASSERT_EQ(machine->phase(), UIPrizeMachine::Phase::PrizeShown);
  EXPECT_EQ(gs.freeSpinsWaiting, 0);
  EXPECT_EQ(gs.spinCount, 2);
  EXPECT_EQ(gs.coinsCount, machine->prize == prizeType::Coins ? 10 + machine->prizeValue : 10);
}

// A free spin closed with Collect instead of Spin is kept for the machine's next spin.
TEST_F(GameAdvertsTest, AFreeSpinCollectedLaterWaitsForTheMachine) {
  Start(Outcome::Fill, Outcome::Fill);
  GameState& gs = *game->gameState;
  gs.coinsCount = 0;
  ads().SetRewardedEntryPoint("rewarded-free-spin");
  ads().ShowAd(adType::FreeSpin);
  Frames(60 * 10);
  ASSERT_EQ(ads().panel(), Panel::FreeSpinPostAd);
  Click(GameUI::Current().UIVideoAd->FindInDescendants("AdReward")->FindInDescendants("ButtonOK"));
  EXPECT_EQ(ads().panel(), Panel::None);
  EXPECT_EQ(gs.freeSpinsWaiting, 1);
  EXPECT_FALSE(GameUI::Current().UIVideoAd->FindInDescendants("ButtonSpin")->activeSelf())
      << "the Spin is the free spin's panel's alone";
}

// The free spin is saved with its grant: a game stopped before the spin has it waiting at the
// next start.
TEST(GameAdvertsSaves, AFreeSpinWonIsKeptUntilItIsSpun) {
  zdtest::TempDir dir("free-spin-saved");
  {
    SimulatedAdNetwork::Options o;
    o.driven = true;
    o.fillRate = 1.0;
    SimulatedAdNetwork network(o);
    auto game = zdtest::MakeGame(dir.path(), 7, &network);
    auto frames = [&](int _n) {
      for (int i = 0; i < _n; ++i) {
        network.AdvanceTo(game->scene().time().unscaledTime);
        game->Frame(engine::Time::kFixedStep);
      }
    };
    frames(300);
    ASSERT_TRUE(game->adverts().rewardedPlacement && game->adverts().rewardedPlacement->IsReady());
    game->adverts().ShowAd(adType::FreeSpin);
    frames(60 * 10);
    ASSERT_EQ(game->adverts().panel(), Panel::FreeSpinPostAd);
    // The store holds what the saves wrote: the grant's save has it already.
    EXPECT_EQ(game->store()->GetInt("freeSpinsWaiting", -1), 1);
    EXPECT_EQ(game->store()->GetInt("freeSpinCount", -1), 1);
    game.reset();
  }
  auto again = zdtest::MakeGame(dir.path());
  zdtest::RunFrames(*again, 2);
  EXPECT_EQ(again->gameState->freeSpinsWaiting, 1);
  EXPECT_EQ(again->gameState->freeSpinCount, 1);
}

struct BreakCase {
  const char* name;
  Outcome outcome;
  int interstitialsShown;
};

void PrintTo(const BreakCase& _case, std::ostream* _os) { *_os << _case.name; }

class AdBreaks : public GameAdvertsTest, public ::testing::WithParamInterface<BreakCase> {};

// However the interstitial goes, the game stands still only while it is on screen and the
// game-over screen follows once.
TEST_P(AdBreaks, EndOnTheGameOverScreenWithTheGameRunning) {
  const BreakCase& c = GetParam();
  Start(c.outcome, Outcome::Fill);
  GameState& gs = *game->gameState;
  gs.packShown = true;  // the starter pack's offer is another test's
  ads().ShowAdBreak();
  EXPECT_EQ(ads().panel(), Panel::AdBreak);
  Frames(62);  // the break's second
  if (c.outcome == Outcome::Fill) {
    EXPECT_EQ(game->scene().time().timeScale, 0.0f) << "the game stands still behind the advert";
    EXPECT_EQ(GameState::currentGameState, gameState::Game);
  }
  Frames(60 * 6);
  EXPECT_EQ(game->scene().time().timeScale, 1.0f);
  EXPECT_EQ(ads().panel(), Panel::None);
  EXPECT_EQ(GameState::currentGameState, gameState::GameOver);
  EXPECT_EQ(ads().counts().interstitialsShown, c.interstitialsShown);
  EXPECT_EQ(gs.interstitialShown, c.interstitialsShown > 0);
}

INSTANTIATE_TEST_SUITE_P(SimulatedNetwork, AdBreaks,
                         ::testing::Values(BreakCase{"Watched", Outcome::Fill, 1},
                                           BreakCase{"ShowFailed", Outcome::ShowFailure, 0},
                                           BreakCase{"FailedAtOnce", Outcome::SyncFailure, 0},
                                           BreakCase{"NotLoaded", Outcome::NoFill, 0}),
                         [](const auto& _row) { return std::string(_row.param.name); });

TEST_F(GameAdvertsTest, APlayerWhoBoughtAnythingGetsNoInterstitialLoaded) {
  Start(Outcome::NoFill, Outcome::Fill);
  game->gameState->iapsCount = 1;
  ads().PreloadAds(0);
  Frames(120);
  EXPECT_FALSE(ads().interstitialsPlacement->IsReady() || ads().interstitialsPlacement->IsLoading());
}

}  // namespace
