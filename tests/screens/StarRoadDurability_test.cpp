// A claim on the star road survives the game being killed right after it: a child process plays
// the claims through the real dialog and kills itself with SIGKILL (no quit, no pause save); the
// restart on the same folder finds the stations claimed, the coins paid and the part unlocked.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include "content/DataRecords.h"
#include "engine/ui/Button.h"
#include "screens/UIReward.h"
#include "screens/UIStarRoad.h"
#include "KilledChild.h"
#include "ScreensFixture.h"

namespace {

// The child: a game on `dir` with 20 stars claims stations 1 (coins) and 2 (the head of 48), reports
// the coins it then holds and dies on the spot.
[[noreturn]] void ClaimAndDie(const std::string& dir, int reportFd) {
  auto game = zdtest::MakeGame(dir);
  zdtest::RunFrames(*game, 5);
  GameUI* ui = GameUI::Instance();
  if (!ui) _exit(3);
  zdtest::SetStars(*game->data, 20);
  ui->ShowStarRoadDialogue();
  zdtest::RunFrames(*game, 2);
  auto* road = ui->UIStarRoad->GetComponent<UIStarRoad>();
  for (int station : {0, 1}) {
    engine::GameObject* claim = road->station(station)->claimButton.get();
    if (!claim || !claim->activeInHierarchy()) _exit(4);
    claim->GetComponent<engine::Button>()->Click();
    zdtest::RunFrames(*game, 2);
    road->collectButton->GetComponent<engine::Button>()->Click();
    zdtest::RunFrames(*game, 2);
  }
  const int coins = game->gameState->coinsCount;
  if (write(reportFd, &coins, sizeof coins) != static_cast<ssize_t>(sizeof coins)) _exit(5);
  raise(SIGKILL);
  _exit(6);
}

TEST(StarRoadDurability, AClaimSurvivesAKillRightAfterIt) {
#if defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "fork under ThreadSanitizer";
#endif
  zdtest::TempDir dir("star-road-kill");
  int coins = -1;
  ASSERT_TRUE(screenstest::RunUntilKilled([&](int _fd) { ClaimAndDie(dir.path(), _fd); }, coins));

  auto game = zdtest::MakeGame(dir.path());
  zdtest::RunFrames(*game, 2);
  Data& data = *game->data;
  EXPECT_TRUE(data.starRoadRewards[0]->collected);
  EXPECT_TRUE(data.starRoadRewards[1]->collected);
  EXPECT_FALSE(data.starRoadRewards[2]->collected);
  EXPECT_EQ(game->gameState->coinsCount, coins);
  EXPECT_TRUE(data.GetCharacter(48)->headUnlocked);
  EXPECT_FALSE(data.GetCharacter(48)->bodyUnlocked);
  EXPECT_EQ(data.GetUnlockedStarsCount(), 20) << "the stars the claims rode on are kept too";
}

}  // namespace
