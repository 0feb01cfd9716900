// The shipped gate gift dialog drawn off screen on the map: both characters given stand dressed
// in their views; a character already whole shows its coins instead. Frames go to
// <build>/screenshots for a look. Skipped without a display.
#include <gtest/gtest.h>

#include "gameplay/GamePlayer.h"  // before the fixture, which reads the racer
#include "app/ShotFixture.h"
#include "content/DataRecords.h"
#include "screens/UIGateGiftDisplay.h"
#include "screens/UIMainMenu.h"

namespace {

class GateGiftRenderTest : public shots::ShotTest {
 protected:
  void SetUp() override {
    ShotTest::SetUp();
    if (IsSkipped()) return;
    StartOnTheMapOverTheFirstLevel(60);
    if (HasFatalFailure()) return;
    dialog = ui()->UIGateGift.get();
    ASSERT_NE(dialog, nullptr);
  }
  // Gives the gift of the second gate (characters 10 and 13), with character 13 whole or not.
  void ShowGift(bool secondWhole) {
    Data& data = *game->data;
    for (int id = 3; id <= 6; ++id)
      if (Data::Location* l = data.GetLocation(id)) l->unlocked = false;
    for (int id : {10, 13}) {
      Data::Character* c = data.GetCharacter(id);
      ASSERT_NE(c, nullptr);
      c->headUnlocked = c->bodyUnlocked = c->legsUnlocked = id == 13 && secondWhole;
    }
    ui()->mainMenu()->ShowGateGiftDialogue();
    zdtest::RunFrames(*game, 40);  // popped in
  }
  // How much of a side's view the model changes: the frame with it against the same frame with
  // the model hidden (the dialog's own background behind it).
  double ModelShare(const shots::Image& with, int side) {
    UIGateGiftDisplay* display = dialog->GetComponent<UIGateGiftDisplay>();
    engine::GameObject* model = display ? display->model(side) : nullptr;
    if (!model) return 0.0;
    model->SetActive(false);
    const shots::Image without = Render();
    model->SetActive(true);
    return shots::ChangedShare(with, without, shots::ScreenRectOf(model->parent()));
  }
  engine::GameObject* dialog = nullptr;
};

TEST_F(GateGiftRenderTest, BothCharactersStandInTheirViews) {
  ShowGift(false);
  const shots::Image img = Capture("gate-gift");
  for (int side = 1; side <= 2; ++side) {
    engine::GameObject* view = dialog->FindInDescendants("View" + std::to_string(side));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->activeInHierarchy());
    const shots::PixelRect r = shots::ScreenRectOf(view);
    EXPECT_GE(r.x0, 0);
    EXPECT_LE(r.x1, shots::kW);
    const double share = ModelShare(img, side);
    EXPECT_GT(share, 0.08) << "side " << side << ": the character fills a fair part of its view";
    EXPECT_LT(share, 0.7) << "side " << side << ": the whole character fits in its view";
    EXPECT_GT(shots::Stats(img, r.Inset(4)).distinct, 20) << "side " << side << " is shaded, not a flat fill";
  }
  ExpectTextsLegible(dialog, img);
}

TEST_F(GateGiftRenderTest, AWholeCharacterShowsItsCoins) {
  ShowGift(true);
  const shots::Image img = Capture("gate-gift-coins");
  EXPECT_GT(ModelShare(img, 1), 0.08);
  engine::GameObject* coins = dialog->FindInDescendants("Coins2");
  ASSERT_NE(coins, nullptr);
  EXPECT_TRUE(coins->activeInHierarchy());
  EXPECT_FALSE(dialog->FindInDescendants("Character2")->activeInHierarchy());
  ExpectImagesDrawn(coins, img, [&] {
    coins->SetActive(false);
    shots::Image without = Render();
    coins->SetActive(true);
    return without;
  }());
}

}  // namespace
