// A first-time player at the real window: the mouse goes in as SDL events (button down, motion,
// button up) through the window's own loop (engine::RunWindowLoop, the loop the game's window
// runs), so the game reads them as engine::Input, as it does a person's. The player answers the
// consent question, reads the tutorial and presses its button, aims, launches, holds to spin
// through the tutorial's hints and lets the jump end. The window's last frame is written as
// screenshots/window-jump-end.png. Skipped without a display. ZD_TRACE=1 prints each frame the
// person saw and each move of the mouse.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEventSystem.h"
#include "gameplay/GamePlayer.h"
#include "screens/GameUI.h"
#include "ShotFixture.h"

namespace {

using namespace shots;

constexpr int kWinW = 360, kWinH = 640;

// The mouse of a person at the window: each call pushes the SDL event the hand makes, which the
// window's next pump reads.
struct Mouse {
  engine::Vec2 at{kWinW * 0.5f, kWinH * 0.5f};
  bool down = false;
  void Button(bool press) {
    if (std::getenv("ZD_TRACE")) std::printf("  mouse %s at %.0f,%.0f\n", press ? "down" : "up", at.x, at.y);
    SDL_Event e{};
    e.type = press ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.which = 0;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = press ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = static_cast<int>(at.x);
    e.button.y = static_cast<int>(at.y);
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    down = press;
  }
  void MoveTo(engine::Vec2 p) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = 0;
    e.motion.state = down ? SDL_BUTTON_LMASK : 0;
    e.motion.x = static_cast<int>(p.x);
    e.motion.y = static_cast<int>(p.y);
    e.motion.xrel = static_cast<int>(p.x - at.x);
    e.motion.yrel = static_cast<int>(p.y - at.y);
    at = p;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
};

// What the game saw of the mouse (engine::Input after the window's pump) and of the tutorial.
struct Seen {
  int presses = 0, releases = 0, heldFrames = 0;
  engine::Vec2 lastPosition{0, 0};
  bool consentClicked = false;
  float timeScaleUnderDialogue = -1;  ///< while the tutorial's dialogue was up
  bool continuePressed = false;
  bool aimed = false, launched = false, spun = false;
  std::vector<int> pausedHints;  ///< hint steps shown while the time scale was 0
  bool ended = false;
  int highestScoreShown = 0, scoreMismatches = 0;
};

class WindowMousePlay : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Screen::Current() = engine::Screen{};
    engine::WindowOptions wo;
    wo.width = kWinW;
    wo.height = kWinH;
    wo.resizable = false;
    wo.vsync = false;
    std::string error;
    window = engine::Window::Open(wo, &error);
    if (!window) GTEST_SKIP() << "no window: " << error;
    engine::RendererOptions ro;
    ro.spriteDirectory = zdtest::AssetsDir() + "/sprites";
    renderer = engine::Renderer::Create(ro, &error);
    ASSERT_NE(renderer, nullptr) << error;
    game = zdtest::MakeGame(dir.path());  // the consent question answered (declined)
  }
  void TearDown() override {
    game.reset();
    renderer.reset();
    window.reset();
    engine::Screen::Current() = engine::Screen{};
  }

  // The centre of an element in window pixels.
  static engine::Vec2 CentreOf(const engine::GameObject* o) {
    const PixelRect r = ScreenRectOf(o);
    return {(r.x0 + r.x1) * 0.5f, (r.y0 + r.y1) * 0.5f};
  }
  engine::GameObject* Shown(engine::GameObject* root, const char* name) const {
    engine::GameObject* o = root ? root->FindInDescendants(name) : nullptr;
    return o && o->activeInHierarchy() ? o : nullptr;
  }
  engine::GameObject* ConsentAccept() const {
    GameUI* ui = GameUI::Instance();
    for (engine::GameObject* dialog : {ui->UIGDPR.get(), ui->UINonGDPR.get(), ui->UICCPA.get()})
      if (dialog && dialog->activeInHierarchy())
        if (auto* b = Shown(dialog, "ButtonAccept")) return b;
    return nullptr;
  }
  int ShownHint() const {
    engine::GameObject* steps = Shown(GameUI::Instance()->UITutorial.get(), "Steps");
    if (!steps) return -1;
    for (size_t i = 0; i < steps->children().size(); ++i)
      if (steps->children()[i]->activeInHierarchy()) return static_cast<int>(i);
    return -1;
  }
  bool InLevel() const {
    GameState* gs = game->gameState;
    return gs->startGameFinished && !gs->loadLocationCoroutineRunning && !game->scene().Find("UILoadingScreen") &&
           GameState::currentGameState == gameState::Game && gs->play.localRacer && gs->play.localRacer->characterObject();
  }

  // Runs the window's loop with the person at the mouse until they are done or `limit` frames
  // went by; the game's clock steps by a fixed 1/60 s, so the play is the same on a slow machine.
  int Play(int limit) {
    int frames = 0;
    engine::RunWindowLoop(*window, *renderer, game->scene(), engine::Input::Global(), [&](float) {
      const bool more = Act();
      game->Frame(engine::Time::kFixedStep);
      return more && ++frames < limit;
    });
    return frames;
  }
  // The window's frame as it stands, written to <build>/screenshots/<name>.png.
  void WriteFrame(const std::string& name) {
    renderer->RenderFrame(game->scene(), window->width(), window->height());
    std::filesystem::create_directories(ShotsDir());
    std::string error;
    EXPECT_TRUE(window->WritePng((ShotsDir() / (name + ".png")).string(), &error)) << error;
    window->SwapBuffers();
  }

  // One frame of the person: reads what the game read of the mouse this frame, looks at the
  // game as it stands and moves the hand for the next frame. A person moves the mouse onto a
  // button before pressing it, and waits a few frames after each act to see what it did.
  bool Act() {
    const engine::Input& in = engine::Input::Global();
    if (in.PointerPressed()) ++seen.presses;
    if (in.PointerReleased()) ++seen.releases;
    if (in.PointerHeld()) ++seen.heldFrames;
    seen.lastPosition = in.PointerPosition();
    GameState* gs = game->gameState;
    GamePlayer* p = gs->play.localRacer;
    const float timeScale = game->scene().time().timeScale;
    const int hint = ShownHint();
    if (timeScale == 0 && hint >= 0 &&
        std::find(seen.pausedHints.begin(), seen.pausedHints.end(), hint) == seen.pausedHints.end())
      seen.pausedHints.push_back(hint);
    if (std::getenv("ZD_TRACE"))
      std::printf("f%d %s ts %.0f hint %d aiming %d jumped %d collided %d landed %d crashed %d score %.0f\n", frame,
                  kPhaseNames[static_cast<int>(phase)], timeScale, hint, p->aiming(), p->jumped(), p->collided(), p->landed(),
                  p->crashed(), gs->play.results.jumpScore);
    ++frame;
    if (frame < nextActAt) return true;
    auto after = [&](int frames) { nextActAt = frame + frames; };
    // A click: onto the button, down, up. A tap lands on the button with no motion before.
    auto click = [&](engine::GameObject* target) {
      mouse.MoveTo(CentreOf(target));
      if (tap) {
        mouse.Button(true);
        clickPending = 2;
        return;
      }
      clickPending = 1;
      after(3);
    };
    if (clickPending == 1) {
      mouse.Button(true);
      clickPending = 2;
      return true;
    }
    if (clickPending == 2) {
      mouse.Button(false);
      clickPending = 0;
      after(10);
      return true;
    }
    const engine::Vec2 finger(kWinW * 0.5f, kWinH * 0.72f);
    const bool contact = p->collided() || p->landed() || p->crashed();
    switch (phase) {
      case Phase::Start:
        if (!gs->startGameFinished) {
          if (engine::GameObject* accept = ConsentAccept()) {
            if (seen.consentClicked && stopAtConsent) return false;  // clicked, still asked
            if (consentShownAt < 0) {
              consentShownAt = frame;
              after(30);  // it pops in; the player reads it
              return true;
            }
            if (!seen.consentClicked) WriteFrame("window-consent");  // the question as asked
            click(accept);
            seen.consentClicked = true;
            after(30);
          }
          return true;
        }
        if (stopAtConsent) return false;
        if (!InLevel()) return true;
        phase = Phase::Dialogue;
        after(30);  // the level shows, the player looks at it
        return true;
      case Phase::Dialogue:
        if (engine::GameObject* dialogue = Shown(GameUI::Instance()->UITutorial.get(), "Dialogue"))
          if (engine::GameObject* next = Shown(dialogue, "ButtonContinue")) {
            seen.timeScaleUnderDialogue = timeScale;
            click(next);
            seen.continuePressed = true;
            after(45);  // read it first
            return true;
          }
        if (stopAfterContinue) return false;
        mouse.MoveTo(finger);
        phase = Phase::Aim;
        after(5);
        return true;
      case Phase::Aim:
        // Press, drag a little while aiming, let go once the game says so (or after a while).
        if (!mouse.down) {
          mouse.Button(true);
          holdFrames = 0;
          return true;
        }
        ++holdFrames;
        if (p->aiming()) seen.aimed = true;
        if (holdFrames <= 40) mouse.MoveTo(finger + engine::Vec2(0, -0.5f * static_cast<float>(holdFrames)));
        if (hint == 3 || holdFrames > 150) {
          mouse.Button(false);
          phase = Phase::Flight;
          holdFrames = 0;
          after(3);
        }
        return true;
      case Phase::Flight:
        if (p->jumped()) seen.launched = true;
        if (contact) break;
        // Wait for the fall (the tutorial stops the time to ask for the spin), then hold.
        if ((timeScale == 0 && hint == 4) || ++holdFrames > 40) {
          mouse.Button(true);
          phase = Phase::Spin;
          holdFrames = 0;
          after(2);
        }
        return true;
      case Phase::Spin:
        if (timeScale > 0 && !contact) seen.spun = true;
        ShowsScore();
        // Let go when told (enough spin, or too early a press) or once down.
        if (hint == 5 || hint == 6 || contact || ++holdFrames > 120) {
          mouse.Button(false);
          phase = Phase::Fall;
          after(2);
        }
        return true;
      case Phase::Fall:
        ShowsScore();
        if (contact) break;
        return true;
    }
    if (mouse.down) mouse.Button(false);
    seen.ended = true;
    // A feet-first touch is judged a moment later (a crash at once); then the HUD shows how it went.
    if (!p->landed() && !p->crashed()) return true;
    return ++afterContact < 30;
  }
  // The HUD's score as the game keeps it, and the highest it showed in flight.
  void ShowsScore() {
    engine::GameObject* value = GameUI::Instance()->UIGame->Find("Top/Score/Value");
    if (!value || !value->activeInHierarchy()) return;
    const std::string shown = value->GetComponent<engine::Text>()->Displayed();
    if (shown != std::to_string(static_cast<int>(std::floor(game->gameState->play.results.jumpScore)))) ++seen.scoreMismatches;
    seen.highestScoreShown = std::max(seen.highestScoreShown, std::atoi(shown.c_str()));
  }

  enum class Phase { Start, Dialogue, Aim, Flight, Spin, Fall };
  static constexpr const char* kPhaseNames[] = {"start", "dialogue", "aim", "flight", "spin", "fall"};

  zdtest::TempDir dir{"window-mouse-play"};
  std::unique_ptr<engine::Window> window;
  std::unique_ptr<engine::Renderer> renderer;
  std::unique_ptr<MainScene> game;
  Mouse mouse;
  Seen seen;
  Phase phase = Phase::Start;
  int clickPending = 0;  ///< 1: the press is next, 2: the release
  int frame = 0, nextActAt = 0, consentShownAt = -1;
  bool stopAtConsent = false;  ///< done once the start-up has gone past the consent question
  bool tap = false;                ///< presses without moving there first, as a finger does
  bool stopAfterContinue = false;  ///< done once the tutorial's button is pressed
  int holdFrames = 0, afterContact = 0;
};

// A first run asks for consent before anything else, over the loading screen: a click on its
// accept button answers it and the start goes on.
TEST_F(WindowMousePlay, AFirstRunAnswersTheConsentQuestionWithAClick) {
  game->gameState->userConsent = -1;  // the question is still open
  stopAtConsent = true;
  const int frames = Play(60 * 20);
  engine::GameObject* accept = ConsentAccept();
  std::string top = "nothing";
  if (accept) {
    const auto hits = engine::UIEventSystem::Of(game->scene()).RaycastAll(CentreOf(accept));
    if (!hits.empty()) top = hits.front().object->name();
  }
  EXPECT_TRUE(seen.consentClicked) << "the consent question was not asked in the window";
  EXPECT_GE(seen.presses, 1);
  EXPECT_NE(game->gameState->userConsent, -1)
      << "the click did not answer the question: at the accept button the pointer hits " << top << " first";
  EXPECT_TRUE(game->gameState->startGameFinished) << "the start-up still waits after " << frames << " frames";
}

TEST_F(WindowMousePlay, AFirstTimePlayerPlaysTheTutorialJumpWithTheMouse) {
  const int frames = Play(60 * 90);
  GameState* gs = game->gameState;
  EXPECT_TRUE(seen.continuePressed) << "the tutorial's dialogue was never shown";
  EXPECT_GT(seen.presses, 2);
  EXPECT_EQ(seen.presses, seen.releases) << "each press the game read came with its release";
  EXPECT_GT(seen.heldFrames, 90) << "the hold was not read as held";
  EXPECT_NEAR(seen.lastPosition.x, mouse.at.x, 1.0f) << "the pointer follows the mouse's motion";
  EXPECT_NEAR(seen.lastPosition.y, mouse.at.y, 1.0f);
  EXPECT_TRUE(seen.aimed);
  EXPECT_TRUE(seen.launched) << "the release did not launch";
  EXPECT_TRUE(seen.spun) << "holding in flight did not spin";
  EXPECT_TRUE(seen.ended) << "the jump did not end within " << frames << " frames";
  // The tutorial's dialogue leaves the game running; its hints in flight stop the time until
  // the player acts.
  EXPECT_EQ(seen.timeScaleUnderDialogue, 1.0f);
  auto paused = [&](int hint) {
    return std::find(seen.pausedHints.begin(), seen.pausedHints.end(), hint) != seen.pausedHints.end();
  };
  EXPECT_TRUE(paused(4)) << "the fall without a spin does not stop to ask for the spin";
  EXPECT_TRUE(paused(5)) << "enough spin does not stop to ask to let go";

  // The HUD showed the score as it grew, and shows the jump's result (a crash scores nothing).
  GamePlayer* p = gs->play.localRacer;
  EXPECT_TRUE(p->landed() || p->crashed());
  EXPECT_GT(seen.highestScoreShown, 100) << "the flip's bonus and the flight's score";
  EXPECT_EQ(seen.scoreMismatches, 0) << "frames in which the HUD's score lagged the game's";
  engine::GameObject* value = GameUI::Instance()->UIGame->Find("Top/Score/Value");
  ASSERT_NE(value, nullptr);
  EXPECT_TRUE(value->activeInHierarchy());
  EXPECT_EQ(value->GetComponent<engine::Text>()->Displayed(),
            std::to_string(static_cast<int>(std::floor(gs->play.results.jumpScore))));
  WriteFrame("window-jump-end");
  std::printf("frames %d, presses %d, held %d, dialogue time scale %.1f, paused hints:", frames, seen.presses,
              seen.heldFrames, seen.timeScaleUnderDialogue);
  for (int h : seen.pausedHints) std::printf(" %d", h);
  std::printf(", score %.0f, landed %d crashed %d\n", gs->play.results.jumpScore, p->landed(), p->crashed());
}

// A finger's tap on the tutorial's button (down at a new place, no motion before) presses the
// button and nothing else: the racer does not start to aim.
TEST_F(WindowMousePlay, ATapOnTheTutorialButtonDoesNotAimTheRacer) {
  tap = true;
  stopAfterContinue = true;
  Play(60 * 30);
  ASSERT_TRUE(seen.continuePressed) << "the tutorial's dialogue was never shown";
  EXPECT_EQ(game->gameState->tutorialStep, 1) << "the tap did not press the button";
  EXPECT_FALSE(game->gameState->play.localRacer->aiming()) << "the tap on the button went on to the racer, which aims";
}

}  // namespace
