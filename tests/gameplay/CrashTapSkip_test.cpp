// After a crash the racer waits for the result (the limp body's wait, then the end-of-jump
// routine's): a new tap once the crash has settled a moment goes straight on, and the end of the
// play (its outcome, the settlement, the game-over screen) still happens once.
#include <gtest/gtest.h>

#include "gameplay/RacerFixture.h"
#include "support/SettlementDoubles.h"

using engine::Vec3;
using zdtest::RacerFixture;
using zdtest::WatchedSettlement;

namespace {

// An interface that is, or is not, under the pointer.
struct SwitchedInterface : InterfaceHitTest {
  bool over = false;
  bool IsPointerOverUI() const override { return over; }
};

TEST_F(RacerFixture, ATapAfterACrashSkipsTheWaitForTheResult) {
  constexpr float kStep = engine::Time::kFixedStep;
  constexpr float kNoTap = -1;
  struct Case {
    const char* name;
    levelType type;
    float tapAt;  ///< unscaled s after the crash (or after the end-of-jump routine began)
    bool inRoutine;
    bool overInterface;
    bool skips;
    bool ends;  ///< the play ends (else the pirate level starts over)
  } cases[] = {
      {"no tap waits as long as ever", levelType::SingleJump, kNoTap, false, false, false, true},
      {"a tap too soon after the crash", levelType::SingleJump, 0.3f, false, false, false, true},
      {"a tap after the moment", levelType::SingleJump, 0.6f, false, false, true, true},
      {"a tap on an interface button", levelType::SingleJump, 0.6f, false, true, false, true},
      {"a tap in the end-of-jump wait", levelType::SingleJump, 0.5f, true, false, true, true},
      {"a pirate retry is no new aim", levelType::PirateWorld, 0.6f, false, false, true, false},
  };
  SwitchedInterface ui;
  GameStateSeams seams = gs->seams();
  seams.hitTest = &ui;
  gs->Connect(seams);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MakeLevel(c.type, Vec3(0, 0, 0), {Vec3(0, 0, 6)});
    data->GetCurrentLevel()->isPirateLevel = c.type == levelType::PirateWorld;
    WatchedSettlement watched(*gs, *data);
    playEnd.outcomes.clear();
    playEnd.then = &watched.settlement;
    gs->interstitialsLogicGroup = "none";
    ui.over = c.overInterface;
    GamePlayer* p = MakeRacer(true);
    ASSERT_TRUE(p && p->character.valid());
    gs->play.results.lives = 3;
    // The touch of the flight is held through the crash and let go after it.
    input.OnPointerDown(100, 100);
    StartFlight(*p, 2.0f, 0);
    Frames(2);
    p->FellOutOfBounds(scene().time().unscaledTime);
    ASSERT_TRUE(p->crashed());
    const double crashAt = p->collisionTime();
    Frames(1);
    input.OnPointerUp(100, 100);
    Frames(1);

    auto ended = [&] { return !playEnd.outcomes.empty() || !p->crashed(); };
    double tappedAt = -1, frozenAt = -1, endedAt = -1;
    for (int i = 0; i < 600 && endedAt < 0; ++i) {
      const double since = scene().time().unscaledTime - crashAt;
      const double from = c.inRoutine ? frozenAt : 0;
      if (c.tapAt != kNoTap && tappedAt < 0 && (!c.inRoutine || frozenAt >= 0) && since + kStep - from >= c.tapAt) {
        input.OnPointerDown(100, 100);
        tappedAt = since + kStep;
      }
      Frames(1);
      input.OnPointerUp(100, 100);
      const double now = scene().time().unscaledTime - crashAt;
      if (frozenAt < 0 && p->frozen()) frozenAt = now;
      if (ended()) endedAt = now;
    }
    ASSERT_GE(endedAt, 0);
    if (c.tapAt != kNoTap) {
      const double from = c.inRoutine ? frozenAt : 0;
      EXPECT_GE(tappedAt - from, c.tapAt);
      EXPECT_LT(tappedAt - from, c.tapAt + 1.5 * kStep);
    }
    if (c.skips) {
      EXPECT_NEAR(endedAt, tappedAt, kStep / 2) << "the result at once";
    } else {
      // The limp body's wait (4 s at most), then the routine's 1 s.
      EXPECT_LE(frozenAt, 4.0 + 2 * kStep);
      EXPECT_NEAR(endedAt - frozenAt, 1.0, 1.5 * kStep);
    }
    if (!c.ends) {
      // The tap that skipped is not the press of the next jump.
      EXPECT_EQ(p->phase(), RacerPhase::Ready);
    }
    // Whatever comes after, the play ended once, at a life's cost.
    if (c.ends) {
      input.OnPointerDown(100, 100);
      Frames(1);
      input.OnPointerUp(100, 100);
    }
    Frames(150);
    EXPECT_EQ(playEnd.outcomes.size(), c.ends ? 1u : 0u);
    EXPECT_EQ(watched.gameOvers.shown, c.ends ? 1 : 0);
    EXPECT_EQ(watched.report.matches.size(), c.ends ? 1u : 0u);
    EXPECT_EQ(gs->play.results.lives, 2);
    if (c.ends) {
      EXPECT_TRUE(playEnd.outcomes[0].crashed);
    }
    playEnd.then = nullptr;
    p->DeletePlayer();
    scene().Destroy(p->gameObject());
    Frames(1);
  }
}

}  // namespace
