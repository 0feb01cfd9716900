// A returning player's world map, and the game-over screen after a play of the second level by
// touch, drawn as the game draws them. Written as screenshots/world-map.png and
// screenshots/game-over.png, each also without its screen (-hidden.png), for a look.
#include <gtest/gtest.h>

#include <cmath>

#include "screens/UIGate.h"
#include "screens/UILevel.h"
#include "screens/UIMainMenu.h"
#include "ShotFixture.h"

namespace {

using namespace shots;

bool Overlaps(const PixelRect& a, const PixelRect& b) {
  return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

class ReturningPlayerShot : public ShotTest {
 protected:
  void SetUp() override {
    ShotTest::SetUp();
    if (IsSkipped()) return;
    StartOnTheMap(dir.path());
  }
  // Draws the frame with `screen` shown (written as <name>.png) and hidden (<name>-hidden.png)
  // and checks the screen's own drawing: not a blank or flat frame, each of its images drawn
  // where it lies, each of its texts legible.
  void ExpectScreenDrawn(engine::GameObject* screen, const std::string& name, Image& with, Image& without) {
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->activeInHierarchy()) << name;
    with = Capture(name);
    screen->SetActive(false);
    without = Capture(name + "-hidden");
    screen->SetActive(true);
    const RegionStats all = Stats(with, with.Bounds());
    EXPECT_GE(all.distinct, 20) << name;
    EXPECT_GT(all.spread, 150) << name;
    ExpectImagesDrawn(screen, with, without);
    ExpectTextsLegible(screen, with);
  }

  zdtest::TempDir dir{"returning-player-shot"};
};

TEST_F(ReturningPlayerShot, WorldMapDrawsItsLevelButtonsAndTexts) {
  zdtest::RunFrames(*game, 60);  // the map has scrolled to the current level
  engine::GameObject* map = ui()->UIMainMenu.get();
  // The map's own drawing: the currency bar over its top is put aside (its own test draws it).
  ui()->UICurrency->SetActive(false);
  Image with, without;
  ExpectScreenDrawn(map, "world-map", with, without);
  if (HasFatalFailure()) return;
  EXPECT_GT(ChangedShare(with, without, with.Bounds()), 0.5) << "the map covers the screen";

  // The level buttons: several in view, each drawn; the one open level looks unlike the locked.
  std::vector<UILevel*> buttons;
  for (engine::GameObject* o : ElementsOnScreen<engine::Image>(map))
    if (auto* level = o->GetComponent<UILevel>()) buttons.push_back(level);
  ASSERT_GE(buttons.size(), 5u) << "level buttons in view";
  UILevel* first = nullptr;
  UILevel* other = nullptr;
  for (UILevel* b : buttons) {
    if (b->locationId == game->data->locations[0]->id && b->levelNumber == 1) first = b;
    else if (!other) other = b;
  }
  ASSERT_NE(first, nullptr) << "the first level's button is in view";
  ASSERT_NE(other, nullptr);
  const Rgb open = Stats(with, ScreenRectOf(first->gameObject()).Inset(12)).mean;
  const Rgb locked = Stats(with, ScreenRectOf(other->gameObject()).Inset(12)).mean;
  EXPECT_GT(Distance(open, locked), 60) << "the open first level looks like a locked one";
}

// A player past the spin and back-flip tutorials sees every map button: none covers another, and
// none covers the sign of the gate in view.
TEST_F(ReturningPlayerShot, AnAdvancedPlayersMapButtonsStayClearOfEachOtherAndTheGateSign) {
  GameState& gs = *game->gameState;
  gs.tutorialSpinFinished = true;
  gs.tutorialBackflipFinished = true;
  gs.interstitialShown = true;
  gs.bonesCount = 400;
  ui()->ChangeState(gameState::GameOver);
  zdtest::RunFrames(*game, 2);
  ui()->ChangeState(gameState::MainMenu);
  zdtest::RunFrames(*game, 60);
  UIMainMenu* map = ui()->mainMenu();
  ASSERT_NE(map, nullptr);
  Capture("world-map-advanced");
  std::vector<std::pair<std::string, PixelRect>> shown;
  for (const engine::Ref<engine::GameObject>* b : {&map->starRoadButton, &map->starRoadClaimButton, &map->pirateWorldButton,
                          &map->pirateWorldButtonReady, &map->freeGift, &map->starterPackButton, &map->shopButton,
                          &map->noAdsButton, &map->multiplayerButton})
    if (b->get() && (*b)->activeInHierarchy()) shown.emplace_back((*b)->name(), ScreenRectOf(b->get()));
  EXPECT_GE(shown.size(), 4u) << "the buttons of an advanced player";
  // The currency bar's balances lie over the map's top: no map button sits under them.
  for (engine::GameObject* pill : ui()->UICurrency->children())
    if (pill->activeInHierarchy() && pill->name() != "Strip") shown.emplace_back("currency " + pill->name(), ScreenRectOf(pill));
  const PixelRect screen{0, 0, engine::Screen::Current().width, engine::Screen::Current().height};
  for (const auto& g : map->gates())
    if (auto* gate = g ? g->GetComponent<UIGate>() : nullptr; gate && g->activeInHierarchy())
      if (auto* sign = gate->nameText ? gate->nameText->gameObject()->parent() : nullptr) {
        const PixelRect r = ScreenRectOf(sign);
        if (Overlaps(r, screen)) shown.emplace_back("gate sign " + gate->nameText->text, r);
      }
  for (size_t i = 0; i < shown.size(); ++i)
    for (size_t j = i + 1; j < shown.size(); ++j)
      EXPECT_FALSE(Overlaps(shown[i].second.Inset(4), shown[j].second.Inset(4)))
          << shown[i].first << " " << ToString(shown[i].second) << " covers " << shown[j].first << " "
          << ToString(shown[j].second);
}

// The second level played by touch (press, hold to aim, release, hold to spin, release) until the
// play ends on the game-over screen.
TEST_F(ReturningPlayerShot, GameOverScreenDrawsTheResult) {
  LoadLevel(1);
  if (HasFatalFailure()) return;
  PlayByTouchToGameOver();
  if (HasFatalFailure()) return;

  engine::GameObject* screen = ui()->UIGameOver.get();
  Image with, without;
  ExpectScreenDrawn(screen, "game-over", with, without);
  if (HasFatalFailure()) return;

  // The result's score is the play's.
  engine::GameObject* score = screen->FindInDescendants("Score");
  ASSERT_NE(score, nullptr);
  EXPECT_EQ(score->GetComponent<engine::Text>()->Displayed(),
            std::to_string(static_cast<int>(std::floor(game->gameState->play.results.jumpScore))));
}

}  // namespace
