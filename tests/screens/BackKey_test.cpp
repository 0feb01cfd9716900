// Every screen and dialog has a way back: the back key (Escape) closes the top-most dialog and
// leaves the menu screens, a state whose screen is not built is never entered, and every button
// a screen or dialog shows does something when pressed.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>

#include "ScreensFixture.h"
#include "content/DataRecords.h"
#include "engine/ui/Button.h"
#include "screens/ScreenRules.h"
#include "screens/ScreenState.h"
#include "screens/UIMainMenu.h"
#include "screens/UIShop.h"

namespace {

// Gives the interface a key input of its own, so a test can press the back key without a window.
// Each test starts from the map, with the other interfaces in the scene cut off from input;
// otherwise one press could be answered twice.
class BackKeyTest : public screenstest::ScreensFixture {
 protected:
  void SetUp() override {
    ScreensFixture::SetUp();
    // Only the interface under test reads the keys.
    for (engine::GameObject* r : scene().Roots())
      if (auto* other = r->GetComponent<GameUI>(); other && other != ui) other->input = nullptr;
    ui->input = &input;
    SettleOnTheMap();
  }
  // One frame with the back key pressed.
  void PressBack() {
    // The key goes down and up before the single frame runs, so the interface must react to the
    // press itself and not to a key still held. The second BeginFrame starts a new input frame, so
    // frames that a test runs later do not meet the same press again.
    input.BeginFrame();
    input.OnKey(engine::Key::Back, true);
    input.OnKey(engine::Key::Back, false);
    Frames(1);
    input.BeginFrame();
  }
  engine::Input input;
};

TEST_F(BackKeyTest, EveryDialogClosesAndTheOneOnTopFirst) {
  struct Case {
    const char* name;
    // A pointer to member, since the table is written without an interface at hand; ui->*c.dialog
    // resolves it to the live object when the case runs.
    GameUI::ObjRef GameUI::*dialog;
    std::function<void(GameUI&)> open;
  };
  // UIPurchase stands here twice, with the last argument false and then true, because the key must
  // close the dialog in both forms. Every case has to leave the map showing with its dialog
  // closed, as the next one opens on top of whatever remains.
  const Case cases[] = {
      {"info", &GameUI::UIInfo, [](GameUI& u) { u.ShowLevelLockedDialogue(); }},
      {"not enough energy", &GameUI::UINotEnoughEnergy,
       [](GameUI& u) { GameUI::ShowDialog(u.UINotEnoughEnergy.get()); }},
      {"free refill", &GameUI::UINotEnoughEnergyRefill,
       [](GameUI& u) { GameUI::ShowDialog(u.UINotEnoughEnergyRefill.get()); }},
      {"not enough coins", &GameUI::UINotEnoughCoins, [](GameUI& u) { u.ShowNotEnoughCoinsDialogue(); }},
      {"pirate world", &GameUI::UINotEnoughBones, [](GameUI& u) { u.ShowPirateWorldDialogue(); }},
      {"daily gift", &GameUI::UIDailyFreeGift, [](GameUI& u) { u.ShowDailyFreeGiftDialogue(); }},
      {"starter pack", &GameUI::UIStarterPack, [](GameUI& u) { u.ShowStarterPackDialogue(); }},
      {"no ads", &GameUI::UINoAds, [](GameUI& u) { u.ShowNoAdsDialogue(); }},
      {"rate us", &GameUI::UIRateUs, [](GameUI& u) { u.ShowRateUsDialogue(); }},
      {"star road", &GameUI::UIStarRoad, [](GameUI& u) { u.ShowStarRoadDialogue(); }},
      {"delete account", &GameUI::UIDeleteAccount, [](GameUI& u) { u.ShowDeleteAccountDialogue(); }},
      {"purchase, connecting", &GameUI::UIPurchase,
       [](GameUI& u) { u.ShowPurchaseDialogue("connecting", "Please wait", false); }},
      {"purchase, failed", &GameUI::UIPurchase,
       [](GameUI& u) { u.ShowPurchaseDialogue("purchase_failed", "Purchase was cancelled.", true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::GameObject* dialog = (ui->*c.dialog).get();
    ASSERT_NE(dialog, nullptr);
    c.open(*ui);
    Frames(1);
    // Without this check a dialog that never opened would pass the test below, being inactive
    // already.
    ASSERT_TRUE(dialog->activeSelf());
    PressBack();
    EXPECT_FALSE(dialog->activeSelf());
    EXPECT_EQ(GameState::currentGameState, gameState::MainMenu);
    EXPECT_TRUE(ui->UIMainMenu->activeSelf());
  }
  // The level pop-up answers the key itself (LevelPopup_test): the interface leaves it alone,
  // so one press never closes it twice over.
  GameUI::ShowDialog(ui->UILevelPopup.get());
  // Back() is called directly instead of through PressBack(): a real key press would also reach
  // the pop-up's own handler, and the pop-up would close whichever of the two had answered.
  ui->Back();
  EXPECT_TRUE(ui->UILevelPopup->activeSelf());
  ui->CloseLevelPopup();
  // A purchase over the no-ads dialog: the first press closes the purchase, the second the offer.
  ui->ShowNoAdsDialogue();
  // Opening order decides what is on top. The no-ads dialog is shown first and must survive the
  // first press, so one press may close one dialog and no more.
  ui->ShowPurchaseDialogue("connecting", "Please wait", false);
  PressBack();
  EXPECT_FALSE(ui->UIPurchase->activeSelf());
  EXPECT_TRUE(ui->UINoAds->activeSelf());
  PressBack();
  EXPECT_FALSE(ui->UINoAds->activeSelf());
}

TEST_F(BackKeyTest, TheShopGoesBackToTheMapAndADialogOverItClosesFirst) {
  ui->ChangeState(gameState::Shop);
  Frames(1);
  ui->ShowPurchaseDialogue("connecting", "Please wait", false);
  // With a dialog over the shop the press is used up by the dialog, so the state must still be
  // Shop afterwards. Only the second press reaches the screen and changes the state.
  PressBack();
  EXPECT_FALSE(ui->UIPurchase->activeSelf());
  EXPECT_EQ(GameState::currentGameState, gameState::Shop);
  PressBack();
  EXPECT_EQ(GameState::currentGameState, gameState::MainMenu);
  EXPECT_FALSE(ui->UIShop->activeSelf());
  EXPECT_TRUE(ui->UIMainMenu->activeSelf());
  // On the map, the root, the key changes nothing.
  PressBack();
  EXPECT_EQ(GameState::currentGameState, gameState::MainMenu);
  EXPECT_TRUE(ui->UIMainMenu->activeSelf());
}

TEST_F(BackKeyTest, TheGameOverScreenGoesHomeOnceItsHomeButtonShows) {
  ui->ChangeState(gameState::GameOver);
  Frames(1);
  ASSERT_EQ(GameState::currentGameState, gameState::GameOver);
  engine::GameObject* home = ui->UIGameOver->FindInDescendants("ButtonHome");
  ASSERT_NE(home, nullptr);
  // While the result is still counting up its buttons are hidden, and the key waits for them.
  home->SetActive(false);
  PressBack();
  EXPECT_EQ(GameState::currentGameState, gameState::GameOver);
  // Showing the button alone is not enough, since an object is visible only when each of its
  // parents is active too. The loop climbs from the button and switches on every object below the
  // screen's root.
  for (engine::GameObject* p = home; p && p != ui->UIGameOver.get(); p = p->parent()) p->SetActive(true);
  PressBack();
  EXPECT_EQ(GameState::currentGameState, gameState::MainMenu);
  EXPECT_TRUE(ui->UIMainMenu->activeSelf());
}

TEST_F(BackKeyTest, AMenuStateWithoutItsScreenIsNeverEntered) {
  for (gameState s : {gameState::Character, gameState::PrizeMachine, gameState::Settings}) {
    SCOPED_TRACE(std::string(ToString(s)));
    // Two levels of absence are told apart. A null pointer would mean the state has no place for a
    // screen at all, which fails the test; an empty reference behind a valid pointer means the
    // screen is not built, and that is the case wanted here.
    const GameUI::ObjRef* screen = ui->ScreenObjectOf(s);
    ASSERT_NE(screen, nullptr);
    if (*screen) continue;  // built: it has its own back button
    ui->ChangeState(s);
    Frames(1);
    EXPECT_EQ(GameState::currentGameState, gameState::MainMenu);
    EXPECT_TRUE(ui->UIMainMenu->activeSelf());
  }
  // The map's shop button shows only with a shop to open.
  gs->interstitialShown = true;
  // Entering the map again and running frames lets the menu settle its buttons before the shop
  // button is read. The click then proves that the button leads to a state that can be entered.
  ui->ChangeState(gameState::MainMenu);
  Frames(2);
  EXPECT_TRUE(ui->mainMenu()->shopButton->activeSelf());
  ui->mainMenu()->shopButton->GetComponent<engine::Button>()->Click();
  EXPECT_EQ(GameState::currentGameState, gameState::Shop);
}

// Pins the table behind the back key. A row with a parent names the state to return to. GameOver
// is the one row with buttons but no parent: its way back depends on a button being shown. Game
// and MainMenu have neither, so the rule offers no way back from them.
TEST(BackRules, MenuScreensLeadBackToTheirParent) {
  struct {
    gameState state;
    gameState parent;
    bool hasButtons;
  } cases[] = {
      {gameState::Shop, gameState::MainMenu, true},
      {gameState::Character, gameState::MainMenu, true},
      {gameState::PrizeMachine, gameState::MainMenu, true},
      {gameState::Settings, gameState::MainMenu, true},
      {gameState::Language, gameState::Settings, true},
      {gameState::MoreInfo, gameState::Settings, true},
      {gameState::Game, gameState::None, false},
      {gameState::GameOver, gameState::None, true},
      {gameState::MainMenu, gameState::None, false},
  };
  for (const auto& c : cases) {
    const BackRule r = BackOf(c.state);
    EXPECT_EQ(r.parent, c.parent) << ToString(c.state);
    EXPECT_EQ(!r.buttons.empty(), c.hasButtons) << ToString(c.state);
    // Each parent is reachable from its child in the screen machine.
    if (c.parent != gameState::None) {
      EXPECT_FALSE(TransitionCalls(c.state, c.parent).empty()) << ToString(c.state);
    }
  }
}

// What a press can change: the state, which objects of the interface show, what was asked of
// the seams and the balances.
std::string Fingerprint(GameUI& _ui, const screenstest::ScreenDoubles& _d, const PlayerProfile& _p) {
  // Builds a string that is only good for comparing two moments of the same interface. The tree is
  // walked parent first, one digit per object and a letter after it for a button: a shown object
  // with an enabled button and one hidden child gives "1i0". The counters and balances follow the
  // tree.
  std::ostringstream out;
  std::function<void(engine::GameObject*)> walk = [&](engine::GameObject* o) {
    // The object's own flag is used and hidden branches are walked too, so a change beneath a
    // hidden parent still alters the string.
    out << (o->activeSelf() ? '1' : '0');
    if (auto* b = o->GetComponent<engine::Button>()) out << (b->interactable ? 'i' : 'n');
    for (auto* c : o->children()) walk(c);
  };
  walk(_ui.gameObject());
  out << '|' << static_cast<int>(screenstate::current) << '|' << _d.purchases.bought.size() << '|'
      << _d.adverts.entryPoint << _d.adverts.shown.size() << '|' << _d.rateUs.shown << '|'
      << _d.economy.starterPackOffers << '|' << _p.coinsCount << ',' << _p.energyCount << ',' << _p.wasFreeRefill;
  return out.str();
}

TEST_F(BackKeyTest, EveryButtonShownOnAScreenOrDialogDoesSomething) {
  // The energy count and the free-refill flag are part of the fingerprint, so the profile starts
  // with limited energy and the refill not yet taken, which leaves a press something to change.
  gs->useEnergy = true;
  gs->unlimitedEnergy = false;
  gs->energyCount = 3;
  gs->wasFreeRefill = false;
  struct Case {
    const char* name;
    std::function<void(GameUI&)> open;
    engine::GameObject* (*root)(GameUI&);
    std::vector<std::string> skip;  ///< the tab already chosen
  };
  const Case cases[] = {
      {"shop, coins tab", [](GameUI& u) { u.OpenShop(0); }, [](GameUI& u) { return u.UIShop.get(); }, {"ButtonCoins"}},
      {"shop, energy tab",
       [](GameUI& u) { u.OpenShop(1); },
       [](GameUI& u) { return u.UIShop.get(); },
       {"ButtonEnergy"}},
      {"currency bar",
       [](GameUI& u) { u.ChangeState(gameState::MainMenu); },
       [](GameUI& u) { return u.UICurrency.get(); },
       {}},
      {"starter pack",
       [](GameUI& u) { u.ShowStarterPackDialogue(); },
       [](GameUI& u) { return u.UIStarterPack.get(); },
       {}},
      {"no ads", [](GameUI& u) { u.ShowNoAdsDialogue(); }, [](GameUI& u) { return u.UINoAds.get(); }, {}},
      {"purchase",
       [](GameUI& u) { u.ShowPurchaseDialogue("purchase_failed", "Purchase was cancelled.", true); },
       [](GameUI& u) { return u.UIPurchase.get(); },
       {}},
      {"not enough energy",
       [](GameUI& u) { GameUI::ShowDialog(u.UINotEnoughEnergy.get()); },
       [](GameUI& u) { return u.UINotEnoughEnergy.get(); },
       {}},
      {"free refill",
       [](GameUI& u) { GameUI::ShowDialog(u.UINotEnoughEnergyRefill.get()); },
       [](GameUI& u) { return u.UINotEnoughEnergyRefill.get(); },
       {}},
      {"not enough coins",
       [](GameUI& u) { u.ShowNotEnoughCoinsDialogue(); },
       [](GameUI& u) { return u.UINotEnoughCoins.get(); },
       {}},
      {"info", [](GameUI& u) { u.ShowLevelLockedDialogue(); }, [](GameUI& u) { return u.UIInfo.get(); }, {}},
  };
  for (const Case& c : cases) {
    // The buttons shown when the screen opens, each pressed on a freshly opened screen.
    auto reopen = [&] {
      // Closes whatever the previous press opened and passes through the map, so each screen opens
      // from the same place. The refill flag is cleared again because an earlier press may have
      // used it up.
      ui->DisableAll();
      ui->ChangeState(gameState::MainMenu);
      Frames(1);
      gs->wasFreeRefill = false;
      c.open(*ui);
      Frames(1);
    };
    reopen();
    // The pointers are kept while the screen is closed and reopened many times, so a screen has to
    // hide and show its buttons, not destroy and rebuild them.
    std::vector<engine::GameObject*> buttons;
    std::function<void(engine::GameObject*)> collect = [&](engine::GameObject* o) {
      if (!o->activeInHierarchy()) return;
      auto* b = o->GetComponent<engine::Button>();
      // Buttons that are disabled at opening are left out, as are the names in skip: pressing the
      // tab that is already open changes nothing and would fail the check below.
      if (b && b->IsInteractable() && std::find(c.skip.begin(), c.skip.end(), o->name()) == c.skip.end())
        buttons.push_back(o);
      for (auto* ch : o->children()) collect(ch);
    };
    collect(c.root(*ui));
    // A wrong root or a screen that failed to open would give an empty list, and the loop below
    // would then pass without pressing anything.
    EXPECT_FALSE(buttons.empty()) << c.name;
    for (engine::GameObject* o : buttons) {
      reopen();
      const std::string path = o->Path();
      // Taken after the reopening, so a difference comes from this click and the one frame after
      // it. The frame gives effects that wait for the next update time to show.
      const std::string before = Fingerprint(*ui, *doubles, *gs);
      o->GetComponent<engine::Button>()->Click();
      Frames(1);
      EXPECT_NE(Fingerprint(*ui, *doubles, *gs), before) << c.name << ": " << path << " does nothing";
    }
  }
}

}  // namespace
