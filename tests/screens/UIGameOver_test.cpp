#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "gameplay/GamePlayer.h"
#include "screens/UIGameOver.h"
#include "screens/UIMainMenu.h"
#include "ScreensFixture.h"

namespace {

class GameOverTest : public screenstest::ScreensFixture {
 protected:
  void SetUp() override {
    ScreensFixture::SetUp();
    Frames(240);  // start-up (a first run drops into the first level) has settled
    screen = ui->gameOver();
    ASSERT_NE(screen, nullptr);
    Data::Level* level = FirstLevel();
    data->selectedLocationId = level->location_id;
    data->selectedSublocationId = level->sublocationId;
    data->selectedLevelIndex = 0;
    data->selectedJumpIndex = 0;
    screen->buttonRestart.Reset(MakeButton("Restart"));
    screen->buttonHome.Reset(MakeButton("Home"));
    screen->buttonNext.Reset(MakeButton("Next"));
    screen->infoText.Reset(MakeText("Info"));
    screen->scoreText.Reset(MakeText("Score"));
  }
  engine::GameObject* MakeButton(const std::string& name) {
    auto* o = scene().CreateObject(name, screen->gameObject());
    o->AddComponent<engine::RectTransform>();
    o->AddComponent<engine::Image>();
    o->AddComponent<engine::Button>();
    return o;
  }
  engine::Text* MakeText(const std::string& name) {
    auto* o = scene().CreateObject(name, screen->gameObject());
    o->AddComponent<engine::RectTransform>();
    return o->AddComponent<engine::Text>();
  }
  static bool Interactable(const engine::Ref<engine::GameObject>& b) {
    return b->GetComponent<engine::Button>()->interactable;
  }

  UIGameOver* screen = nullptr;
};

TEST_F(GameOverTest, ShowWritesTheHeadlineAndScore) {
  ASSERT_NE(gs->player, nullptr);
  struct Case {
    bool crashed, target;
    int lives;
    const char* headline;
  };
  const Case cases[] = {{true, false, 0, "You lose!"}, {true, false, 2, "Ouch!"}, {false, true, 3, "Well done!"},
                        {false, false, 3, "OK!"}};
  for (const auto& c : cases) {
    gs->player->crashed = c.crashed;
    gs->player->targetHit = c.target;
    gs->lives = c.lives;
    gs->jumpScore = 1250.5f;
    screen->Show();
    EXPECT_EQ(screen->infoText->text, c.headline);
    EXPECT_EQ(screen->scoreText->text, "1250");
  }
}

TEST_F(GameOverTest, HomeIsLockedDuringTheRestartFlightAndALateFlightStartsNothing) {
  auto* icon = scene().CreateObject("EnergyIcon", screen->gameObject());
  icon->AddComponent<engine::RectTransform>();
  icon->AddComponent<engine::Image>();
  ui->links.currencyEnergyIcon = [icon] { return icon; };
  ui->ChangeState(gameState::GameOver);
  Frames(1);
  gs->useEnergy = true;
  gs->unlimitedEnergy = false;
  gs->energyCount = 25;
  screen->ButtonRestart();
  EXPECT_EQ(gs->energyCount, 24);
  EXPECT_FALSE(Interactable(screen->buttonHome));
  EXPECT_FALSE(Interactable(screen->buttonRestart));
  EXPECT_EQ(GameState::currentGameState, gameState::GameOver);
  // The screen is left another way before the flight lands: no play starts from the map.
  ui->ChangeState(gameState::MainMenu);
  EXPECT_EQ(GameState::currentGameState, gameState::MainMenu);
  Frames(90);
  EXPECT_EQ(GameState::currentGameState, gameState::MainMenu);
}

TEST_F(GameOverTest, RestartWithoutEnergyInUseStartsAtOnce) {
  ui->ChangeState(gameState::GameOver);
  Frames(1);
  gs->useEnergy = false;
  gs->energyCount = 3;
  screen->ButtonRestart();
  EXPECT_EQ(gs->energyCount, 2);
  EXPECT_EQ(GameState::currentGameState, gameState::Game);
}

TEST_F(GameOverTest, PiratePrizeIsPaidOncePerFinishedRun) {
  const int coins = gs->coinsCount;
  ++UIMainMenu::pirateRunSerial;
  screen->ShowPirateWorldPrize(prizeType::Coins, 0);
  screen->ShowPirateWorldPrize(prizeType::Coins, 0);  // the same result shown again
  EXPECT_EQ(gs->coinsCount, coins + 1000);
  ++UIMainMenu::pirateRunSerial;
  screen->ShowPirateWorldPrize(prizeType::Coins, 0);
  EXPECT_EQ(gs->coinsCount, coins + 2000);
}

}  // namespace
