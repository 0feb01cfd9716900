// The economy in the running game: the daily gift and the starter-pack offer through the map's
// seam, with their notifications and their saves (a kill right after a grant keeps it), energy
// regeneration each frame with the currency bar told, and the one free refill of the dialog.
#include <gtest/gtest.h>

#include <cmath>

#include "content/EncryptedPlayerPrefs.h"
#include "engine/core/Config.h"
#include "engine/prefs/SqlitePrefStore.h"
#include "screens/GameUI.h"
#include "screens/ScreenSeams.h"
#include "GameStateSeamDoubles.h"
#include "support/GameFixture.h"

namespace {

using zdtest::MakeGame;
using zdtest::RunFrames;

// The running test's name goes into the folder name, so no two tests of the fixture share a
// profile. It needs a test in progress, because current_test_info() is null outside one.
std::string TestDirName(const std::string& name) {
  return name + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
}

// Reads the profile's own clock, the one the timers are set from, so the expected times hold even
// if that clock is offset from the system's.
DateTime UtcNow(const GameState& gs) { return DateTime::UtcNow(gs.profileServices().clock); }

// Each test gets a game with its profile on disk, already two frames old. The folder is declared
// before the game and is therefore destroyed after it, so the game never outlives the place it
// saves to.
class GameEconomyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game = MakeGame(dir.path());
    RunFrames(*game, 2);
    // Connected only after the two frames, so the record starts empty for the test and holds
    // nothing that start-up scheduled.
    gametest::Replace(gs(), &GameStateSeams::notifications, notifications);
  }
  GameState& gs() { return *game->gameState; }
  MapEconomy& economy() { return *game->screenSeams().economy; }
  // What a program started again on the folder would read, whatever this one does next.
  int Stored(const std::string& _key) {
    // A second store on the same file sees only what was written there, not the values the running
    // game holds in memory. That is what makes it a check of the save.
    engine::SqlitePrefStore reopened(dir.path() + "/prefs.db");
    engine::Random random(3);
    EncryptedPlayerPrefs secure(reopened, EncryptedPlayerPrefs::Keys::FromConfig(engine::Config::Global()), random);
    return secure.GetInt(_key, -1);
  }

  zdtest::TempDir dir{TestDirName("game-economy")};
  std::unique_ptr<MainScene> game;
  gametest::RecordingNotifications notifications;
};

TEST_F(GameEconomyTest, ADueGiftGivesCoinsOnceSavesAndSchedulesTheNextDay) {
  gs().useEnergy = false;
  gs().coinsCount = 10;
  // One second in the past makes the gift due already.
  gs().dailyGiftTime = UtcNow(gs()).AddSeconds(-1);
  bool coins = false;
  int value = 0;
  ASSERT_TRUE(economy().ClaimDailyGift(coins, value));
  EXPECT_TRUE(coins) << "without energy in use the gift is always coins";
  EXPECT_GE(value, 50);
  EXPECT_LE(value, 100);
  EXPECT_EQ(gs().coinsCount, 10 + value);
  EXPECT_EQ(gs().freeGiftValue, value);
  EXPECT_EQ(Stored("coinsCount"), 10 + value) << "saved with the grant";
  // 1440 minutes are 86400 seconds. The tolerance covers the time that passes between the claim's
  // reading of the clock and this one.
  EXPECT_NEAR(gs().dailyGiftTime.SecondsSince(UtcNow(gs())), 1440 * 60.0, 5.0);
  EXPECT_EQ(notifications.cancelled, std::vector<std::string>{"dailyGift"});
  ASSERT_EQ(notifications.scheduled.size(), 1u);
  EXPECT_EQ(notifications.scheduled[0], std::make_pair(1, 1440));

  EXPECT_FALSE(economy().ClaimDailyGift(coins, value)) << "the next gift waits a day";
  // Compared with freeGiftValue, since value was passed by reference to the refused call as well.
  EXPECT_EQ(gs().coinsCount, 10 + gs().freeGiftValue);
  EXPECT_EQ(notifications.scheduled.size(), 1u);
}

TEST_F(GameEconomyTest, WithEnergyInUseGiftsAreCoinsOrEnergy) {
  gs().useEnergy = true;
  gs().unlimitedEnergy = false;
  int coinGifts = 0, energyGifts = 0;
  for (int i = 0; i < 40; ++i) {
    // Each claim moves the gift time a day ahead, so it has to be made due again before every
    // draw.
    gs().dailyGiftTime = UtcNow(gs());
    // Both amounts are noted before the claim, so each gift is shown to change one currency and
    // leave the other alone.
    const int coinsBefore = gs().coinsCount, energyBefore = gs().energyCount;
    bool coins = false;
    int value = 0;
    ASSERT_TRUE(economy().ClaimDailyGift(coins, value));
    if (coins) {
      ++coinGifts;
      EXPECT_EQ(gs().coinsCount, coinsBefore + value);
      EXPECT_EQ(gs().energyCount, energyBefore);
    } else {
      ++energyGifts;
      EXPECT_GE(value, 5);
      EXPECT_LE(value, 10);
      EXPECT_EQ(gs().energyCount, energyBefore + value) << "the gift may take energy past the cap";
      EXPECT_EQ(gs().coinsCount, coinsBefore);
    }
  }
  // The kind is drawn at random, so the test asks for at least six of each in forty and not for an
  // exact split.
  EXPECT_GT(coinGifts, 5);
  EXPECT_GT(energyGifts, 5);
}

TEST_F(GameEconomyTest, TheStarterPackOfferRunsTwoDaysWithItsRemindersOnce) {
  gs().packEnabled = gs().packPurchased = false;
  economy().OfferStarterPack();
  EXPECT_TRUE(gs().packEnabled);
  EXPECT_NEAR(gs().packTime.SecondsSince(UtcNow(gs())), 48 * 3600.0, 5.0);
  // Pairs of type and minutes: 12, 24, 36 and 46 hours after the offer starts. The last one comes
  // two hours before the 48 hours run out.
  const std::vector<std::pair<int, int>> reminders = {{7, 720}, {8, 1440}, {9, 2160}, {10, 2760}};
  EXPECT_EQ(notifications.scheduled, reminders);
  economy().OfferStarterPack();
  EXPECT_EQ(notifications.scheduled.size(), 4u) << "switched on once";
}

TEST_F(GameEconomyTest, EnergyComesBackEachFrameAndTheBarIsTold) {
  // Built around the game's own screens, so refreshes are counted and still reach the real
  // currency bar. The seam must be read before Replace puts the double in its place.
  gametest::RecordingStartScreens screens(gs().seams().screens);
  gametest::Replace(gs(), &GameStateSeams::screens, screens);
  const DateTime now = DateTime::Now(gs().profileServices().clock);
  gs().energyCount = 20;
  // 125 seconds hold two whole minutes, worth one energy each: 20 becomes 22. The energy time
  // moves on by 120 seconds, not to the present, so the 5 seconds left over count towards the next
  // minute.
  gs().energyTime = now.AddSeconds(-125);
  RunFrames(*game, 1);
  EXPECT_EQ(gs().energyCount, 22);
  EXPECT_NEAR(DateTime::Now(gs().profileServices().clock).SecondsSince(gs().energyTime), 5.0, 1.0);
  EXPECT_EQ(screens.currencyRefreshes, 1);
  RunFrames(*game, 5);
  EXPECT_EQ(gs().energyCount, 22) << "nothing more within the minute";
  EXPECT_EQ(screens.currencyRefreshes, 1);
}

TEST_F(GameEconomyTest, TheDialogsFreeRefillFillsOnceAndIsSaved) {
  GameUI& ui = *GameUI::Instance();
  gs().energyCount = 3;
  gs().wasFreeRefill = false;
  ui.ShowNotEnoughEnergyDialogue();
  ASSERT_TRUE(GameUI::IsOpen(ui.UINotEnoughEnergyRefill));
  ui.ButtonEnergyRefill();
  EXPECT_EQ(gs().energyCount, 25);
  EXPECT_TRUE(gs().wasFreeRefill);
  EXPECT_EQ(Stored("energyCount"), 25) << "saved with the refill";
  EXPECT_FALSE(GameUI::IsOpen(ui.UINotEnoughEnergyRefill));
  // Short of energy again, so only the refill already used can be the reason why the second press
  // gives nothing.
  gs().energyCount = 4;
  ui.ButtonEnergyRefill();
  EXPECT_EQ(gs().energyCount, 4) << "once per profile";
}

TEST(GameEconomy, SpinCostFollowsThePaidSpins) {
  auto game = MakeGame();
  GameState& gs = *game->gameState;
  // The rows fit 25 coins plus 25 for each paid spin, up to 300: 11 spins give 25 + 275 = 300, and
  // 20 would give 525 but stay at 300.
  for (auto [spins, cost] : {std::pair{0, 25}, {1, 50}, {11, 300}, {20, 300}}) {
    gs.spinCount = spins;
    EXPECT_EQ(gs.GetSpinCost(), cost) << spins;
  }
}

}  // namespace

namespace {

// The one clock of the timers, moved as `--clock-offset` moves it: a fresh profile's first gift
// and energy minute start at the moved time, and a gift claimed then is due a day after it.
TEST(GameEconomy, AMovedClockMovesEveryTimerOfTheProfile) {
  // The scene is built directly here, to pass the clock offset, so the test loads the
  // configuration itself first.
  engine::Config::Global() = engine::Config::Load(std::string(ZD_SOURCE_DIR) + "/config/default.json", "");
  MainSceneOptions o;
  o.assetsDir = zdtest::AssetsDir();
  o.seed = 7;
  o.clockOffset = std::chrono::hours(-30);
  MainScene game(o);
  GameState& gs = *game.gameState;
  const auto realNow = std::chrono::system_clock::now();
  EXPECT_NEAR(std::chrono::duration<double>(gs.profileServices().clock() - realNow).count(), -30 * 3600.0, 5.0);
  const DateTime real = DateTime::FromTimePoint(realNow, DateTime::Kind::Utc);
  EXPECT_NEAR(real.SecondsSince(gs.dailyGiftTime), 30 * 3600.0, 5.0);
  EXPECT_NEAR(real.SecondsSince(gs.energyTime), 30 * 3600.0, 5.0);
  bool coins = false;
  int value = 0;
  ASSERT_TRUE(game.screenSeams().economy->ClaimDailyGift(coins, value));
  // The claim happens at 30 hours before the real time and adds 24, which leaves the next gift 6
  // hours in the real past.
  EXPECT_NEAR(gs.dailyGiftTime.SecondsSince(real), -6 * 3600.0, 5.0) << "a day after the moved now";
}

}  // namespace
