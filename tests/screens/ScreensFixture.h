#pragma once
// The game's main scene with the interface layouts of assets/ui loaded under another GameUI,
// which the game's start-up and loading then talk to; its seams to the racer, the recorder, the
// advert flow, the currency bar, the rating rules and the economy are test doubles.
#include <memory>

#include <gtest/gtest.h>

#include "content/Data.h"
#include "engine/scene/Scene.h"
#include "game/GameState.h"
#include "screens/GameUI.h"
#include "screens/ScreenComponents.h"
#include "screens/ScreenSeamDoubles.h"
#include "support/GameFixture.h"

namespace screenstest {

class ScreensFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterScreenComponents();
    game = zdtest::MakeGame();
    root = LoadGameUI(game->scene(), zdtest::AssetsDir() + "/ui", game->screenSeams());
    ui = GameUI::Instance();
    ASSERT_NE(ui, nullptr);
    game->UseInterface(*ui);
    doubles = std::make_unique<ScreenDoubles>(*ui);
    gs = game->gameState;
    data = game->data;
    ASSERT_NE(ui, nullptr);
    zdtest::RunFrames(*game, 2);
  }
  void Frames(int n) { zdtest::RunFrames(*game, n); }
  // The start-up over (a first run's drop into the first level loaded, which would close the
  // map's dialogs as its play starts), then the map shown.
  void SettleOnTheMap() {
    for (int i = 0; i < 1200 && (!gs->startGameFinished || gs->loadLocationCoroutineRunning); ++i) Frames(1);
    ASSERT_FALSE(gs->loadLocationCoroutineRunning);
    ui->ChangeState(gameState::MainMenu);
    Frames(2);
  }
  engine::Scene& scene() { return game->scene(); }
  Data::Level* FirstLevel() const { return data->locations[0]->levels[0].get(); }

  std::unique_ptr<ScreenDoubles> doubles;  // declared before the game: it outlives the scene
  // Owns the game; the raw pointers below are borrowed and valid only while it lives.
  std::unique_ptr<MainScene> game;
  engine::GameObject* root = nullptr;
  GameUI* ui = nullptr;
  GameState* gs = nullptr;
  Data* data = nullptr;
};

}  // namespace screenstest
