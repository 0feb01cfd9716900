/*
 * Runs a table of profiles through the rules that decide whether the rating prompt may open. Each
 * case fills a bare game state by hand and asks the rules once. Where they agree, the test reports
 * the prompt as shown and expects a refusal from then on.
 */
#include "game/RatingPrompt.h"

#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "game/GameState.h"

namespace {

struct Case {
  const char* name;
  int sessions;
  int levelsPlayed;
  bool rated;
  int dismissed;
  bool shownThisRun;
  bool allowed;
};

TEST(RatingPrompt, AsksFromTheSecondSessionAtMostOncePerRun) {
  // The cases sit on the limits: two sessions and two levels are enough, and a third dismissal
  // ends the asking.
  const Case cases[] = {
      {"first session", 1, 5, false, 0, false, false},
      {"second session", 2, 2, false, 0, false, true},
      {"one level played", 2, 1, false, 0, false, false},
      {"already rated", 3, 5, true, 0, false, false},
      {"dismissed twice", 3, 5, false, 2, false, true},
      {"dismissed three times", 3, 5, false, 3, false, false},
      {"shown this run", 3, 5, false, 0, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Scene scene;
    // The rules read the profile and the run's counters only: the game state need not wake.
    engine::GameObject* holder = scene.CreateObject("GameState");
    // Has to come before AddComponent, so the component joins an inactive object.
    holder->SetActive(false);
    GameState* gs = holder->AddComponent<GameState>();
    gs->sessionCount = c.sessions;
    gs->levelsPlayed = c.levelsPlayed;
    gs->rated = c.rated;
    gs->ratingDismissedCount = c.dismissed;
    gs->ratingShown = c.shownThisRun;
    GameRateUsRules rules(*gs);  // as the screens ask them
    EXPECT_EQ(rules.Allowed(), c.allowed);
    if (c.allowed) {
      rules.Shown();
      EXPECT_FALSE(rules.Allowed()) << "once shown, not again in this run";
    }
  }
}

}  // namespace
