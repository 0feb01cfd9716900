/*
 * Drives the game's start-up frame by frame and checks where it ends: in the first level for a new
 * profile, on the map for a stored one. On the way it may have to wait for a consent dialog or for
 * a consent service, which can answer at once, from another thread or not at all. Tests set the
 * consent, the country and the service after the game is built but before its first frame, because
 * start-up reads them as its frames run. The remaining tests cover the lower resolution on devices
 * with little memory, the parsing of the country answer and the country lists.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "content/Data.h"
#include "engine/platform/Screen.h"
#include "engine/scene/Templates.h"
#include "GameStateSeamDoubles.h"
#include "support/GameFixture.h"

namespace {

using zdtest::MakeGame;
using zdtest::RunFrames;
using gametest::RecordingStartScreens;
using gametest::Replace;

TEST(GameStateStart, FirstRunGoesStraightIntoTheFirstLevelAndLaterRunsToTheMap) {
  // Both runs use one folder. The inner scope destroys the first game before the second opens the
  // same profile.
  zdtest::TempDir dir("start");
  {
    RecordingStartScreens calls;
    auto game = MakeGame(dir.path());
    Replace(*game->gameState, &GameStateSeams::screens, calls);
    EXPECT_EQ(GameState::currentGameState, gameState::MainMenu);
    RunFrames(*game, 100);
    EXPECT_TRUE(game->gameState->startGameFinished);
    EXPECT_EQ(game->gameState->levelsPlayed, 1) << "a first-time player goes straight into a level";
    EXPECT_EQ(calls.mainMenuShown, 0);
    EXPECT_FALSE(game->gameState->useEnergy) << "group A plays without energy";
    EXPECT_EQ(game->gameState->playerGroup, "A");
    EXPECT_EQ(game->gameState->playerTrial, "soft_launch_economy_tweak");
    EXPECT_EQ(game->data->selectedLocationId, 1);
    EXPECT_EQ(game->data->selectedLevelIndex, 0);
    EXPECT_EQ(game->gameState->energyCount, PlayerProfile::baseEnergy);
  }
  // Given no screens to forward to, so the request for the main menu is counted but nothing is
  // shown.
  RecordingStartScreens calls;
  auto game = MakeGame(dir.path());
  Replace(*game->gameState, &GameStateSeams::screens, calls);
  RunFrames(*game, 100);
  EXPECT_TRUE(game->gameState->startGameFinished);
  EXPECT_EQ(game->gameState->levelsPlayed, 0);
  EXPECT_EQ(calls.mainMenuShown, 1);
  EXPECT_EQ(calls.abTests, 0) << "the stored group is kept";
  EXPECT_EQ(game->gameState->playerGroup, "A");
}

TEST(GameStateStart, WaitsAboutOneSecondBeforeTheFirstScreen) {
  RecordingStartScreens calls;
  auto game = MakeGame();
  Replace(*game->gameState, &GameStateSeams::screens, calls);
  // The level must start after frame 60 and no later than frame 74, which brackets the wait from
  // both sides.
  RunFrames(*game, 60);
  EXPECT_FALSE(game->gameState->loadLocationCoroutineRunning);
  EXPECT_EQ(game->gameState->levelsPlayed, 0);
  RunFrames(*game, 14);
  EXPECT_EQ(game->gameState->levelsPlayed, 1);
}

TEST(GameStateStart, ConsentDialogOnlyWhileConsentIsUnanswered) {
  struct Case {
    int consent;
    std::string country;
    int dialogs;
    bool gdpr;
  };
  // Only -1 counts as unanswered; a stored 0 or 1 brings no dialog, whatever the country. Of the
  // unanswered rows, only BR asks for the GDPR form of the question.
  const Case cases[] = {{-1, "--", 1, false}, {-1, "BR", 1, true}, {-1, "FR", 1, false},
                        {-1, "JP", 1, false}, {0, "FR", 0, false}, {1, "--", 0, false}};
  for (const auto& c : cases) {
    RecordingStartScreens calls;
    auto game = MakeGame();
    Replace(*game->gameState, &GameStateSeams::screens, calls);
    game->gameState->userConsent = c.consent;
    game->gameState->userCountry = c.country;
    // The recorder returns no dialog object, so start-up has nothing to wait for and finishes even
    // where the question was asked.
    RunFrames(*game, 100);
    EXPECT_EQ(calls.consentDialogs, c.dialogs) << c.country << " " << c.consent;
    if (c.dialogs) {
      EXPECT_EQ(calls.lastDialogGdpr, c.gdpr) << c.country;
      EXPECT_EQ(calls.lastContext, "privacy_policy_with_ad_consent");
    }
    EXPECT_TRUE(game->gameState->startGameFinished);
  }
}

TEST(GameStateStart, WaitsWhileTheConsentDialogIsOpen) {
  auto game = MakeGame();
  GameState& gs = *game->gameState;
  gs.userConsent = -1;
  StartScreens& own = *gs.seams().screens;
  // Forwards to the game's own screens, so start-up goes on as usual, but answers the consent
  // question with the object made below.
  RecordingStartScreens screens(&own);
  screens.consentDialog = game->scene().CreateObject("ConsentDialog");
  engine::GameObject* dialog = screens.consentDialog;
  Replace(gs, &GameStateSeams::screens, screens);
  // Far more frames than a normal start takes, so an unfinished start here means that it is
  // waiting for the open dialog.
  RunFrames(*game, 300);
  EXPECT_FALSE(gs.startGameFinished);
  EXPECT_EQ(gs.levelsPlayed, 0);
  gs.userConsent = 1;  // the dialog's agree button
  dialog->SetActive(false);
  RunFrames(*game, 100);
  EXPECT_TRUE(gs.startGameFinished);
  EXPECT_EQ(gs.levelsPlayed, 1);
  // The double is declared after the game and is destroyed before it, so the game must have its
  // own screens back by then.
  Replace(gs, &GameStateSeams::screens, own);
}

// A consent service that answers from its own thread, as the real one does.
class ThreadedConsent : public engine::ConsentService {
 public:
  // A silent service accepts the calls and never answers its listeners.
  explicit ThreadedConsent(bool answer, bool silent = false) : answer_(answer), silent_(silent) {}
  // A std::thread destroyed while still joinable ends the program, so each one is joined here.
  ~ThreadedConsent() override {
    for (auto& t : threads_) t.join();
  }
  void Setup(bool) override { setups++; }
  void LoadConsent(engine::IConsentLoadListener* l) override {
    // The thread keeps only the listener's pointer, so the listener has to live until the answer
    // has been delivered.
    if (!silent_) threads_.emplace_back([l] { l->OnConsentLoaded(); });
  }
  void RequestConsentIfRequired(engine::IConsentResultListener* l) override {
    // Copied to a local so that the thread carries its own value and does not read this object.
    bool a = answer_;
    if (!silent_) threads_.emplace_back([l, a] { l->OnConsentFinished(a); });
  }
  void ManageConsent(engine::IConsentResultListener*) override {}
  bool GetConsentValue() override { return answer_; }
  std::atomic<int> setups{0};

 private:
  bool answer_;
  bool silent_;
  std::vector<std::thread> threads_;
};

TEST(GameStateStart, ConsentServiceAnswerFromItsThreadReachesTheProfileOnTheMainThread) {
  ThreadedConsent service(true);
  auto game = MakeGame();
  GameState& gs = *game->gameState;
  gs.consentService = &service;
  // Starts from a stored refusal, so the 1 checked at the end can only come from the service's
  // answer.
  gs.userConsent = 0;
  gs.userCountry = "DE";
  // Frames at the pace of a real display, so the service's thread gets to answer.
  for (int i = 0; i < 300 && !gs.startGameFinished; ++i) {
    // The pause of 2 ms a frame gives the service's thread real time to run; simulated frames
    // alone could all pass before it is scheduled.
    RunFrames(*game, 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_TRUE(gs.startGameFinished);
  EXPECT_EQ(service.setups.load(), 1);
  EXPECT_EQ(gs.userConsent, 1);
}

// A consent service that answers inside the call itself: the earliest an answer can come.
class InstantConsent : public engine::ConsentService {
 public:
  void Setup(bool) override {}
  // The listener is called before LoadConsent returns, so the caller must be ready for the answer
  // before it makes the call.
  void LoadConsent(engine::IConsentLoadListener* l) override { l->OnConsentLoaded(); }
  void RequestConsentIfRequired(engine::IConsentResultListener* l) override { l->OnConsentFinished(true); }
  void ManageConsent(engine::IConsentResultListener*) override {}
  bool GetConsentValue() override { return true; }
};

// However soon the service's answer comes, a run that waits for it before each frame (as the
// headless runs do) starts up in the same frames: nothing depends on how busy the machine is.
TEST(GameStateStart, TheStartTakesTheSameFramesWhenTheAnswerComesAtOnceOrFromAThread) {
  // Starts a fresh game with the given service and returns how many frames it took, at most 300.
  auto framesToStart = [](engine::ConsentService& service) {
    auto game = MakeGame();
    GameState& gs = *game->gameState;
    gs.consentService = &service;
    gs.userConsent = 0;
    gs.userCountry = "DE";
    int frames = 0;
    for (; frames < 300 && !gs.startGameFinished; ++frames) {
      // Waiting before the frame makes the answer arrive at the same frame whether it came inside
      // the call or from a thread, so the two counts can be equal.
      gs.AwaitServiceAnswer();
      RunFrames(*game, 1);
    }
    EXPECT_TRUE(gs.startGameFinished);
    return frames;
  };
  InstantConsent instant;
  ThreadedConsent threaded(true);
  const int atOnce = framesToStart(instant);
  EXPECT_EQ(framesToStart(threaded), atOnce);
}

TEST(GameStateStart, SilentConsentServiceDoesNotHangStartUp) {
  ThreadedConsent service(true, /*silent=*/true);
  auto game = MakeGame();
  GameState& gs = *game->gameState;
  gs.consentService = &service;
  // Shortened so that the wait for an answer that never comes runs out well within the 200 frames
  // below.
  gs.serviceWaitLimit = 0.5f;
  gs.userConsent = 0;
  gs.userCountry = "FR";
  RunFrames(*game, 200);
  EXPECT_TRUE(gs.startGameFinished);
  EXPECT_EQ(gs.userConsent, 0) << "no answer keeps the stored consent";
}

TEST(GameStateStart, LowMemoryDeviceLowersTheResolution) {
  auto& screen = engine::Screen::Current();
  auto& device = engine::DeviceInfo::Current();
  // Screen and device are shared by the whole process, so their values are kept here and put back
  // at the end for the tests that follow.
  const engine::Screen savedScreen = screen;
  const int savedMemory = device.systemMemoryMB;
  screen.width = 1080;
  screen.height = 2340;
  device.systemMemoryMB = 3000;
  // No frame is run: the resolution is already lowered while the game is being built, so the
  // device values must be set before this. 1080 by 2340 becomes 900 by 1950, both sides times 5/6,
  // which keeps the proportions.
  auto game = MakeGame();
  EXPECT_EQ(screen.width, 900);
  EXPECT_EQ(screen.height, 1950);
  EXPECT_TRUE(screen.fullScreen);
  EXPECT_FLOAT_EQ(GameState::screenScale, 900.0f / 640.0f);
  game.reset();
  screen = savedScreen;
  device.systemMemoryMB = savedMemory;
}

TEST(GameStateCountry, AnswersFromTheLookUp) {
  struct Case {
    std::string body;
    const char* expected;
  };
  // The region is kept for the US only: CA gives US-CA, while BY is dropped from DE. A code that
  // is not two capitals, a value of the wrong type, text that is not JSON and arrays nested 100000
  // deep all end as the unknown country, and the last must not exhaust the stack.
  const Case cases[] = {
      {R"({"country":{"code":"US","region":"CA"}})", "US-CA"},
      {R"({"country":{"code":"FR"}})", "FR"},
      {R"({"country":{"code":"DE","region":"BY"}})", "DE"},
      {R"({"country":{"code":"usa"}})", "--"},
      {R"({"country":"FR"})", "--"},
      {R"(not json)", "--"},
      {R"({"country":{"code":7}})", "--"},
      {R"({"country":{"code":"US","x":)" + std::string(100000, '[') + std::string(100000, ']') + "}}", "--"},
  };
  auto game = MakeGame();
  for (const auto& c : cases) {
    // One game serves all rows, so the country is reset each time and no earlier answer can pass
    // for this one.
    game->gameState->userCountry = "--";
    game->gameState->ApplyCountryAnswer(c.body);
    EXPECT_EQ(game->gameState->userCountry, c.expected) << c.body.substr(0, 60);
  }
}

TEST(GameStateCountry, ListsMatchWholeUpperCaseCodesOnly) {
  // The lists overlap: US-CA is on both the GDPR and the CCPA list, and BR is on the GDPR and the
  // opt-in list, yet neither is a CMP country.
  EXPECT_TRUE(GameState::IsGDPRCountry("US-CA"));
  EXPECT_TRUE(GameState::IsCCPACountry("US-CA"));
  EXPECT_FALSE(GameState::IsCMPCountry("US-CA"));
  EXPECT_TRUE(GameState::IsOptInKelvaroCountry("BR"));
  EXPECT_TRUE(GameState::IsGDPRCountry("BR"));
  EXPECT_FALSE(GameState::IsCMPCountry("BR"));
  EXPECT_TRUE(GameState::IsCMPCountry("FR"));
  EXPECT_FALSE(GameState::IsCMPCountry("fr"));
  EXPECT_FALSE(GameState::IsGDPRCountry("JP"));
}

}  // namespace
