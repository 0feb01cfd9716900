// The prize machine in the whole game, through its buttons: the first-spin tutorial (its coins,
// the flag set at its claim and the way back to the map), a paid spin by the schedule with its
// grant and price, the not-enough-coins dialog, the back key, and a spin that survives the game
// being killed right after its grant.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include "content/DataRecords.h"
#include "content/Economy.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "screens/UIPrizeMachine.h"
#include "KilledChild.h"
#include "ScreensFixture.h"

namespace {

using Phase = UIPrizeMachine::Phase;

// Refuses a button that is hidden itself or through a parent, so a test cannot press what a player
// could not reach. The ASSERT leaves only this helper; the calling test goes on.
void Click(const engine::Ref<engine::GameObject>& _button) {
  ASSERT_TRUE(_button && _button->activeInHierarchy()) << "the button is not offered";
  _button->GetComponent<engine::Button>()->Click();
}

UIPrizeMachine* Machine(GameUI& _ui) { return _ui.UIPrizeMachine->GetComponent<UIPrizeMachine>(); }

// Spins through the spin button and runs until the prize shows (the reel turns 1.5 s).
void SpinAndWait(MainScene& _game, UIPrizeMachine& _m) {
  // Waits for the phase rather than a fixed number of frames; the limit of 300 turns a reel that
  // does not stop into a failure instead of a hang.
  Click(_m.buttonSpin);
  for (int i = 0; i < 300 && _m.phase() != Phase::PrizeShown; ++i) zdtest::RunFrames(_game, 1);
  ASSERT_EQ(_m.phase(), Phase::PrizeShown) << "the reel did not stop";
}

class PrizeMachineTest : public screenstest::ScreensFixture {
 protected:
  // Enters through the main menu, so the machine is opened by a real state change, and gives each
  // state two frames to settle. Its ASSERTs return only from Open, which is why tests ask
  // HasFatalFailure before they use machine.
  void Open() {
    ui->ChangeState(gameState::MainMenu);
    Frames(2);
    ui->ChangeState(gameState::PrizeMachine);
    Frames(2);
    machine = Machine(*ui);
    ASSERT_NE(machine, nullptr);
    ASSERT_TRUE(ui->UIPrizeMachine->activeInHierarchy());
  }
  UIPrizeMachine* machine = nullptr;
};

TEST_F(PrizeMachineTest, FirstSpinTutorialPaysForItsSpinAndEndsOnTheMap) {
  // Below the tutorial's 37, which is 1.5 x 25 = 37.5 with the fraction dropped. The balance is
  // raised to 37, not increased by it.
  gs->coinsCount = 10;
  gs->tutorialSpinFinished = false;
  Open();
  if (HasFatalFailure()) return;
  EXPECT_EQ(gs->coinsCount, 37) << "1.5 times the first spin's 25";
  EXPECT_TRUE(machine->tutorialPanel->activeSelf());
  EXPECT_TRUE(machine->handTutorial->activeSelf());
  EXPECT_FALSE(machine->buttonBack->activeSelf()) << "the tutorial's way out is its spin";
  EXPECT_EQ(machine->spinCostText->text, "25");
  SpinAndWait(*game, *machine);
  // 37 - 25 leaves 12. A coins prize is already in the balance while it is being shown, so the
  // grant does not wait for the claim.
  EXPECT_EQ(gs->coinsCount, machine->prize == prizeType::Coins ? 12 + machine->prizeValue : 12);
  EXPECT_EQ(gs->spinCount, 1);
  EXPECT_FALSE(gs->tutorialSpinFinished) << "set by the claim, not the spin";
  EXPECT_FALSE(ui->UICurrency->activeSelf()) << "the bar is away while the prize shows";
  Click(machine->buttonClaimAll);
  Frames(2);
  EXPECT_TRUE(gs->tutorialSpinFinished);
  EXPECT_EQ(GameState::currentGameState, gameState::MainMenu);
  EXPECT_TRUE(ui->UIMainMenu->activeInHierarchy());
}

TEST_F(PrizeMachineTest, ARichPlayersTutorialKeepsItsCoins) {
  // Already above 37, so there is nothing to top up and the balance must not be lowered to it
  // either.
  gs->coinsCount = 100;
  gs->tutorialSpinFinished = false;
  Open();
  EXPECT_EQ(gs->coinsCount, 100);
}

TEST_F(PrizeMachineTest, FirstPaidSpinGivesAPartOfTheFirstSkinSetAndStaysForTheNext) {
  gs->tutorialSpinFinished = true;
  // Spin count 0 selects the first entry of the schedule: a price of 25 and a part of skinSet1.
  gs->spinCount = 0;
  gs->coinsCount = 60;
  Data::Character* set1 = data->GetCharacter(gs->skinSet1);
  ASSERT_NE(set1, nullptr);
  // All three parts start locked, so the loop below can prove that exactly one was opened.
  set1->headUnlocked = set1->bodyUnlocked = set1->legsUnlocked = false;
  Open();
  if (HasFatalFailure()) return;
  EXPECT_TRUE(machine->buttonBack->activeSelf());
  SpinAndWait(*game, *machine);
  ASSERT_EQ(machine->prize, prizeType::BodyPart);
  EXPECT_EQ(machine->prizeIndex, data->GetCharacterIndex(gs->skinSet1));
  // Head, body, legs: the order has to match the numbering of bodyPartType, which is compared with
  // the index k.
  const bool unlocked[] = {set1->headUnlocked, set1->bodyUnlocked, set1->legsUnlocked};
  const bool just[] = {set1->headJustUnlocked, set1->bodyJustUnlocked, set1->legsJustUnlocked};
  ASSERT_GE(machine->bodyPartType, 0);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(unlocked[k], k == machine->bodyPartType) << "part " << k;
    EXPECT_EQ(just[k], k == machine->bodyPartType) << "part " << k;
  }
  // 60 - 25 = 35, which is then short of the next price of 50.
  EXPECT_EQ(gs->coinsCount, 35);
  EXPECT_EQ(gs->spinCount, 1);
  EXPECT_TRUE(machine->prizeBodyPartCharacter->activeSelf());
  EXPECT_NE(machine->displayModel(), nullptr) << "the part is drawn in 3D";
  EXPECT_FALSE(machine->spinText->text.empty());
  Click(machine->buttonClaimAll);
  Frames(2);
  EXPECT_EQ(GameState::currentGameState, gameState::PrizeMachine) << "after the tutorial a claim stays";
  EXPECT_EQ(machine->phase(), Phase::Ready);
  EXPECT_EQ(machine->spinCostText->text, "50");
  EXPECT_EQ(machine->displayModel(), nullptr);
  // 35 coins are short of 50: the dialog offers more instead of a spin.
  Click(machine->buttonSpin);
  Frames(2);
  EXPECT_TRUE(GameUI::IsOpen(ui->UINotEnoughCoins));
  EXPECT_EQ(machine->phase(), Phase::Ready);
  EXPECT_EQ(gs->spinCount, 1);
  EXPECT_EQ(gs->coinsCount, 35);
}

TEST_F(PrizeMachineTest, APartThatCompletesItsCharacterOffersToWearIt) {
  gs->tutorialSpinFinished = true;
  gs->spinCount = 0;
  gs->coinsCount = 100;
  Data::Character* set1 = data->GetCharacter(gs->skinSet1);
  ASSERT_NE(set1, nullptr);
  // With only the legs locked, the first spin has one part left to give, and giving it completes
  // the character.
  set1->headUnlocked = set1->bodyUnlocked = true;
  set1->legsUnlocked = false;
  Open();
  if (HasFatalFailure()) return;
  SpinAndWait(*game, *machine);
  ASSERT_EQ(machine->bodyPartType, Data::kLegs) << "the one part left";
  EXPECT_TRUE(set1->legsUnlocked);
  EXPECT_TRUE(GameUI::IsOpen(machine->fullBodySetDialogue));
  // Declining to wear the set also finishes the claim: the machine is ready again without a click
  // on buttonClaimAll.
  Click(engine::Ref<engine::GameObject>(machine->fullBodySetDialogue->FindInDescendants("ButtonEquipLater")));
  Frames(2);
  EXPECT_FALSE(GameUI::IsOpen(machine->fullBodySetDialogue));
  EXPECT_EQ(machine->phase(), Phase::Ready);
  EXPECT_TRUE(ui->UICurrency->activeSelf()) << "the bar is back, as after a claim";
  EXPECT_EQ(GameState::currentGameState, gameState::PrizeMachine);
}

// A free spin won by advert waits in the profile: the deck's marker says a spin is ready, the
// machine's price reads free, and its spin button spins it without coins and without moving the
// schedule; the spin after it asks for coins again.
TEST_F(PrizeMachineTest, AWaitingFreeSpinSpinsForNothingThroughTheSpinButton) {
  // Past the tutorial, so no coins are topped up and the 10 stay below the price.
  gs->tutorialSpinFinished = true;
  gs->coinsCount = 10;
  // Not zero, so a schedule that was advanced or reset by the free spin would show.
  gs->spinCount = 3;
  gs->freeSpinsWaiting = 1;
  Open();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(ui->spinReadyImage);
  EXPECT_TRUE(ui->spinReadyImage->enabled()) << "10 coins pay for nothing, but a free spin waits";
  EXPECT_EQ(machine->spinCostText->text, UIPrizeMachine::kFreeSpinText);
  SpinAndWait(*game, *machine);
  if (HasFatalFailure()) return;
  EXPECT_EQ(gs->freeSpinsWaiting, 0);
  EXPECT_EQ(gs->spinCount, 3) << "a free spin does not advance the schedule";
  EXPECT_EQ(gs->coinsCount, machine->prize == prizeType::Coins ? 10 + machine->prizeValue : 10);
  // Read after the grant: a coins prize may have lifted the balance above the next price, so the
  // marker and the dialog are checked against what the player really holds.
  const int coins = gs->coinsCount;
  Click(machine->buttonClaimAll);
  Frames(2);
  EXPECT_EQ(machine->spinCostText->text, std::to_string(economy::SpinCost(3)));
  EXPECT_EQ(ui->spinReadyImage->enabled(), coins >= economy::SpinCost(3));
  if (coins < economy::SpinCost(3)) {
    Click(machine->buttonSpin);
    EXPECT_TRUE(GameUI::IsOpen(ui->UINotEnoughCoins)) << "the next spin is paid again";
    EXPECT_EQ(machine->phase(), Phase::Ready);
  }
}

TEST_F(PrizeMachineTest, BackKeyLeavesForTheMapButNotDuringASpin) {
  gs->tutorialSpinFinished = true;
  // Enough to pay, so the click starts the reel instead of opening the not-enough-coins dialog.
  gs->coinsCount = 500;
  Open();
  if (HasFatalFailure()) return;
  engine::Input keys;
  // The machine reads this Input instead of the game's, which lets the test press and release Back
  // by hand.
  machine->input = &keys;
  Click(machine->buttonSpin);
  // Five frames keep the test well inside the 1.5 s turn of the reel when Back is pressed.
  Frames(5);
  keys.BeginFrame();
  keys.OnKey(engine::Key::Back, true);
  Frames(1);
  EXPECT_EQ(GameState::currentGameState, gameState::PrizeMachine) << "a spin in progress is not left";
  keys.BeginFrame();
  // Released here so that the later press is a new one and not a key still held down.
  keys.OnKey(engine::Key::Back, false);
  for (int i = 0; i < 300 && machine->phase() != Phase::PrizeShown; ++i) Frames(1);
  Click(machine->buttonClaimAll);
  Frames(2);
  keys.BeginFrame();
  keys.OnKey(engine::Key::Back, true);
  Frames(2);
  EXPECT_EQ(GameState::currentGameState, gameState::MainMenu);
}

// The child: a game on `dir` makes its tutorial spin through the buttons, reports the balances it
// then holds and dies before the claim.
[[noreturn]] void SpinAndDie(const std::string& dir, int reportFd) {
  // Builds its own game on dir, because the parent later opens the same folder and compares.
  auto game = zdtest::MakeGame(dir);
  zdtest::RunFrames(*game, 5);
  GameUI* ui = GameUI::Instance();
  // Failures here leave through _exit with a different code for each stage, because a gtest
  // failure recorded in a forked child would not reach the parent's results.
  if (!ui) _exit(3);
  // The tutorial raises 0 to 37 and its spin takes 25, leaving 12 plus a coins prize if there is
  // one.
  game->gameState->coinsCount = 0;
  ui->ChangeState(gameState::MainMenu);
  zdtest::RunFrames(*game, 2);
  ui->ChangeState(gameState::PrizeMachine);
  zdtest::RunFrames(*game, 2);
  UIPrizeMachine* m = Machine(*ui);
  if (!m || !m->buttonSpin->activeInHierarchy()) _exit(4);
  m->buttonSpin->GetComponent<engine::Button>()->Click();
  for (int i = 0; i < 300 && m->phase() != Phase::PrizeShown; ++i) zdtest::RunFrames(*game, 1);
  if (m->phase() != Phase::PrizeShown) _exit(5);
  // Same order and length as the parent's array: coins, energy, spin count, character id, part.
  // The id is sent because the parent looks the character up by id, and -1 means the prize was not
  // a body part.
  const int report[] = {game->gameState->coinsCount, game->gameState->energyCount, game->gameState->spinCount,
                        m->prize == prizeType::BodyPart ? game->data->characters[static_cast<size_t>(m->prizeIndex)]->id : -1,
                        m->bodyPartType};
  // A direct write has no buffer in this process that the kill could lose.
  if (write(reportFd, report, sizeof report) != static_cast<ssize_t>(sizeof report)) _exit(6);
  // SIGKILL cannot be caught, so no destructor or exit handler gets a chance to save. What the
  // parent finds on disk was written by the time the prize showed.
  raise(SIGKILL);
  _exit(7);
}

TEST(PrizeMachineDurability, ASpinSurvivesAKillRightAfterItsGrant) {
#if defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "fork under ThreadSanitizer";
#endif
  zdtest::TempDir dir("prize-kill");
  // Five ints, to match what the child writes.
  int report[5] = {};
  ASSERT_TRUE(screenstest::RunUntilKilled([&](int _fd) { SpinAndDie(dir.path(), _fd); }, report));

  // A second game on the same folder: beyond the reported numbers, the saved files are all it
  // shares with the child.
  auto game = zdtest::MakeGame(dir.path());
  zdtest::RunFrames(*game, 2);
  EXPECT_EQ(game->gameState->coinsCount, report[0]) << "the price and a coins prize are kept";
  EXPECT_EQ(game->gameState->energyCount, report[1]);
  EXPECT_EQ(game->gameState->spinCount, report[2]);
  // Without this, a spin that was not counted would pass, with both sides agreeing on 0.
  EXPECT_EQ(report[2], 1);
  // A coins or energy prize is covered by the balances above; a part has to be looked up in the
  // reloaded character.
  if (report[3] >= 0) {
    const Data::Character* c = game->data->GetCharacter(report[3]);
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->PartUnlocked(report[4])) << "the part given is kept";
  }
}

}  // namespace
