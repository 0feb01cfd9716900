// On the first tutorial level a crash starts the jump over (with the tutorial's first prompt)
// once the limp body's wait is over; a new tap half a second or more after the crash skips that
// wait, with the tutorial's own prompts and pauses in play. The tap that skips is no press of the
// next aim.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "content/Data.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "game/GameState.h"
#include "gameplay/GamePlayer.h"
#include "screens/GameUI.h"
#include "support/GameFixture.h"
#include "TutorialView.h"

namespace {

using namespace tutorialview;

constexpr double kFrame = engine::Time::kFixedStep;

// The first tutorial level, played through the game's pointer.
class TutorialPlay {
 public:
  TutorialPlay() : game(zdtest::MakeGame()) {}

  GameState& gs() { return *game->gameState; }
  GamePlayer& racer() { return *gs().play.localRacer; }
  double now() const { return game->scene().time().unscaledTime; }
  bool InTutorial() {
    const Data::Level* level = game->data->GetCurrentLevel();
    return gs().startGameFinished && !gs().loadLocationCoroutineRunning &&
           GameState::currentGameState == gameState::Game && gs().play.localRacer &&
           gs().play.localRacer->characterObject() && level && level->uid == game->data->tutorialLevelId1 &&
           !game->scene().Find("UILoadingScreen");
  }
  // One frame; `press` / `release` move the finger first.
  void Step(bool press = false, bool release = false) {
    engine::Input& in = engine::Input::Global();
    in.BeginFrame();
    if (press) in.OnPointerDown(finger_.x, finger_.y);
    if (release) in.OnPointerUp(finger_.x, finger_.y);
    game->Frame(engine::Time::kFixedStep);
  }
  bool StepUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit && !done(); ++i) Step();
    return done();
  }
  // Into the level, its dialogue answered.
  bool Begin() {
    if (!StepUntil([&] { return InTutorial(); }, 60 * 20)) return false;
    GameUI& ui = *GameUI::Instance();
    if (!StepUntil([&] { return ContinueButton(ui) != nullptr; }, 120)) return false;
    ContinueButton(ui)->GetComponent<engine::Button>()->Click();
    return StepUntil([&] { return ContinueButton(ui) == nullptr && racer().phase() == RacerPhase::Ready; }, 120);
  }
  // Follows the prompt to launch; in flight, before the fall's prompt, the racer leaves the
  // level's bounds (a crash, as the bounds report it). The touch of the aim is let go.
  bool FlyToACrash() {
    GameUI& ui = *GameUI::Instance();
    Step(true);
    if (!StepUntil([&] { return ShownHint(ui) == kLetGoOfAim; }, 600)) return false;
    Step(false, true);
    if (!StepUntil([&] { return racer().jumped(); }, 60)) return false;
    for (int i = 0; i < 10; ++i) Step();
    racer().FellOutOfBounds(now());
    return racer().crashed();
  }

  std::unique_ptr<MainScene> game;

 private:
  engine::Vec2 finger_{engine::Screen::Current().width * 0.5f, engine::Screen::Current().height * 0.7f};
};

TEST(TutorialCrashTap, ATapHalfASecondAfterACrashStartsTheJumpOverAtOnce) {
  constexpr double kNoTap = -1;
  struct Case {
    const char* name;
    double tapAt;  ///< unscaled s after the crash
    bool skips;
  } cases[] = {
      {"no tap waits for the limp body", kNoTap, false},
      {"a tap too soon is not taken", 0.3, false},
      {"a tap at half a second skips", GamePlayer::kCrashTapSkipDelay, true},
      {"a tap later skips too", 1.5, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TutorialPlay t;
    ASSERT_TRUE(t.Begin()) << "the tutorial did not start";
    ASSERT_TRUE(t.FlyToACrash()) << "no crash";
    const double crashAt = t.racer().collisionTime();
    GameUI& ui = *GameUI::Instance();
    bool tapped = false;
    double tappedAt = -1, overAt = -1;
    for (int i = 0; i < 60 * 8 && overAt < 0; ++i) {
      const bool tap = c.tapAt != kNoTap && !tapped && t.now() + kFrame - crashAt >= c.tapAt;
      if (tap) tappedAt = t.now() + kFrame - crashAt;
      tapped = tapped || tap;
      t.Step(tap);
      if (tap) t.Step(false, true);
      if (!t.racer().crashed()) overAt = t.now() - crashAt;
    }
    ASSERT_GE(overAt, 0) << "the jump never started over";
    EXPECT_EQ(t.racer().phase(), RacerPhase::Ready) << "the tap is no press of the next aim";
    EXPECT_NE(ContinueButton(ui), nullptr) << "the tutorial begins again with its dialogue";
    EXPECT_EQ(GameState::currentGameState, gameState::Game);
    if (c.skips) {
      EXPECT_LE(overAt - tappedAt, 2 * kFrame) << "the start over follows the tap";
      EXPECT_LT(overAt, c.tapAt + 3 * kFrame);
    } else {
      EXPECT_GT(overAt, 1.0) << "the limp body's wait";
      EXPECT_LE(overAt, 4.0 + 3 * kFrame);
    }
  }
}

}  // namespace
