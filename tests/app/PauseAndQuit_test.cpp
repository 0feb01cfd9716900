// The platform pauses and ends the game as a phone or a desktop does: the window's focus,
// minimising and the background events pause it (saving, and pausing a running jump), and a
// quit signal ends it through the quit path, which saves.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/platform/Screen.h"
#include "engine/render/Window.h"
#include "gameplay/GamePlayer.h"
#include "screens/GameUI.h"
#include "screens/UIGame.h"
#include "support/GameFixture.h"

namespace {

SDL_Event WindowEvent(Uint8 event) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = event;
  return e;
}

SDL_Event AppEvent(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  return e;
}

class WindowPause : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Screen::Current() = engine::Screen{};
    engine::WindowOptions wo;
    wo.width = 360;
    wo.height = 640;
    wo.vsync = false;
    wo.hidden = true;  // takes no focus from other windows on a shared display
    std::string error;
    window = engine::Window::Open(wo, &error);
    if (!window) GTEST_SKIP() << "no window: " << error;
    game = zdtest::MakeGame(dir.path());
    window->SetPauseListener(game.get());
  }
  void TearDown() override {
    game.reset();
    window.reset();
    engine::Screen::Current() = engine::Screen{};
  }
  // The platform's events go to the window's handler as its pump hands them over, then a game
  // frame runs. (The display's own events stay queued: other programs' windows on a shared test
  // display move the focus.)
  void Pump(std::initializer_list<SDL_Event> events = {}) {
    engine::Input::Global().BeginFrame();
    for (const SDL_Event& e : events) window->HandleEvent(e, engine::Input::Global());
    game->Frame(engine::Time::kFixedStep);
  }
  UIGame* Hud() const {
    engine::GameObject* hud = GameUI::Instance()->UIGame.get();
    return hud && hud->activeInHierarchy() ? hud->GetComponent<UIGame>() : nullptr;
  }
  // A first run goes into its first level: frames until the racer stands in it with the HUD up.
  bool ReachPlay() {
    for (int i = 0; i < 3000; ++i) {
      GameState* gs = game->gameState;
      if (gs->startGameFinished && !gs->loadLocationCoroutineRunning && GameState::currentGameState == gameState::Game &&
          Hud() && gs->play.localRacer && !game->scene().Find("UILoadingScreen"))
        return true;
      Pump();
    }
    return false;
  }

  zdtest::TempDir dir{"window-pause"};
  std::unique_ptr<engine::Window> window;
  std::unique_ptr<MainScene> game;
};

TEST_F(WindowPause, FocusLossPausesTheJumpAndSavesAndFocusBackResumes) {
  ASSERT_TRUE(ReachPlay());
  UIGame* hud = Hud();
  ASSERT_FALSE(hud->IsPaused());
  game->gameState->coinsCount = 4321;  // earned in this play, not saved yet

  // Minimised too: the same pause, no second one.
  Pump({WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), WindowEvent(SDL_WINDOWEVENT_MINIMIZED)});
  EXPECT_TRUE(window->applicationPaused());
  EXPECT_TRUE(hud->IsPaused()) << "the HUD's pause button's pause";
  EXPECT_EQ(game->scene().time().timeScale, 0.0f);
  Pump({WindowEvent(SDL_WINDOWEVENT_RESTORED)});
  EXPECT_TRUE(window->applicationPaused()) << "still without focus";
  Pump({WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)});
  EXPECT_FALSE(window->applicationPaused());
  EXPECT_TRUE(hud->IsPaused()) << "a paused jump waits for the player's resume";
  EXPECT_EQ(game->scene().time().timeScale, 0.0f);

  // Killed now, without a quit: the pause's save holds the play's coins.
  game->gameState->coinsCount = 0;
  game->gameState->baseLoaded = false;  // nothing later may overwrite the pause's save
  window->SetPauseListener(nullptr);
  game.reset();
  game = zdtest::MakeGame(dir.path());
  EXPECT_EQ(game->gameState->coinsCount, 4321);
}

TEST_F(WindowPause, BackgroundEventsPauseOnceAndTheForegroundResumes) {
  ASSERT_TRUE(ReachPlay());
  GameState::currentGameState = gameState::MainMenu;  // off the play: a resume restores the clock
  Pump({AppEvent(SDL_APP_WILLENTERBACKGROUND), AppEvent(SDL_APP_DIDENTERBACKGROUND)});
  EXPECT_TRUE(window->applicationPaused());
  game->scene().time().timeScale = 0;
  Pump({AppEvent(SDL_APP_WILLENTERFOREGROUND), AppEvent(SDL_APP_DIDENTERFOREGROUND)});
  EXPECT_FALSE(window->applicationPaused());
  EXPECT_EQ(game->scene().time().timeScale, 1.0f);
}

TEST_F(WindowPause, ClosingTheWindowOrThePlatformEndingTheAppCloses) {
  for (const SDL_Event& e : {WindowEvent(SDL_WINDOWEVENT_CLOSE), AppEvent(SDL_APP_TERMINATING), AppEvent(SDL_QUIT)}) {
    SCOPED_TRACE(e.type);
    window.reset();
    engine::WindowOptions hidden;
    hidden.hidden = true;
    window = engine::Window::Open(hidden, nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->closeRequested());
    window->HandleEvent(e, engine::Input::Global());
    EXPECT_TRUE(window->closeRequested());
  }
}

// The game program run headless and sent SIGTERM while it plays: it quits as a closed window
// does, and its profile holds what the plays earned.
TEST(QuitSignal, AHeadlessRunSentSigtermQuitsAndSaves) {
  const std::string program = std::string(ZD_BINARY_DIR) + "/zandrift";
  if (!std::filesystem::exists(program)) GTEST_SKIP() << "no game program at " << program;
  zdtest::TempDir dir("quit-signal");
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    execl(program.c_str(), program.c_str(), "--headless", "--autoplay", "--json", "--seed", "3", "--log-level", "error",
          "--data-dir", dir.path().c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out[1]);
  FILE* lines = fdopen(out[0], "r");
  ASSERT_NE(lines, nullptr);
  std::vector<nlohmann::json> records;
  char buffer[4096];
  bool signalled = false;
  while (std::fgets(buffer, sizeof buffer, lines)) {
    nlohmann::json j = nlohmann::json::parse(buffer, nullptr, false);
    if (!j.is_object()) continue;
    if (j.contains("summary")) {
      records.push_back(j);
      break;
    }
    records.push_back(j);
    if (!signalled && records.size() == 2) {
      ASSERT_EQ(kill(child, SIGTERM), 0);
      signalled = true;
    }
  }
  std::fclose(lines);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(signalled) << "the run ended before two plays";
  ASSERT_TRUE(WIFEXITED(status)) << "the signal ended the process instead of the quit path";
  EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
  ASSERT_FALSE(records.empty());
  ASSERT_TRUE(records.back().contains("summary")) << "the run's summary is printed after the quit";
  int bones = 0, plays = 0;
  for (const auto& r : records)
    if (!r.contains("summary")) {
      bones += r.value("bones", 0);
      ++plays;
    }
  EXPECT_EQ(records.back().value("plays", -1), plays);
  EXPECT_LT(plays, 60) << "the run stopped early";

  auto game = zdtest::MakeGame(dir.path());
  EXPECT_EQ(game->gameState->bonesCount, bones) << "the profile holds the bones of every play";
  EXPECT_FALSE(game->gameState->firstRun);
}

}  // namespace
