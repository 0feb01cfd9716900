// A new player who does what the first tutorial level says: answers its dialogue, presses to
// aim, lets go when the hint says so, touches and holds to spin when the fall stops the game and
// lets go when told to land. A person sees a hint and acts a reaction time later (150–350 ms,
// drawn from the run's seed), and the screen runs at 60, 120 or 144 frames a second, each frame
// a little longer or shorter than the last. The input goes through the game's own pointer, as
// the bot's finger gives it. Following the prompts lands.
// ZD_TRACE=1 prints what each player saw and did.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>

#include "autoplay/AutoplayFinger.h"
#include "content/Data.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "game/GameState.h"
#include "gameplay/GamePlayer.h"
#include "screens/GameUI.h"
#include "screens/UIGame.h"
#include "screens/UITutorial.h"
#include "support/GameFixture.h"
#include "TutorialView.h"

namespace {

using namespace tutorialview;

struct Flight {
  bool launched = false, landed = false, crashed = false;
  std::string log;  ///< what the person saw and did, for a failure's message
  // Around a pause the person took in flight (when asked to): the hint and whether the clock
  // stood still, just before the pause and just after the resume.
  bool paused = false;
  int hintBefore = kNone, hintAfter = kNone;
  bool stoppedBefore = false, stoppedAfter = false;
};

// When in the flight the person presses the pause button (and then Resume).
enum class PauseMoment {
  Never,
  Rising,         ///< after the launch, before the fall stops the clock
  AskedToSpin,    ///< while the fall has stopped the clock and asks to touch and hold
  AfterTheSpin,   ///< after letting go of the spin, before the touchdown
};

// One person, one try at the first tutorial level.
class Follower {
 public:
  Follower(uint64_t seed, float frameRate, PauseMoment pauseAt = PauseMoment::Never)
      : game_(zdtest::MakeGame("", seed)), rng_(static_cast<uint32_t>(seed)), dt_(1.0f / frameRate),
        finger_(game_->scene(), engine::Input::Global()), pauseAt_(pauseAt) {}

  Flight Play(float seconds) {
    for (float t = 0; t < seconds && !Done();) {
      engine::Input::Global().BeginFrame();
      Look(t);
      finger_.Step();
      const float dt = dt_ * std::uniform_real_distribution<float>(0.8f, 1.2f)(rng_);
      game_->Frame(dt);
      t += dt;
    }
    if (!flight_.launched) Note(0, "never launched");
    return flight_;
  }

 private:
  enum class Stage { Start, Aim, Fly, Spin };

  bool Done() const { return flight_.landed || flight_.crashed; }
  float Reaction() { return std::uniform_real_distribution<float>(0.15f, 0.35f)(rng_); }
  void Note(float t, const std::string& what) {
    std::ostringstream s;
    s.precision(3);
    s << "  " << t << " s: " << what << "\n";
    flight_.log += s.str();
  }
  // The act happens a reaction time after the person first sees what calls for it.
  bool ReactedTo(bool seen, float t) {
    if (!seen) {
      seenAt_ = -1;
      return false;
    }
    if (seenAt_ < 0) seenAt_ = t + Reaction();
    if (t < seenAt_) return false;
    seenAt_ = -1;
    return true;
  }
  bool InTutorial() const {
    const GameState& gs = *game_->gameState;
    const Data::Level* level = game_->data->GetCurrentLevel();
    return gs.startGameFinished && !gs.loadLocationCoroutineRunning && GameState::currentGameState == gameState::Game &&
           gs.play.localRacer && gs.play.localRacer->characterObject() && level &&
           level->uid == game_->data->tutorialLevelId1;
  }
  engine::Vec2 PlayPoint() const {
    const engine::Screen& s = engine::Screen::Current();
    return finger_.FreePoint({s.width * 0.5f, s.height * 0.7f});
  }

  void Look(float t) {
    if (finger_.Busy() && !finger_.Held()) return;  // a tap on its way
    GameUI& ui = *GameUI::Instance();
    const int hint = ShownHint(ui);
    const bool stopped = game_->scene().time().timeScale == 0;
    GamePlayer* racer = game_->gameState->play.localRacer;
    if (Pausing(t, ui, hint, stopped, *racer)) return;
    switch (stage_) {
      case Stage::Start:
        if (!InTutorial()) return;
        if (engine::GameObject* next = ContinueButton(ui)) {
          if (ReactedTo(true, t))
            if (auto at = finger_.Reach(next)) {
              finger_.Tap(*at);
              Note(t, "dialogue answered");
            }
          return;
        }
        if (ReactedTo(racer->phase() == RacerPhase::Ready, t)) {
          finger_.Press(PlayPoint());
          Note(t, "pressed to aim");
          stage_ = Stage::Aim;
        }
        return;
      case Stage::Aim:
        if (ReactedTo(hint == kLetGoOfAim, t)) {
          finger_.Release();
          Note(t, "let go of the aim");
          stage_ = Stage::Fly;
        }
        return;
      case Stage::Fly:
        if (racer->jumped()) flight_.launched = true;
        if (Touched(*racer, t)) return;
        if (hint == kKeepHolding && !racer->jumped()) {  // let go too soon: hold again
          if (ReactedTo(true, t)) Press(t, "pressed the aim again"), stage_ = Stage::Aim;
          return;
        }
        if (ReactedTo(stopped && (hint == kHoldToSpin || hint == kKeepHolding), t)) {
          Press(t, "pressed to spin");
          stage_ = Stage::Spin;
        }
        return;
      case Stage::Spin:
        if (ReactedTo(hint == kLetGoToLand || racer->collided(), t)) {
          finger_.Release();
          Note(t, "let go to land, turned " + std::to_string(game_->gameState->play.results.jumpAngle));
          stage_ = Stage::Fly;
          spun_ = true;
        }
        return;
    }
  }
  // The pause button at the asked moment, then Resume; true while that takes the person's eyes.
  bool Pausing(float t, GameUI& ui, int hint, bool stopped, GamePlayer& racer) {
    UIGame* hud = UIGame::Instance();
    if (pause_ == Pause::Done || pauseAt_ == PauseMoment::Never || !hud || finger_.Held()) return false;
    const bool inFlight = stage_ == Stage::Fly && racer.jumped() && !racer.collided();
    if (pause_ == Pause::Waiting) {
      const bool now = inFlight && ((pauseAt_ == PauseMoment::Rising && !spun_ && !stopped) ||
                                    (pauseAt_ == PauseMoment::AskedToSpin && hint == kHoldToSpin && stopped) ||
                                    (pauseAt_ == PauseMoment::AfterTheSpin && spun_ && !stopped));
      if (!now) return false;
      if (auto at = finger_.Reach(hud->buttonPause)) {
        flight_.hintBefore = hint;
        flight_.stoppedBefore = stopped;
        finger_.Tap(*at);
        Note(t, "paused, hint " + std::to_string(hint));
        pause_ = Pause::Paused;
      }
      return true;
    }
    if (pause_ == Pause::Paused) {
      if (!hud->IsPaused()) return true;
      if (auto at = finger_.Reach(hud->UIPause->FindInDescendants("Resume"))) {
        finger_.Tap(*at);
        pause_ = Pause::Resumed;
      }
      return true;
    }
    if (hud->IsPaused()) return true;
    flight_.paused = true;
    flight_.hintAfter = ShownHint(ui);
    flight_.stoppedAfter = stopped;
    Note(t, "resumed, hint " + std::to_string(flight_.hintAfter));
    pause_ = Pause::Done;
    return false;
  }
  void Press(float t, const char* what) {
    finger_.Press(PlayPoint());
    Note(t, what);
  }
  // Contact: the play ends with the landing's verdict.
  bool Touched(GamePlayer& racer, float t) {
    if (racer.landed()) flight_.landed = true;
    if (racer.crashed()) flight_.crashed = true;
    if (racer.collided() && !touchNoted_) {
      touchNoted_ = true;
      Note(t, "touched down at a tilt of " + std::to_string(GamePlayer::SignedTilt(racer.character.body.get())) + "°");
    }
    if (Done()) Note(t, flight_.landed ? "landed" : "crashed");
    return Done();
  }

  std::unique_ptr<MainScene> game_;
  std::mt19937 rng_;
  float dt_;
  AutoplayFinger finger_;
  enum class Pause { Waiting, Paused, Resumed, Done };
  PauseMoment pauseAt_;
  Pause pause_ = Pause::Waiting;
  Stage stage_ = Stage::Start;
  float seenAt_ = -1;
  bool touchNoted_ = false;
  bool spun_ = false;  ///< has let go of a spin
  Flight flight_;
};

TEST(TutorialFollowed, APlayerWhoDoesWhatTheHintsSayLands) {
  constexpr int kRuns = 20, kMustLand = 18;
  constexpr float kFrameRates[] = {60, 120, 144};
  int landed = 0;
  std::string failures;
  for (int run = 0; run < kRuns; ++run) {
    const uint64_t seed = 1000 + static_cast<uint64_t>(run);
    const float rate = kFrameRates[run % 3];
    const Flight f = Follower(seed, rate).Play(40);
    EXPECT_TRUE(f.launched) << "seed " << seed << ":\n" << f.log;
    if (std::getenv("ZD_TRACE")) std::printf("seed %llu at %.0f Hz:\n%s", static_cast<unsigned long long>(seed), rate, f.log.c_str());
    if (f.landed) ++landed;
    else failures += "seed " + std::to_string(seed) + " at " + std::to_string(static_cast<int>(rate)) + " Hz:\n" + f.log;
  }
  EXPECT_GE(landed, kMustLand) << "of " << kRuns << " players who followed the tutorial, these did not land:\n"
                               << failures;
}

// A pause in flight and its resume give back what the tutorial showed: the same hint, and the
// clock stopped where the tutorial had stopped it; the player who goes on following it lands.
TEST(TutorialFollowed, APauseInFlightResumesTheHintAndTheStoppedClockTheTutorialHadReached) {
  struct Case {
    const char* name;
    PauseMoment moment;
  };
  const Case cases[] = {
      {"rising", PauseMoment::Rising},
      {"asked to spin", PauseMoment::AskedToSpin},
      {"after the spin", PauseMoment::AfterTheSpin},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Flight f = Follower(1000, 60, c.moment).Play(40);
    ASSERT_TRUE(f.paused) << f.log;
    EXPECT_EQ(f.hintAfter, f.hintBefore) << f.log;
    EXPECT_EQ(f.stoppedAfter, f.stoppedBefore) << f.log;
    EXPECT_TRUE(f.landed) << f.log;
  }
}

}  // namespace
