/*
 * Drives coroutine routines by ticking a scene by hand and checks in which frame they resume. A
 * component supplies sample routines that append to a log, so order and timing can be read back as
 * strings. StartRoutine runs a routine up to its first wait before it returns; later steps happen
 * inside Scene::Tick. Further tests stop routines by deactivating, by destroying and by explicit
 * calls, and expect the scene to keep none of them running.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Scene.h"

namespace {

using engine::Routine;

struct Steps : engine::Component {
  std::vector<std::string> log;
  bool flag = false;

  // Goes through the four kinds of wait in turn and logs after each, so the last entry tells which
  // wait has ended.
  Routine Timed() {
    log.push_back("begin");
    co_await engine::WaitForFrame();
    log.push_back("frame " + std::to_string(time().frameCount));
    co_await engine::WaitForSeconds(0.5f);
    log.push_back("game");
    co_await engine::WaitForSecondsRealtime(0.5f);
    log.push_back("real");
    // The condition captures this, so the component has to outlive the wait.
    co_await engine::WaitUntil([this] { return flag; });
    log.push_back("until");
  }
  Routine Child() {
    log.push_back("child begin");
    co_await engine::WaitForFrame();
    log.push_back("child end");
  }
  Routine Parent() {
    co_await Child();
    log.push_back("parent after child");
  }
  // The wait inside the loop is what hands control back to the scene; without it StartRoutine
  // would not return.
  Routine Forever() {
    while (true) {
      log.push_back("tick");
      co_await engine::WaitForFrame();
    }
  }
};

class RoutineTest : public ::testing::Test {
 protected:
  void Frames(int n, float dt = 1.0f / 60) {
    for (int i = 0; i < n; ++i) scene.Tick(dt);
  }
  // Order of declaration matters: the members are initialised top to bottom, and each of the next
  // two uses the one before it.
  engine::Scene scene;
  engine::GameObject* go = scene.CreateObject("host");
  Steps* steps = go->AddComponent<Steps>();
};

TEST_F(RoutineTest, RunsToFirstWaitAtOnceThenHonoursEachWait) {
  scene.Tick(1.0f / 60);  // frame 1
  steps->StartRoutine(steps->Timed());
  EXPECT_EQ(steps->log, (std::vector<std::string>{"begin"}));
  Frames(1);
  EXPECT_EQ(steps->log.back(), "frame 2");
  Frames(29);  // 0.483 s of game time: not yet
  EXPECT_EQ(steps->log.back(), "frame 2");
  // The 30th frame since the wait began completes the half second.
  Frames(1);
  EXPECT_EQ(steps->log.back(), "game");
  // Real-time wait goes on while game time is stopped.
  scene.time().timeScale = 0;
  // 31 frames are about 0.517 s of real time, one frame more than the wait needs. Tick's dt still
  // counts as real time at scale 0.
  Frames(31);
  EXPECT_EQ(steps->log.back(), "real");
  Frames(5);
  EXPECT_EQ(steps->log.back(), "real");
  steps->flag = true;
  Frames(1);
  EXPECT_EQ(steps->log.back(), "until");
  EXPECT_EQ(scene.routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, GameTimeWaitStopsAtTimeScaleZero) {
  // The component is passed as a parameter, not captured. Parameters are copied into the
  // coroutine's own frame, while captures live in the lambda object, a temporary that is gone
  // after this statement although the routine runs on.
  auto h = steps->StartRoutine([](Steps* s) -> Routine {
    co_await engine::WaitForSeconds(0.1f);
    s->log.push_back("done");
  }(steps));
  scene.time().timeScale = 0;
  Frames(120);
  EXPECT_TRUE(steps->log.empty());
  EXPECT_TRUE(h.Running());
  scene.time().timeScale = 1;
  // Seven frames are 0.117 s; six would land right on 0.1 s, where rounding decides.
  Frames(7);
  EXPECT_EQ(steps->log, (std::vector<std::string>{"done"}));
  EXPECT_FALSE(h.Running());
}

TEST_F(RoutineTest, AwaitedRoutineRunsToItsEndFirst) {
  steps->StartRoutine(steps->Parent());
  EXPECT_EQ(steps->log, (std::vector<std::string>{"child begin"}));
  // Two frames leave open whether the parent resumes in the frame where the child ends or in the
  // next; the order of the log is what counts.
  Frames(1);
  Frames(1);
  EXPECT_EQ(steps->log, (std::vector<std::string>{"child begin", "child end", "parent after child"}));
}

TEST_F(RoutineTest, StopsWithItsObject) {
  struct Case {
    const char* name;
    std::function<void(engine::Scene&, engine::GameObject*, Steps*)> stop;
  };
  const std::vector<Case> cases = {
      {"deactivate", [](engine::Scene&, engine::GameObject* g, Steps*) { g->SetActive(false); }},
      {"deactivate parent",
       [](engine::Scene& sc, engine::GameObject* g, Steps*) {
         // The host gets a parent that is then switched off, so the host itself is inactive
         // through its ancestor alone.
         auto* p = sc.CreateObject("p");
         g->SetParent(p);
         p->SetActive(false);
       }},
      {"destroy object", [](engine::Scene& sc, engine::GameObject* g, Steps*) { sc.Destroy(g); }},
      {"destroy component", [](engine::Scene&, engine::GameObject* g, Steps* s) { g->DestroyComponent(s); }},
      {"stop all", [](engine::Scene&, engine::GameObject*, Steps* s) { s->StopAllRoutines(); }},
  };
  for (const auto& c : cases) {
    engine::Scene sc;
    auto* g = sc.CreateObject("g");
    auto* s = g->AddComponent<Steps>();
    auto h = s->StartRoutine(s->Forever());
    sc.Tick(1.0f / 60);
    ASSERT_TRUE(h.Running()) << c.name;
    c.stop(sc, g, s);
    EXPECT_FALSE(h.Running()) << c.name;
    size_t ticks = std::count(s->log.begin(), s->log.end(), std::string("tick"));
    // rfind at position 0 is a starts-with test. The two destroy cases skip the revival check,
    // since what was destroyed cannot be switched on again.
    if (std::string(c.name).rfind("destroy", 0) != 0) {
      g->SetActive(true);  // coming back does not revive it
      for (int i = 0; i < 3; ++i) sc.Tick(1.0f / 60);
      EXPECT_EQ(std::count(s->log.begin(), s->log.end(), std::string("tick")), static_cast<long>(ticks)) << c.name;
    }
    EXPECT_EQ(sc.routines().RunningCount(), 0u) << c.name;
  }
}

TEST_F(RoutineTest, RoutineMayStopItself) {
  steps->StartRoutine([](Steps* s) -> Routine {
    co_await engine::WaitForFrame();
    s->log.push_back("stopping");
    // The call returns into the body that made it, so the coroutine frame has to last until the
    // next co_await gives up control. Nothing after that wait runs.
    s->StopAllRoutines();
    co_await engine::WaitForFrame();
    s->log.push_back("never");
  }(steps));
  Frames(3);
  EXPECT_EQ(steps->log, (std::vector<std::string>{"stopping"}));
}

TEST_F(RoutineTest, InactiveObjectCannotStartRoutines) {
  go->SetActive(false);
  // Calling Forever() just creates the coroutine; the first "tick" would come from StartRoutine.
  // An empty log therefore shows that the start was refused.
  auto h = steps->StartRoutine(steps->Forever());
  EXPECT_FALSE(h.Running());
  EXPECT_TRUE(steps->log.empty());
}

}  // namespace
