// A player whose progress cannot be saved is told so on the map, once for each kind of trouble.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <sqlite3.h>

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "screens/GameUI.h"
#include "screens/ScreenComponents.h"
#include "screens/ScreenSeamDoubles.h"
#include "support/GameFixture.h"

namespace {

class SaveTroubleNotice : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterScreenComponents();
    game = zdtest::MakeGame(dir.path());
    LoadGameUI(game->scene(), zdtest::AssetsDir() + "/ui", game->screenSeams());
    ui = GameUI::Instance();
    ASSERT_NE(ui, nullptr);
    game->UseInterface(*ui);
    doubles = std::make_unique<screenstest::ScreenDoubles>(*ui);
    zdtest::RunFrames(*game, 240);  // start-up has settled and saved once
  }
  void ShowMap() {
    ui->ChangeState(gameState::MainMenu);
    zdtest::RunFrames(*game, 2);
  }
  std::string InfoTerm(const char* text) const {
    engine::GameObject* o = ui->UIInfo->FindInDescendants(text);
    return o ? o->GetComponent<engine::Text>()->term : "";
  }
  // Every write to the store fails from now on, with an error that is not damage.
  void RefuseWrites() {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir.path() + "/prefs.db").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TRIGGER refuse BEFORE UPDATE ON prefs BEGIN SELECT RAISE(ABORT, 'refused'); END;"
                           "CREATE TRIGGER refuseNew BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'refused'); END;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }

  zdtest::TempDir dir{"save-trouble-notice"};
  std::unique_ptr<screenstest::ScreenDoubles> doubles;  // declared before the game: it outlives the scene
  std::unique_ptr<MainScene> game;
  GameUI* ui = nullptr;
};

TEST_F(SaveTroubleNotice, AFailedSaveIsToldOnTheMapOnce) {
  ShowMap();
  ASSERT_NE(ui->UIInfo.get(), nullptr);
  EXPECT_FALSE(GameUI::IsOpen(ui->UIInfo)) << "nothing to tell while saving works";
  RefuseWrites();
  game->gameState->coinsCount += 10;  // something to save
  ShowMap();
  ASSERT_TRUE(GameUI::IsOpen(ui->UIInfo)) << "the player is told";
  EXPECT_EQ(InfoTerm("HeaderText"), "progress_not_saved");
  EXPECT_EQ(InfoTerm("InfoText"), "save_trouble_failed");
  GameUI::CloseDialog(ui->UIInfo.get());
  game->gameState->coinsCount += 10;
  ShowMap();
  EXPECT_FALSE(GameUI::IsOpen(ui->UIInfo)) << "told once, not at every showing of the map";
}

}  // namespace
