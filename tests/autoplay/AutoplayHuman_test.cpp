// The human model on a drawn scene of its own: a racer that aims, flies and turns as a few
// numbers say, without a game. What it must do as a person: act a reaction time (150–350 ms,
// from its seed) after the cue, follow the tutorial's prompts, let go of the aim when the arrow
// looks right and of the spin well before upright.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "autoplay/AutoplayHuman.h"

namespace {

constexpr float kStep = 1.0f / 60.0f, kFall = 5.3f;

// A racer as drawn: it stands, aims while pressed (the arrow swings 5–45° at 19°/s), launches
// on the release, rises and falls for `flight` seconds and turns (front flip: pitch goes down)
// at 80°/s, 370°/s while held.
struct DrawnRacer {
  float flight = 2.2f;
  bool tutorial = false;
  HumanView view;
  float t = 0, flown = 0, turn = 0, arrowPhase = 0;
  bool held = false;
  struct Event {
    AutoplayHuman::Act act;
    float at, turn, arrow;
  };
  std::vector<Event> events;

  DrawnRacer() {
    view.ready = true;
    view.hasTarget = true;
    view.body = {0, 3, 0};
    view.target = {0, 0, 4.9f};  // the arrow looks right near 26°
  }
  void Step(AutoplayHuman& human) {
    const AutoplayHuman::Act act = human.Frame(view, kStep);
    if (act != AutoplayHuman::Act::None) {
      events.push_back({act, t, turn, view.arrowAngle});
      held = act == AutoplayHuman::Act::Press;
      if (view.aiming && !held) {
        view.aiming = false;
        view.launched = true;
      } else if (view.ready && held) {
        view.ready = false;
        view.aiming = true;
      }
    }
    t += kStep;
    if (view.aiming && !view.stopped) {
      arrowPhase += kStep * 19.0f;
      const float swing = std::fmod(arrowPhase, 80.0f);
      view.arrowAngle = 5.0f + (swing < 40.0f ? swing : 80.0f - swing);
      view.arrowShown = true;
    }
    if (view.launched && !view.touched && !view.stopped) {
      flown += kStep;
      turn += kStep * (held ? 370.0f : 80.0f);
      float p = std::fmod(-turn, 360.0f);
      if (p < -180.0f) p += 360.0f;
      view.pitch = p;
      view.body.y = 3.0f + 0.5f * kFall * flight * flown - 0.5f * kFall * flown * flown;
      view.touched = flown >= flight;
    }
  }
  void Run(AutoplayHuman& human, float seconds) {
    human.BeginJump();
    for (int i = 0; i < seconds / kStep && human.Jumping(); ++i) Step(human);
  }
};

TEST(AutoplayHuman, EachActComesAReactionTimeAfterItsCueDrawnFromTheSeed) {
  std::set<std::vector<int>> delays;
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    std::vector<int> runs[2];
    for (auto& frames : runs) {
      AutoplayHuman human(seed);
      DrawnRacer r;
      r.Run(human, 10);
      ASSERT_FALSE(r.events.empty());
      // The racer stood ready from the first frame: the press is the reaction to it.
      const float first = r.events.front().at;
      EXPECT_GE(first, 0.15f - kStep) << "seed " << seed;
      EXPECT_LE(first, 0.35f + kStep) << "seed " << seed;
      EXPECT_GE(human.lastReaction(), 0.15f);
      EXPECT_LE(human.lastReaction(), 0.35f);
      for (const auto& e : r.events) frames.push_back(static_cast<int>(std::lround(e.at / kStep)));
    }
    EXPECT_EQ(runs[0], runs[1]) << "seed " << seed << " played twice";
    delays.insert(runs[0]);
  }
  EXPECT_GE(delays.size(), 15u) << "different seeds give different delays";
}

TEST(AutoplayHuman, LetsGoOfTheAimNearWhereTheArrowLooksRightAndOfTheSpinBeforeUpright) {
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    AutoplayHuman human(seed);
    DrawnRacer r;
    r.Run(human, 10);
    ASSERT_EQ(r.events.size(), 4u) << "press, let go, press to spin, let go; seed " << seed;
    // The arrow moves 19°/s: the reaction's spread about the anticipated 250 ms is ±100 ms.
    EXPECT_NEAR(r.events[1].arrow, human.aimGoal(), 19.0f * 0.1f + 1.0f) << "seed " << seed;
    // The spin is pressed once the body falls (the flight's top is at 1.1 s), not before.
    EXPECT_GT(r.events[2].at - r.events[1].at, 1.1f) << "seed " << seed;
    // Let go upside down or a little after, never waiting for upright.
    EXPECT_GT(r.events[3].turn, 150.0f) << "seed " << seed;
    EXPECT_LT(r.events[3].turn, 330.0f) << "seed " << seed;
  }
}

TEST(AutoplayHuman, ABodyAlreadyPastItsReleaseTurnWhenItFallsIsNotSpun) {
  AutoplayHuman human(3);
  DrawnRacer r;
  r.flight = 6.0f;  // 80°/s for 3 s before the top: past the release turn already
  r.Run(human, 12);
  ASSERT_EQ(r.events.size(), 2u);
  EXPECT_EQ(r.events[1].act, AutoplayHuman::Act::Release);
  EXPECT_FALSE(human.Jumping());
}

// The tutorial: the game stops and shows a prompt; the person does what it says, a reaction
// time later, and does nothing on its own.
TEST(AutoplayHuman, InTheTutorialActsOnlyOnThePrompts) {
  struct Cue {
    const char* what;
    int hint;
    bool stopped;
    AutoplayHuman::Act expected;
  };
  const Cue cues[] = {
      {"let go of the aim", 3, false, AutoplayHuman::Act::Release},
      {"hold to spin (the game stopped)", 4, true, AutoplayHuman::Act::Press},
      {"let go to land (stopped)", 5, true, AutoplayHuman::Act::Release},
  };
  AutoplayHuman human(11);
  DrawnRacer r;
  human.BeginJump();
  r.view.hint = 1;
  for (int i = 0; i < 60 && r.events.empty(); ++i) r.Step(human);
  ASSERT_EQ(r.events.size(), 1u) << "pressed to aim";
  // The aim is held with no prompt: nothing happens whatever the arrow does.
  r.view.hint = 2;
  for (int i = 0; i < 240; ++i) r.Step(human);
  ASSERT_EQ(r.events.size(), 1u) << "let go of the aim with no prompt";
  for (const Cue& c : cues) {
    r.view.hint = c.hint;
    r.view.stopped = c.stopped;
    const size_t before = r.events.size();
    const float shown = r.t;
    for (int i = 0; i < 60 && r.events.size() == before; ++i) r.Step(human);
    ASSERT_EQ(r.events.size(), before + 1) << c.what;
    EXPECT_EQ(r.events.back().act, c.expected) << c.what;
    EXPECT_GE(r.events.back().at - shown, 0.15f - kStep) << c.what;
    EXPECT_LE(r.events.back().at - shown, 0.35f + kStep) << c.what;
    // Between prompts the game runs and the body falls: no act of its own.
    r.view.hint = 0;
    r.view.stopped = false;
    for (int i = 0; i < 20 && !r.view.touched; ++i) r.Step(human);
    EXPECT_EQ(r.events.size(), before + 1) << "after " << c.what;
  }
}

}  // namespace
