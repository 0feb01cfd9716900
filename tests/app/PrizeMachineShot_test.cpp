// The prize machine drawn off screen: ready to spin (the reel, the spin button with its price,
// the currency bar), and after a paid spin with the won part drawn in 3D alone in its view.
// Written as screenshots/prize-machine.png and prize-machine-part.png for a look.
#include <gtest/gtest.h>

#include "content/DataRecords.h"
#include "engine/ui/Button.h"
#include "screens/UIPrizeMachine.h"
#include "ShotFixture.h"

namespace {

using namespace shots;

class PrizeMachineShot : public ShotTest {
 protected:
  void SetUp() override {
    ShotTest::SetUp();
    if (IsSkipped()) return;
    StartOnTheMap(dir.path());
    if (HasFatalFailure()) return;
    GameState& gs = *game->gameState;
    gs.tutorialSpinFinished = true;
    gs.coinsCount = 480;
    gs.spinCount = 0;
    ui()->ChangeState(gameState::PrizeMachine);
    zdtest::RunFrames(*game, 90);  // the machine has dropped in
    screen = ui()->UIPrizeMachine.get();
    machine = screen->GetComponent<UIPrizeMachine>();
    ASSERT_NE(machine, nullptr);
  }
  Image Without(engine::GameObject* o) {
    o->SetActive(false);
    Image img = Render();
    o->SetActive(true);
    return img;
  }
  zdtest::TempDir dir{"prize-machine-shot"};
  engine::GameObject* screen = nullptr;
  UIPrizeMachine* machine = nullptr;
};

TEST_F(PrizeMachineShot, ReadyToSpinShowsTheReelAndThePrice) {
  const Image img = Capture("prize-machine");
  EXPECT_EQ(machine->spinCostText->text, "25");
  ExpectImagesDrawn(machine->buttonSpin.get(), img, Without(machine->buttonSpin.get()));
  ExpectTextsLegible(screen, img);
  const PixelRect reel = ScreenRectOf(machine->spinImage->gameObject());
  EXPECT_GT(ChangedShare(img, Without(machine->spinImage->gameObject()), reel), 0.5) << "the reel is drawn";
  EXPECT_TRUE(ui()->UICurrency->activeInHierarchy());
}

TEST_F(PrizeMachineShot, APartPrizeIsDrawnAloneInItsView) {
  Data::Character* set1 = game->data->GetCharacter(game->gameState->skinSet1);
  ASSERT_NE(set1, nullptr);
  set1->headUnlocked = set1->bodyUnlocked = set1->legsUnlocked = false;
  machine->buttonSpin->GetComponent<engine::Button>()->Click();
  ASSERT_TRUE(RunUntil([this] { return machine->phase() == UIPrizeMachine::Phase::PrizeShown; }, 300));
  zdtest::RunFrames(*game, 40);
  const Image img = Capture("prize-machine-part");
  ASSERT_EQ(machine->prize, prizeType::BodyPart);
  engine::GameObject* model = machine->displayModel();
  ASSERT_NE(model, nullptr);
  const double share = ChangedShare(img, Without(model), ScreenRectOf(model->parent()));
  EXPECT_GT(share, 0.04) << "the part fills a fair part of its view";
  ExpectTextsLegible(screen, img);
  EXPECT_FALSE(machine->spinText->text.empty());
}

}  // namespace
