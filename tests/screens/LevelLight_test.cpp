// The level's light is the play's sun, a scene root the screens find by name: the rules show it
// over a play and the game-over screen, and hide it on the menus, whose 3D characters it must
// not light; the level pop-up's live preview turns it on while it is open.
#include <gtest/gtest.h>

#include "engine/render/Light.h"
#include "engine/render/RenderWorld.h"
#include "gameplay/SceneLighting.h"
#include "ScreensFixture.h"

namespace {

using screenstest::ScreensFixture;

class LevelLightTest : public ScreensFixture {
 protected:
  const engine::Light* Sun() { return engine::RenderWorld::Of(scene()).Sun(); }
};

TEST_F(LevelLightTest, TheSunIsTheLevelLightShownInPlayAndHiddenOnTheMenus) {
  Frames(240);  // a first run drops into the first level
  ASSERT_TRUE(ui->levelLight) << "no scene root named " << SceneLighting::kLightName;
  const auto* light = ui->levelLight->GetComponent<engine::Light>();
  ASSERT_NE(light, nullptr) << "the level light has no light";
  ASSERT_EQ(gs->currentGameState, gameState::Game);
  EXPECT_TRUE(ui->levelLight->activeSelf());
  EXPECT_EQ(Sun(), light) << "the play is not lit by the level light";

  struct Case {
    gameState state;
    bool lit;
  };
  for (const Case& c : {Case{gameState::MainMenu, false}, Case{gameState::Game, true},
                        Case{gameState::GameOver, true}, Case{gameState::MainMenu, false}}) {
    SCOPED_TRACE(ToString(c.state));
    ui->ChangeState(c.state);
    Frames(1);
    EXPECT_EQ(ui->levelLight->activeSelf(), c.lit);
    EXPECT_EQ(Sun(), c.lit ? light : nullptr) << "a menu's characters are lit by the sun";
  }
}

}  // namespace
