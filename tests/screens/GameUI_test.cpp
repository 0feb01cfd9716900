/*
 * Drives the interface through state changes and dialog calls, then checks which screens are
 * active, what the shared state recorded and what the dialogs display. Tests write GameState, the
 * profile or the time scale directly before a call, so that the transition or rule under test
 * starts from known values. Results of fades and pop-in animations are read after Frames has
 * advanced the scene. The last two tests load the interface again from a copy of the layouts with
 * one file left out, to tell a screen that may be missing from one that may not.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/FieldReader.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/UIDialogue.h"
#include "screens/UIGDPR.h"
#include "screens/UILevelPopup.h"
#include "screens/UIMainMenu.h"
#include "screens/UIScroll.h"
#include "ScreensFixture.h"

namespace {

using screenstest::ScreensFixture;

class GameUITest : public ScreensFixture {};

TEST_F(GameUITest, CreationHidesEverythingButTheLoadingScreen) {
  EXPECT_TRUE(ui->UILoadingScreen->activeSelf());
  EXPECT_TRUE(ui->UIPadding->activeSelf());
  // Every handle must be bound before the next loop, which dereferences five of them; ASSERT stops
  // the test here instead of letting it follow an empty handle.
  for (auto* r : {&ui->UIMainMenu, &ui->UILevelPopup, &ui->UIInfo, &ui->UITutorial, &ui->UINoAds, &ui->UIGDPR,
                  &ui->UICCPA, &ui->UINotEnoughCoins, &ui->UIGameOver})
    ASSERT_TRUE(*r) << "a layout did not bind";
  for (auto* r : {&ui->UIMainMenu, &ui->UILevelPopup, &ui->UIInfo, &ui->UITutorial, &ui->UINoAds})
    EXPECT_FALSE((*r)->activeSelf()) << (*r)->name();
}

TEST_F(GameUITest, TransitionsSwitchScreensAndRecordTheState) {
  // The state is static, so it is set by hand: the first change is then None to MainMenu whatever
  // loading left behind.
  GameState::currentGameState = gameState::None;
  ui->ChangeState(gameState::MainMenu);
  EXPECT_TRUE(ui->UIMainMenu->activeSelf());
  EXPECT_EQ(GameState::currentGameState, gameState::MainMenu);
  EXPECT_EQ(GameState::previousGameState, gameState::None);

  ui->ChangeState(gameState::GameOver);
  EXPECT_FALSE(ui->UIMainMenu->activeSelf());
  EXPECT_TRUE(ui->UIGameOver->activeSelf());
  EXPECT_EQ(GameState::currentGameState, gameState::GameOver);
  EXPECT_EQ(GameState::previousGameState, gameState::MainMenu);

  // A pair outside the table changes no screen but still records the previous state.
  ui->ChangeState(gameState::Debug);
  EXPECT_TRUE(ui->lastCalls().empty());
  EXPECT_TRUE(ui->UIGameOver->activeSelf());
  // The previous state is copied from the current one even though the current one does not move,
  // so both now read GameOver.
  EXPECT_EQ(GameState::currentGameState, gameState::GameOver);
  EXPECT_EQ(GameState::previousGameState, gameState::GameOver);
}

TEST_F(GameUITest, MainMenuToMainMenuShowsTheMapAgain) {
  GameState::currentGameState = gameState::None;
  ui->ChangeState(gameState::MainMenu);
  int enabled = 0;
  // Staying active and being hidden then shown again look the same through activeSelf, so the test
  // counts OnEnable calls instead.
  struct Counter : engine::Component {
    int* n = nullptr;
    void OnEnable() override {
      // The pointer is set after AddComponent returns, so an OnEnable that runs during the add has
      // nothing to count into.
      if (n) ++*n;
    }
  };
  ui->UIMainMenu->AddComponent<Counter>()->n = &enabled;
  // Starts the count afresh, leaving just the second change to the same state to be measured.
  enabled = 0;
  ui->ChangeState(gameState::MainMenu);
  EXPECT_EQ(enabled, 1);
  EXPECT_TRUE(ui->UIMainMenu->activeSelf());
  EXPECT_EQ(ui->lastCalls().size(), 2u);
}

TEST_F(GameUITest, MusicFollowsTheTargetAndNoneDoesNothing) {
  gs->musicOn = true;
  GameState::currentGameState = gameState::Game;
  // Starts at full volume so that a fade to silence is visible. Game to Game calls no screen, yet
  // the music still follows the target state.
  gs->musicVolume = 1.0f;
  ui->ChangeState(gameState::Game);
  EXPECT_EQ(GameState::previousGameState, gameState::Game);
  EXPECT_TRUE(ui->lastCalls().empty());
  Frames(120);
  EXPECT_NEAR(gs->musicVolume, 0.0f, 1e-3);

  // Shop serves as a marker: a change to None must leave it in place, whereas an unlisted pair
  // such as Game to Game overwrites it.
  GameState::previousGameState = gameState::Shop;
  ui->ChangeState(gameState::None);
  EXPECT_EQ(GameState::previousGameState, gameState::Shop);
  Frames(120);
  EXPECT_NEAR(gs->musicVolume, 0.0f, 1e-3);

  ui->ChangeState(gameState::GameOver);
  Frames(120);
  EXPECT_GT(gs->musicVolume, 0.0f);
}

TEST_F(GameUITest, GameShowsTheLevelHidesCurrencyAndResetsTimeScale) {
  GameState::currentGameState = gameState::MainMenu;
  // Binds an object made here as the currency display, so that the change to Game has something to
  // hide.
  ui->UICurrency.Reset(scene().CreateObject("Currency", root));
  // A stopped clock makes the reset to 1 observable.
  scene().time().timeScale = 0.0f;
  ui->ChangeState(gameState::Game);
  EXPECT_FALSE(ui->UICurrency->activeSelf());
  EXPECT_FLOAT_EQ(scene().time().timeScale, 1.0f);
  EXPECT_EQ(GameState::currentGameState, gameState::Game);
  // Debug hides the HUD and leaves the state as it was.
  ui->ChangeState(gameState::Debug);
  EXPECT_EQ(GameState::currentGameState, gameState::Game);
}

TEST_F(GameUITest, DialogPopsInAtTimeScaleZero) {
  // With scaled time stopped, the panel can grow only if its animation runs on real time.
  scene().time().timeScale = 0.0f;
  ui->ShowLevelLockedDialogue();
  engine::GameObject* panel = ui->UIInfo->Find("Panel");
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(ui->UIInfo->activeSelf());
  // Read before a frame has run: the pop-in starts from almost nothing.
  EXPECT_LT(panel->localScale().x, 0.01f);
  Frames(30);  // 0.5 s of real time
  EXPECT_NEAR(panel->localScale().x, 1.0f, 1e-3);
  auto* header = ui->UIInfo->FindInDescendants("HeaderText")->GetComponent<engine::Text>();
  EXPECT_EQ(header->term, "level_locked");
  EXPECT_TRUE(ui->UIInfo->FindInDescendants("ButtonOK")->activeSelf());
  // The OK button closes it and the map may scroll again.
  ui->UIInfo->FindInDescendants("ButtonOK")->GetComponent<engine::Button>()->Click();
  EXPECT_FALSE(ui->UIInfo->activeSelf());
}

TEST_F(GameUITest, ShowingAgainRestoresTheLayoutScaleAndBackdrop) {
  ui->ShowGifProgressDialogue();
  EXPECT_FALSE(ui->UIInfo->FindInDescendants("ButtonOK")->activeSelf());
  auto* d = ui->UIInfo->GetComponent<UIDialogue>();
  auto* bg = ui->UIInfo->Find("Backdrop")->GetComponent<engine::Image>();
  // The layout's colour is kept before the backdrop is painted red, since Show has to bring it
  // back.
  const engine::Vec4 colour = bg->color;
  bg->color = engine::Vec4(1, 0, 0, 1);
  // No frame has run since the first show, so the panel is closed while still tiny. The second
  // show must grow it to the layout's scale, not to the interrupted one.
  d->Close();
  d->Show();
  EXPECT_EQ(bg->color, colour);
  Frames(30);
  EXPECT_NEAR(ui->UIInfo->Find("Panel")->localScale().x, 1.0f, 1e-3);
}

TEST_F(GameUITest, DialogsStopTheMapScrolling) {
  UIMainMenu* map = ui->mainMenu();
  ASSERT_NE(map, nullptr);
  auto* scroll = ui->UIMainMenu->GetComponent<UIScroll>();
  ASSERT_NE(scroll, nullptr);
  ui->ShowStarRoadDialogue();
  EXPECT_FALSE(scroll->canScroll);
  ui->UIStarRoad->GetComponent<UIDialogue>()->Close();
  EXPECT_TRUE(scroll->canScroll);
}

TEST_F(GameUITest, NotEnoughEnergyVariantFollowsTheFreeRefill) {
  gs->wasFreeRefill = false;
  ui->ShowNotEnoughEnergyDialogue();
  EXPECT_TRUE(ui->UINotEnoughEnergyRefill->activeSelf());
  EXPECT_FALSE(ui->UINotEnoughEnergy->activeSelf());
  // Puts the refill variant away before the other value of wasFreeRefill is tried.
  ui->DisableAll();
  gs->wasFreeRefill = true;
  ui->ShowNotEnoughEnergyDialogue();
  EXPECT_TRUE(ui->UINotEnoughEnergy->activeSelf());
}

TEST_F(GameUITest, NotEnoughCoinsOnANewDayOffersTheFreeSpin) {
  // Today comes from the profile's own clock, in UTC, so the test and the code under test agree on
  // the day.
  const int today = DateTime::UtcNow(gs->profileServices().clock).UtcDayOfMonth();
  gs->freeSpinCount = 3;
  // Gives a day from 1 to 28 that differs from today: 5 becomes 6, 28 becomes 1 and 31 becomes 4.
  gs->lastFreeSpinDay = today % 28 + 1;  // another day
  ui->ShowNotEnoughCoinsDialogue();
  EXPECT_EQ(doubles->adverts.entryPoint, "rewarded-free-spin");
  EXPECT_EQ(gs->freeSpinCount, 0);
  EXPECT_TRUE(ui->freeSpinButton->activeSelf());
  // The coins button stands 130 to the left while the free spin button shares the row, and returns
  // to 0 when it is alone.
  EXPECT_FLOAT_EQ(ui->moreCoinsButton->GetComponent<engine::RectTransform>()->anchoredPosition().x, -130.0f);

  // The same count with today's date: no new day clears it, so the free spin is not offered.
  gs->freeSpinCount = 3;
  gs->lastFreeSpinDay = today;
  ui->ShowNotEnoughCoinsDialogue();
  EXPECT_FALSE(ui->freeSpinButton->activeSelf());
  EXPECT_FLOAT_EQ(ui->moreCoinsButton->GetComponent<engine::RectTransform>()->anchoredPosition().x, 0.0f);
}

TEST_F(GameUITest, NoAdsPriceReadsNAUntilTheStoreReports) {
  ASSERT_TRUE(ui->noAdsPriceText);
  data->localisedPrices.clear();
  ui->ShowNoAdsDialogue();
  EXPECT_EQ(ui->noAdsPriceText->Displayed(), "N/A");
  // The price is held as ready display text under its product id. The dialog is shown again so
  // that it picks the new entry up.
  data->localisedPrices.push_back(
      std::make_shared<Data::LocalizedPrice>("jumbrel.iap.noads", "2,99 EUR", engine::StoreProduct{}));
  ui->ShowNoAdsDialogue();
  EXPECT_EQ(ui->noAdsPriceText->Displayed(), "2,99 EUR");
}

TEST_F(GameUITest, TheStartUpsConsentQuestionShowsTheDialogWithItsContextAndReturnsIt) {
  // Goes through the interface the start-up uses rather than calling the UI directly. The flag
  // chooses between the two dialogs, and the text is stored as the context of the chosen one.
  StartScreens& start = *gs->seams().screens;
  engine::GameObject* d = start.ShowConsentDialog(true, "privacy_policy_with_ad_consent");
  EXPECT_EQ(d, ui->UIGDPR.get());
  EXPECT_TRUE(d->activeSelf());
  EXPECT_EQ(d->GetComponent<UIGDPR>()->context, "privacy_policy_with_ad_consent");
  engine::GameObject* plain = start.ShowConsentDialog(false, "x");
  EXPECT_EQ(plain, ui->UINonGDPR.get());
  EXPECT_EQ(plain->GetComponent<UIGDPR>()->context, "x");
}

TEST_F(GameUITest, RateUsOnlyWhenTheRulesAllow) {
  doubles->rateUs.allowed = false;
  ui->ShowRateUsDialogue();
  EXPECT_FALSE(ui->UIRateUs->activeSelf());
  EXPECT_EQ(doubles->rateUs.shown, 0);
  doubles->rateUs.allowed = true;
  ui->ShowRateUsDialogue();
  EXPECT_TRUE(ui->UIRateUs->activeSelf());
  EXPECT_EQ(doubles->rateUs.shown, 1);
}

// A copy of the shipped interface layouts without `_left` (a file name), in a fresh folder.
std::string LayoutsWithout(const zdtest::TempDir& _dir, const std::string& _left) {
  namespace fs = std::filesystem;
  // Visits the top level of the folder only. The target folder has to be fresh, because fs::copy
  // throws when a file of that name is already there.
  for (const auto& e : fs::directory_iterator(zdtest::AssetsDir() + "/ui"))
    if (e.path().filename() != _left) fs::copy(e.path(), _dir.path() + "/" + e.path().filename().string());
  return _dir.path();
}

TEST_F(GameUITest, ScreensMissingFromTheLayoutsAreNamedOnceAtLoad) {
  zdtest::TempDir dir("no-star-road");
  // The capture has to exist before the load, which is when the message is written.
  engine::LogCapture log;
  LoadGameUI(scene(), LayoutsWithout(dir, "StarRoad.json"), game->screenSeams());
  EXPECT_EQ(log.Count("screens not in the layouts"), 1u);
  EXPECT_TRUE(log.Contains("UIStarRoad"));
  EXPECT_FALSE(log.Contains("UIMainMenu")) << "a screen that is there is not named";
}

TEST_F(GameUITest, AnInterfaceWithoutItsPrivacyDialogsDoesNotLoad) {
  zdtest::TempDir dir("no-consent");
  // A try block rather than EXPECT_THROW, because the message is checked too: it must name the
  // missing dialog. Unlike the star road, whose absence is just logged, a missing consent dialog
  // stops the load.
  try {
    LoadGameUI(scene(), LayoutsWithout(dir, "Consent.json"), game->screenSeams());
    ADD_FAILURE() << "loaded without the consent dialogs";
  } catch (const engine::ContentError& e) {
    EXPECT_NE(std::string(e.what()).find("UIGDPR"), std::string::npos) << e.what();
  }
}

}  // namespace
