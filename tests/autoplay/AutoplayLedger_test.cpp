// Over the bot's plays, every coin, bone and energy change is in the summary's ledger: the start
// balance plus the sources less the sinks is the final balance, for each currency.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>

#include "ReturningPlayer.h"
#include "autoplay/AutoplayBot.h"
#include "autoplay/AutoplayRecord.h"
#include "content/BalanceLedger.h"
#include "content/Data.h"
#include "game/GameState.h"
#include "support/GameFixture.h"

namespace {

long long Sum(const nlohmann::json& _byReason) {
  long long s = 0;
  for (const auto& [reason, amount] : _byReason.items()) s += amount.get<long long>();
  return s;
}

TEST(AutoplayLedger, StartPlusSourcesLessSinksIsTheFinalBalance) {
  zdtest::TempDir dir("autoplay-ledger");
  // A returning player with little energy left, so plays spend it and it comes back a point a
  // minute on the fake clock.
  autoplaytest::SaveReturningPlayer(dir.path(), [](MainScene& _game) {
    SetBalance(*_game.gameState, currency::Energy, balanceReason::Debug, 3);
  });
  auto game = zdtest::MakeGame(dir.path());
  GameState& gs = *game->gameState;
  AutoplayBot::Options o;
  o.uids = {"1-002", "1-003", "1-004", "1-005"};
  AutoplayBot bot(*game, o);
  // The profile's timers read a clock that moves 1/60 s a frame, as the game's time does.
  auto now = std::chrono::system_clock::now();
  ProfileServices services = gs.profileServices();
  services.clock = [&now] { return now; };
  gs.SetProfileServices(services);
  const auto frame = [&] {
    now += std::chrono::microseconds(16667);
    PlayAutoplayFrame(*game, bot);
  };
  bool given = false;
  for (int i = 0; i < 60 * 400 && !bot.Done(); ++i) {
    if (!given && gs.startGameFinished) {
      zdtest::SetStars(*game->data, 45);  // the star road's first stations to claim
      given = true;
    }
    frame();
  }
  ASSERT_TRUE(bot.Done()) << bot.Problem();
  EXPECT_EQ(bot.Problem(), "");
  ASSERT_EQ(bot.Records().size(), o.uids.size());
  // The energy spent, a minute and more on the map brings a point back.
  ASSERT_LT(gs.energyCount, PlayerProfile::baseEnergy);
  for (int i = 0; i < 60 * 65; ++i) frame();
  const nlohmann::json balances = ToJson(bot.Summary(0, 0), false)["balances"];
  for (const char* c : {"coins", "bones", "energy"}) {
    const nlohmann::json& b = balances[c];
    EXPECT_EQ(b["start"].get<long long>() + Sum(b["sources"]) - Sum(b["sinks"]), b["final"].get<long long>())
        << c << ": " << b.dump();
  }
  EXPECT_EQ(balances["coins"]["final"], gs.coinsCount);
  EXPECT_EQ(balances["bones"]["final"], gs.bonesCount);
  EXPECT_EQ(balances["energy"]["final"], gs.energyCount);
  EXPECT_EQ(balances["energy"]["start"], 3) << "the ledger opens at the loaded balance";
  EXPECT_GT(balances["coins"]["sources"].value("playReward", 0), 0) << balances.dump();
  EXPECT_GT(balances["energy"]["sinks"].value("energySpend", 0), 0) << balances.dump();
  EXPECT_GT(balances["energy"]["sources"].value("energyRegeneration", 0), 0) << balances.dump();
  EXPECT_GT(balances["coins"]["sources"].value("starRoad", 0), 0) << balances.dump();
}

}  // namespace
