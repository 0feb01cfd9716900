// The consent question comes during the start-up, while the loading screen covers the interface:
// its button must still take a player's tap.
#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEventSystem.h"
#include "game/GameState.h"
#include "screens/GameUI.h"
#include "support/GameFixture.h"

namespace {

TEST(ConsentOverLoading, TheStartupsQuestionTakesATapWhileTheLoadingScreenIsUp) {
  auto game = zdtest::MakeGame();
  GameState* gs = game->gameState;
  gs->userConsent = -1;  // not answered yet: the start-up asks
  GameUI* ui = GameUI::Instance();
  ASSERT_NE(ui, nullptr);
  engine::GameObject* dialog = nullptr;
  for (int i = 0; i < 300 && !dialog; ++i) {
    zdtest::RunFrames(*game, 1);
    for (auto* d : {&ui->UIGDPR, &ui->UINonGDPR})
      if (GameUI::IsOpen(*d)) dialog = d->get();
  }
  ASSERT_NE(dialog, nullptr) << "the start-up asked no consent question";
  zdtest::RunFrames(*game, 30);  // the pop-in
  ASSERT_TRUE(ui->UILoadingScreen->activeSelf()) << "the start-up's loading screen is still up";
  engine::GameObject* accept = dialog->FindInDescendants("ButtonAccept");
  ASSERT_NE(accept, nullptr);
  auto& events = engine::UIEventSystem::Of(game->scene());
  events.RaycastAll({0, 0});  // settles the layouts
  const auto q = accept->GetComponent<engine::RectTransform>()->ScreenCorners();
  const engine::Vec2 centre = (q[0] + q[1] + q[2] + q[3]) * 0.25f;
  EXPECT_EQ(events.Raycast(centre).object, accept) << "the topmost element under the button";
  events.Feed(centre, true, true);
  EXPECT_EQ(gs->userConsent, 1);
  EXPECT_FALSE(dialog->activeSelf());
}

}  // namespace
