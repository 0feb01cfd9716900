/*
 * Drives the game-over screen inside a running test scene and checks what it shows, what its
 * buttons do and when rewards are paid. One fixture puts bare buttons and texts on the screen, a
 * second takes the screen as its layout builds it, and a third extends the second with a fake
 * replay whose stored callbacks the tests fire by hand. The screen works from shared state, so a
 * test sets the level, the racer and the results first, then shows the screen, then steps frames
 * to reach a moment of its timed animations. Thirty frames are 0.5 s.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/text/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "gameplay/CameraPreview.h"
#include "gameplay/CharacterBounds.h"
#include "gameplay/GamePlayer.h"
#include "screens/UIChallenge.h"
#include "screens/UIGameOver.h"
#include "screens/UIGameOverReplay.h"
#include "screens/UIMainMenu.h"
#include "ScreensFixture.h"

namespace {

// The screen's button and text references are pointed at objects made here, so a test reads back
// just what Show or ButtonRestart wrote to them.
class GameOverTest : public screenstest::ScreensFixture {
 protected:
  void SetUp() override {
    ScreensFixture::SetUp();
    Frames(240);  // start-up (a first run drops into the first level) has settled
    screen = ui->gameOver();
    ASSERT_NE(screen, nullptr);
    // Location, sublocation and level index together select the current level, so all three must
    // be set before the screen is shown.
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
  // The Button component sits on the object that is returned, because Interactable looks it up on
  // the very object the screen's reference holds.
  engine::GameObject* MakeButton(const std::string& name) {
    auto* o = scene().CreateObject(name, screen->gameObject());
    o->AddComponent<engine::RectTransform>();
    o->AddComponent<engine::Image>();
    o->AddComponent<engine::Button>();
    return o;
  }
  // Returns the component and not its object: the screen's text fields refer to Text, while its
  // button fields refer to game objects.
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

// The headline follows from the racer's phase, the target flag and the lives left, so each case
// sets all three before Show.
TEST_F(GameOverTest, ShowWritesTheHeadlineAndScore) {
  // The racer is dereferenced in every case below, so a missing one has to end the test here.
  ASSERT_NE(gs->play.localRacer, nullptr);
  struct Case {
    bool crashed, target;
    int lives;
    const char* headline;
  };
  // Lives matter after a crash: none left loses, two left only hurts. After a landing with three
  // lives the target flag decides between the two good headlines.
  const Case cases[] = {{true, false, 0, "You lose!"}, {true, false, 2, "Ouch!"}, {false, true, 3, "Well done!"},
                        {false, false, 3, "OK!"}};
  for (const auto& c : cases) {
    gs->play.localRacer->SetPhaseForTest(c.crashed ? RacerPhase::Crashed : RacerPhase::Landed, c.target);
    gs->play.results.lives = c.lives;
    // The half point is dropped from the shown score: 1250.5 reads 1250, where rounding half up
    // would give 1251.
    gs->play.results.jumpScore = 1250.5f;
    screen->Show();
    EXPECT_EQ(screen->infoText->Displayed(), c.headline);
    EXPECT_EQ(screen->scoreText->text, "1250");
  }
  // The headline is a term: a German game says it in German.
  engine::Localization& terms = engine::Localization::Global();
  // The language belongs to the global localization that other tests share, so it is remembered
  // here and put back at the end.
  const std::string was = terms.CurrentLanguage();
  ASSERT_TRUE(terms.SetCurrentLanguage("de"));
  gs->play.localRacer->SetPhaseForTest(RacerPhase::Crashed, false);
  // Two lives select the same case as "Ouch!" above, now looked up in German.
  gs->play.results.lives = 2;
  screen->Show();
  EXPECT_EQ(screen->infoText->Displayed(), "Autsch!");
  terms.SetCurrentLanguage(was);
}

// A restart that uses energy pays at once but starts the play only when the energy icon's flight
// has landed. In between both buttons are locked, and a landing after the screen was left must not
// change the state.
TEST_F(GameOverTest, HomeIsLockedDuringTheRestartFlightAndALateFlightStartsNothing) {
  auto* icon = scene().CreateObject("EnergyIcon", screen->gameObject());
  icon->AddComponent<engine::RectTransform>();
  icon->AddComponent<engine::Image>();
  // The currency double hands this object out as the energy icon, which the restart flight needs.
  doubles->currency.energyIcon = icon;
  ui->ChangeState(gameState::GameOver);
  Frames(1);
  // Both flags matter: with energy in use and not unlimited, the restart takes the path with the
  // flight.
  gs->useEnergy = true;
  gs->unlimitedEnergy = false;
  gs->energyCount = 25;
  screen->ButtonRestart();
  // One energy is gone, 25 to 24, before any frame has run, although the play has not started.
  EXPECT_EQ(gs->energyCount, 24);
  EXPECT_FALSE(Interactable(screen->buttonHome));
  EXPECT_FALSE(Interactable(screen->buttonRestart));
  EXPECT_EQ(GameState::currentGameState, gameState::GameOver);
  // The screen is left another way before the flight lands: no play starts from the map.
  ui->ChangeState(gameState::MainMenu);
  EXPECT_EQ(GameState::currentGameState, gameState::MainMenu);
  // 90 frames are 1.5 s, which gives the abandoned flight time to land and show that it starts
  // nothing.
  Frames(90);
  EXPECT_EQ(GameState::currentGameState, gameState::MainMenu);
}

// With energy not in use one unit is still taken, 3 to 2, but there is no flight: the state is
// already Game when ButtonRestart returns.
TEST_F(GameOverTest, RestartWithoutEnergyInUseStartsAtOnce) {
  ui->ChangeState(gameState::GameOver);
  Frames(1);
  gs->useEnergy = false;
  gs->energyCount = 3;
  screen->ButtonRestart();
  EXPECT_EQ(gs->energyCount, 2);
  EXPECT_EQ(GameState::currentGameState, gameState::Game);
}

// The run serial tells one finished run from the next. A prize is paid when the serial is new and
// skipped when the same serial comes again.
TEST_F(GameOverTest, PiratePrizeIsPaidOncePerFinishedRun) {
  const int coins = gs->coinsCount;
  // The serial is static and outlives a single test, so it is raised first to make this run a new
  // one whatever ran before.
  ++UIMainMenu::pirateRunSerial;
  screen->ShowPirateWorldPrize(prizeType::Coins, 0);
  screen->ShowPirateWorldPrize(prizeType::Coins, 0);  // the same result shown again
  EXPECT_EQ(gs->coinsCount, coins + 1000);
  // A new serial makes the prize due again, so the total rises from 1000 to 2000 above the start.
  ++UIMainMenu::pirateRunSerial;
  screen->ShowPirateWorldPrize(prizeType::Coins, 0);
  EXPECT_EQ(gs->coinsCount, coins + 2000);
}

// The screen as its layout builds it, with a level of two challenges.
class GameOverLayoutTest : public screenstest::ScreensFixture {
 protected:
  void SetUp() override {
    ScreensFixture::SetUp();
    Frames(240);
    screen = ui->gameOver();
    ASSERT_NE(screen, nullptr);
    level = FirstLevel();
    data->selectedLocationId = level->location_id;
    data->selectedSublocationId = level->sublocationId;
    data->selectedLevelIndex = 0;
    data->selectedJumpIndex = 0;
    // The tests below index the first two challenges without a check of their own.
    ASSERT_GE(level->challenges.size(), 2u);
  }
  // The screen shown as a play ends, or shown again while it is up.
  void ShowResult() {
    // The first call in a test enters through the state change; a later one calls Show directly,
    // which is how the tests repeat a showing without leaving the screen.
    if (GameState::currentGameState == gameState::GameOver) screen->Show();
    else ui->ChangeState(gameState::GameOver);
    // A fatal assertion inside a helper leaves only the helper, so the calling test carries on
    // after a failure here.
    ASSERT_EQ(GameState::currentGameState, gameState::GameOver);
  }
  // An empty reference counts as not active, so one check serves both a hidden object and one that
  // does not exist.
  static bool Active(const engine::Ref<engine::GameObject>& o) { return o && o->activeInHierarchy(); }

  UIGameOver* screen = nullptr;
  Data::Level* level = nullptr;
};

TEST_F(GameOverLayoutTest, LiveViewFilmsTheCharacterIntoTheReplayArea) {
  ShowResult();
  ASSERT_TRUE(screen->cameraPreview);
  EXPECT_TRUE(screen->cameraPreview->activeSelf());
  auto* camera = screen->cameraPreview->GetComponent<engine::Camera>();
  auto* preview = screen->cameraPreview->GetComponent<CameraPreview>();
  ASSERT_NE(camera, nullptr);
  ASSERT_NE(preview, nullptr);
  // The camera draws into the target the replay area's image shows, never into the window.
  ASSERT_TRUE(screen->previewImage);
  auto* raw = screen->previewImage->GetComponent<engine::RawImage>();
  ASSERT_NE(raw, nullptr);
  // Checked before the comparison below, since two empty names would also be equal.
  EXPECT_FALSE(camera->targetTexture.empty());
  EXPECT_EQ(raw->texture, camera->targetTexture);
  // The preview camera must not become the scene's main camera, or the window would be drawn from
  // its view.
  EXPECT_NE(engine::Camera::Main(scene()), camera);
  EXPECT_TRUE(Active(screen->previewImage));
  ASSERT_NE(gs->play.localRacer->characterObject(), nullptr);
  // It films the ragdoll's body (its pelvis), in the jump's axes, not the root's own turn.
  EXPECT_EQ(preview->target.get(), &RagdollPelvis(gs->play.localRacer->character));
  // Rotations are compared as Euler angles in degrees, and the length of their difference must
  // stay below a thousandth of a degree.
  EXPECT_LT(glm::length(engine::ToEulerDegrees(preview->targetRotation()) -
                        engine::ToEulerDegrees(gs->play.localRacer->gameObject()->rotation())),
            1e-3f);
  // Leaving the screen stops the camera.
  ui->ChangeState(gameState::MainMenu);
  EXPECT_FALSE(screen->cameraPreview->activeSelf());
}

// Rows completed in this play are animated one after the other, 0.4 s apart, and each sends one
// coin off 0.3 s after its star pops. The frame counts add up to 30, 39 and 63, each just past or
// between those moments.
TEST_F(GameOverLayoutTest, JustCompletedRowsPopInTurnAndFlyTheirCoinsOnce) {
  for (auto& c : level->challenges) c->completed = c->justCompleted = false;
  level->challenges[0]->completed = level->challenges[0]->justCompleted = true;
  level->challenges[1]->completed = level->challenges[1]->justCompleted = true;
  ShowResult();
  ASSERT_EQ(screen->challenges().size(), level->challenges.size());
  // Show clears the flag as it reads it, which is why a second showing finds nothing to animate.
  for (const auto& c : level->challenges) EXPECT_FALSE(c->justCompleted);
  // The row is looked up at each call, so after another Show these helpers read the rows that are
  // current then.
  auto star = [&](size_t i) { return screen->challenges()[i]->GetComponent<UIChallenge>()->starImage.get(); };
  auto coins = [&](size_t i) { return screen->challenges()[i]->GetComponent<UIChallenge>()->coinsHolder.get(); };
  // Sprite 0 marks a completed challenge and sprite 1 an open one, as the third row shows below.
  EXPECT_EQ(star(0)->sprite, screen->starImages[0]);
  // A star that is still to pop waits at scale zero.
  EXPECT_EQ(star(0)->gameObject()->localScale().x, 0.0f);
  EXPECT_TRUE(coins(0)->activeSelf());
  if (level->challenges.size() > 2) {
    EXPECT_FALSE(coins(2)->activeSelf());
    EXPECT_EQ(star(2)->sprite, screen->starImages[1]);
  }
  // The first row pops at 0.3 s and flies at 0.6 s; the second pops at 0.7 s and flies at 1.0 s.
  Frames(30);  // 0.5 s
  // The pop began 0.2 s ago; only its being well under way is checked, not an exact scale.
  EXPECT_GT(star(0)->gameObject()->localScale().x, 0.5f);
  EXPECT_EQ(star(1)->gameObject()->localScale().x, 0.0f);
  EXPECT_TRUE(screen->coinIcons().empty());
  Frames(9);  // 0.65 s
  EXPECT_EQ(screen->coinIcons().size(), 1u);
  Frames(24);  // 1.05 s
  EXPECT_EQ(screen->coinIcons().size(), 2u);
  EXPECT_GT(star(1)->gameObject()->localScale().x, 0.5f);
  // A second showing animates nothing.
  ShowResult();
  // Showing again also empties the list of coins left from the first showing.
  EXPECT_TRUE(screen->coinIcons().empty());
  // 1.5 s covers both earlier launch times, 0.6 s and 1.0 s, had anything been scheduled again.
  Frames(90);
  EXPECT_TRUE(screen->coinIcons().empty());
  EXPECT_FALSE(coins(0)->activeSelf());
}

// The second Show comes after the first has scheduled a coin for 0.6 s but before it leaves. The
// flag is already cleared, so the second schedules none, and the pending one must be dropped.
TEST_F(GameOverLayoutTest, FlightsOfAnEarlierShowingFlyNothing) {
  for (auto& c : level->challenges) c->justCompleted = false;
  level->challenges[0]->completed = level->challenges[0]->justCompleted = true;
  ShowResult();
  Frames(12);  // 0.2 s: the coin has not left yet
  ShowResult();
  Frames(90);
  EXPECT_TRUE(screen->coinIcons().empty());
}

TEST_F(GameOverLayoutTest, CoinsFlyToTheCurrencyBarsCoinIcon) {
  auto* target = scene().CreateObject("CoinIcon", root);
  target->AddComponent<engine::RectTransform>()->SetAnchoredPosition({-200, 700});
  doubles->currency.coinIcon = target;  // the currency bar's coin icon
  for (auto& c : level->challenges) c->justCompleted = false;
  level->challenges[0]->completed = level->challenges[0]->justCompleted = true;
  ShowResult();
  Frames(39);  // 0.65 s: the copy has left
  ASSERT_EQ(screen->coinIcons().size(), 1u);
  // Now at 1.15 s: the coin left at 0.6 s and landed at 1.1 s, but it exists until 1.4 s.
  Frames(30);  // past its 0.5 s flight
  ASSERT_EQ(screen->coinIcons().size(), 1u);
  ASSERT_TRUE(screen->coinIcons()[0]);
  // Depth is left out: only the place on the canvas has to match, to within one unit.
  const engine::Vec3 d = screen->coinIcons()[0]->position() - target->position();
  EXPECT_LT(glm::length(engine::Vec2(d.x, d.y)), 1.0f);
  // Now at 1.65 s, past the 1.4 s at which the coin is destroyed. The list keeps its entry, and
  // the reference in it reads as empty.
  Frames(30);  // destroyed 0.8 s after it left
  EXPECT_FALSE(screen->coinIcons()[0]);
}

TEST_F(GameOverLayoutTest, ButtonsFollowTheNextLevel) {
  ASSERT_GE(level->challenges.size(), 1u);
  // Its unlocked flag decides the button layout, so the test switches it by hand.
  Data::Level* next = data->locations[0]->levels[1].get();
  auto x = [](const engine::Ref<engine::GameObject>& b) {
    return b->GetComponent<engine::RectTransform>()->anchoredPosition().x;
  };
  // A failed play with the next level still locked: only the centred restart.
  next->unlocked = false;
  // With no challenge completed the play counts as failed.
  for (auto& c : level->challenges) c->completed = false;
  ShowResult();
  EXPECT_TRUE(Active(screen->buttonRestart));
  EXPECT_EQ(x(screen->buttonRestart), 0.0f);
  EXPECT_FALSE(Active(screen->buttonNext));
  EXPECT_FALSE(Active(screen->buttonHome));
  // The next level open already: restart on the right, home on the left.
  next->unlocked = true;
  ShowResult();
  EXPECT_EQ(x(screen->buttonRestart), 130.0f);
  EXPECT_TRUE(Active(screen->buttonHome));
  EXPECT_EQ(x(screen->buttonHome), -130.0f);
  // An open next level moves restart aside and adds home, but does not by itself bring up the next
  // button.
  EXPECT_FALSE(Active(screen->buttonNext));
}

TEST_F(GameOverLayoutTest, RestartWithoutEnergyOpensTheEnergyDialog) {
  // Held by reference, so the check below sees the value that ButtonRestart causes to be written
  // later.
  const std::string& entry = doubles->adverts.entryPoint;
  ShowResult();
  gs->useEnergy = true;
  gs->unlimitedEnergy = false;
  gs->energyCount = 0;
  screen->ButtonRestart();
  EXPECT_EQ(entry, "rewarded-popup-gameover");
  // Either of the two energy dialogs will do; the test does not fix which one opens.
  EXPECT_TRUE(GameUI::IsOpen(ui->UINotEnoughEnergyRefill) || GameUI::IsOpen(ui->UINotEnoughEnergy));
  EXPECT_EQ(gs->energyCount, 0);
  EXPECT_EQ(GameState::currentGameState, gameState::GameOver);
}

TEST_F(GameOverLayoutTest, PirateResultByTheRun) {
  Data::Level* pirate = nullptr;
  // Looks for the first pirate level of any location; once it is found the condition stops later
  // ones from replacing the selection.
  for (const auto& loc : data->locations.items)
    for (const auto& l : loc->levels)
      if (l->type == levelType::PirateWorld && !pirate) {
        pirate = l.get();
        data->selectedLocationId = l->location_id;
        data->selectedSublocationId = l->sublocationId;
        // The selection counts within the location, so the first level's index is subtracted:
        // levels starting at index 10 would make level 14 selection 4.
        data->selectedLevelIndex = l->index - loc->levels.front()->index;
      }
  ASSERT_NE(pirate, nullptr);
  // Proves that the three values set above lead back to the level that was found.
  ASSERT_EQ(data->GetCurrentLevel(), pirate);
  // A run that ran out of lives: the chest, home and watch-ad.
  gs->play.currentPirateLevelIndex = 2;
  ShowResult();
  EXPECT_TRUE(Active(screen->pirateWorldInfo));
  EXPECT_FALSE(Active(screen->normalLevelinfo));
  EXPECT_TRUE(Active(screen->pirateInfoChestImage));
  EXPECT_TRUE(Active(screen->pirateInfoButtonHome));
  EXPECT_TRUE(Active(screen->pirateInfoButtonWatchAd));
  EXPECT_FALSE(Active(screen->pirateInfoButtonClaim));
  EXPECT_TRUE(screen->pirateFailedInfoText->enabled());
  EXPECT_FALSE(screen->pirateSuccessInfoText->enabled());
  // Its watch-ad button asks the advert flow for a life.
  screen->pirateInfoButtonWatchAd->GetComponent<engine::Button>()->Click();
  // Comparing the whole list also shows that one click asks for exactly one advert.
  EXPECT_EQ(doubles->adverts.shown, std::vector<adType>{adType::SaveLife});
  // All five done: the claim button and 1000 coins, paid once.
  const int coins = gs->coinsCount;
  ++UIMainMenu::pirateRunSerial;
  // An index equal to the number of levels in the run means that all of them are done.
  gs->play.currentPirateLevelIndex = static_cast<int>(gs->play.currentPirateLevelIndexes.size());
  ShowResult();
  EXPECT_TRUE(Active(screen->pirateInfoButtonClaim));
  EXPECT_FALSE(Active(screen->pirateInfoButtonHome));
  EXPECT_TRUE(screen->pirateSuccessInfoText->enabled());
  EXPECT_EQ(screen->pirateSuccessInfoText->text, engine::Localization::Global().Translate("pirate_finished"));
  EXPECT_EQ(screen->giftValueText->text, "1000");
  EXPECT_EQ(gs->coinsCount, coins + 1000);
  // The serial has not changed, so this showing must leave the coins alone.
  ShowResult();
  EXPECT_EQ(gs->coinsCount, coins + 1000);
}

TEST_F(GameOverLayoutTest, MultiplayerOffersOnlyHome) {
  const levelType was = level->type;
  level->type = levelType::Multiplayer;
  ShowResult();
  // Show has read the type by now, so the shared level gets its own back before the checks.
  level->type = was;
  EXPECT_TRUE(Active(screen->normalLevelinfo));
  EXPECT_FALSE(Active(screen->buttonRestart));
  EXPECT_FALSE(Active(screen->buttonNext));
  EXPECT_TRUE(Active(screen->buttonHome));
  EXPECT_TRUE(screen->buttonHome->GetComponent<engine::Button>()->interactable);
  // The level does have challenges, as SetUp requires at least two, yet no rows are built for
  // them.
  EXPECT_TRUE(screen->challenges().empty());
}

// A recorded clip and its export, as a recorder would give them.
class FakeReplay : public GameOverReplay {
 public:
  bool HasClip() const override { return clip; }
  void Play(engine::GameObject& _player) override { playedIn = &_player; }
  // Drops the clip and counts the calls, so a test can tell one disposal from several.
  void Dispose() override {
    clip = false;
    ++disposed;
  }
  // Encodes nothing and calls nothing back: it keeps the settings and callbacks, and the test
  // decides when progress, success or failure arrives.
  void ExportGif(const GifExportSettings& _s, std::function<void(float)> _progress,
                 std::function<void(const std::string&)> _completed,
                 std::function<void(const std::string&)> _failed) override {
    settings = _s;
    progress = std::move(_progress);
    completed = std::move(_completed);
    failed = std::move(_failed);
  }
  void Share(const ShareRequest& _r) override { shared.push_back(_r); }

  bool clip = true;
  int disposed = 0;
  engine::GameObject* playedIn = nullptr;
  GifExportSettings settings;
  std::function<void(float)> progress;
  std::function<void(const std::string&)> completed, failed;
  std::vector<ShareRequest> shared;
};

class GameOverReplayTest : public GameOverLayoutTest {
 protected:
  void SetUp() override {
    GameOverLayoutTest::SetUp();
    // The base set-up has to run first, because it finds the screen that takes this pointer.
    screen->replay = &replay;
    gs->recordReplay = true;
  }
  // The fake is a member of this fixture and is destroyed before the base parts, so the screen's
  // pointer to it is cleared first.
  void TearDown() override { screen->replay = nullptr; }
  std::string InfoText() const {
    return ui->UIInfo->FindInDescendants("InfoText")->GetComponent<engine::Text>()->Displayed();
  }
  // The OK button is what lets the player close the dialog; it is hidden while an export runs and
  // shown after a failure.
  bool InfoOk() const { return ui->UIInfo->FindInDescendants("ButtonOK")->activeSelf(); }
  FakeReplay replay;
};

TEST_F(GameOverReplayTest, ARecordedClipPlaysInsteadOfTheLiveView) {
  ShowResult();
  EXPECT_TRUE(Active(screen->replayPreview));
  EXPECT_TRUE(Active(screen->shareButton));
  EXPECT_FALSE(screen->cameraPreview->activeSelf());
  // The clip is played into the object the layout provides for it.
  EXPECT_EQ(replay.playedIn, screen->clipPlayer.get());
  // Every way out throws the clip away.
  screen->ButtonHome();
  EXPECT_EQ(replay.disposed, 1);
  EXPECT_FALSE(replay.HasClip());
}

TEST_F(GameOverReplayTest, WithoutAClipTheLiveViewShowsAndShareStaysHidden) {
  replay.clip = false;
  ShowResult();
  EXPECT_FALSE(Active(screen->shareButton));
  EXPECT_FALSE(Active(screen->replayPreview));
  EXPECT_TRUE(screen->cameraPreview->activeSelf());
  screen->ExportMyGif();  // nothing to export
  // The fake stores this callback in ExportGif, so an empty one proves that no export was begun.
  EXPECT_FALSE(replay.progress);
  EXPECT_FALSE(GameUI::IsOpen(ui->UIInfo));
}

TEST_F(GameOverReplayTest, ExportShowsProgressThenSharesTheFile) {
  // Set before the export, since the shared text ends with this configured link.
  engine::Config::Global().Set("share.downloadLink", "https://example.invalid/zandrift");
  ShowResult();
  screen->ExportMyGif();
  EXPECT_TRUE(GameUI::IsOpen(ui->UIInfo));
  EXPECT_FALSE(InfoOk());
  EXPECT_EQ(InfoText(), "Getting your replay\nready for sharing!\n\n0%");
  EXPECT_EQ(replay.settings.fileName, "Zandrifter");
  EXPECT_EQ(replay.settings.loopCount, 0);
  EXPECT_EQ(replay.settings.quality, 80);
  // The share is rounded to a whole percent: 0.456 becomes 45.6 and reads 46, where cutting would
  // give 45.
  replay.progress(0.456f);
  EXPECT_EQ(InfoText(), "Getting your replay\nready for sharing!\n\n46%");
  // The path reported here is the one that must reach the share request, and the dialog closes
  // without a tap.
  replay.completed("/tmp/Zandrifter.gif");
  EXPECT_FALSE(GameUI::IsOpen(ui->UIInfo));
  ASSERT_EQ(replay.shared.size(), 1u);
  EXPECT_EQ(replay.shared[0].path, "/tmp/Zandrifter.gif");
  EXPECT_EQ(replay.shared[0].mimeType, "image/gif");
  EXPECT_EQ(replay.shared[0].subject, "Zandrift");
  EXPECT_EQ(replay.shared[0].text,
            "This game is cool! Give it a try and we can compare scores! Download it here "
            "https://example.invalid/zandrift");
}

TEST_F(GameOverReplayTest, AFailedExportSaysSoAndCanBeClosed) {
  ShowResult();
  screen->ExportMyGif();
  // The reason given here is not what the player reads; the dialog shows a translated term
  // instead.
  replay.failed("encoder stopped");
  EXPECT_TRUE(GameUI::IsOpen(ui->UIInfo));
  EXPECT_TRUE(InfoOk());
  EXPECT_EQ(InfoText(), engine::Localization::Global().Translate("share_replay_failed"));
  EXPECT_TRUE(replay.shared.empty());
}

}  // namespace
