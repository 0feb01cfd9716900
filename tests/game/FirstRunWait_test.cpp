// A first run's loading screen, from the start-up to the first level: its star turns all the
// while, and the screen goes as soon as the level is loaded and the start-up done, once a short
// minimum from the start of the load has passed.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "content/Data.h"
#include "engine/scene/GameObject.h"
#include "screens/GameUI.h"
#include "support/GameFixture.h"

namespace {

constexpr double kFrame = engine::Time::kFixedStep;

bool StepReached(const GameState& gs, const char* step) {
  return std::find(gs.startSteps.begin(), gs.startSteps.end(), step) != gs.startSteps.end();
}

TEST(FirstRunWait, TheLoadingScreenGoesSoonAfterTheLoadWithItsStarTurning) {
  struct Case {
    const char* name;
    float minimum;  ///< s; below 0 the shipped one
  } cases[] = {{"the shipped minimum", -1}, {"a minimum longer than the load", 3.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto game = zdtest::MakeGame();
    GameState& gs = *game->gameState;
    if (c.minimum >= 0) gs.firstRunMinimumWait = c.minimum;
    const double minimum = gs.firstRunMinimumWait;
    engine::GameObject* loading = GameUI::Instance()->UILoadingScreen.get();
    ASSERT_NE(loading, nullptr);
    engine::GameObject* star = loading->FindInDescendants("Spinner");
    ASSERT_NE(star, nullptr);
    double loadFrom = -1, loadedAt = -1, hiddenAt = -1;
    std::vector<engine::Quat> turns;
    for (int i = 0; i < 60 * 15 && hiddenAt < 0; ++i) {
      zdtest::RunFrames(*game, 1);
      const double now = game->scene().time().unscaledTime;
      if (loadFrom < 0 && StepReached(gs, "first level")) loadFrom = now;
      if (loadedAt < 0 && gs.startGameFinished && !gs.loadLocationCoroutineRunning && game->data->currentLocation3DObject)
        loadedAt = now;
      if (!loading->activeSelf()) hiddenAt = now;
      else if (i % 10 == 0) turns.push_back(star->localRotation());
    }
    ASSERT_GE(loadFrom, 0) << "a first run goes into its first level";
    ASSERT_GE(loadedAt, 0);
    ASSERT_GE(hiddenAt, 0) << "the loading screen stayed up";
    EXPECT_LE(loadedAt - loadFrom, 0.5) << "the level loads in a moment";
    EXPECT_GE(hiddenAt - loadFrom, minimum - kFrame) << "the minimum is kept";
    EXPECT_LE(hiddenAt - std::max(loadedAt, loadFrom + minimum), 3 * kFrame) << "no wait beyond the load and the minimum";
    EXPECT_EQ(GameState::currentGameState, gameState::Game);
    ASSERT_GE(turns.size(), 5u);
    for (size_t k = 1; k < turns.size(); ++k)
      EXPECT_LT(std::abs(glm::dot(turns[k], turns[k - 1])), 0.9999f) << "the star stood still at sample " << k;
  }
}

}  // namespace
