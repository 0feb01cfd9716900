// The shop, the starter-pack dialog and the purchase dialog on the real layouts: what shows when
// the shop opens, its tabs, prices and countdown, and that every buy goes to the purchases seam
// with its product, except a press that dragged the list.
#include <gtest/gtest.h>

#include "ScreensFixture.h"
#include "content/DataRecords.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/UICurrency.h"
#include "screens/UIPack.h"
#include "screens/UIPurchase.h"
#include "screens/UIScroll.h"
#include "screens/UIShop.h"

namespace {

// The assertion ends only this helper: gtest's fatal checks return from the function they stand
// in, so a missing button is reported and the calling test goes on.
void Press(const engine::Ref<engine::GameObject>& _o) {
  ASSERT_TRUE(_o);
  _o->GetComponent<engine::Button>()->Click();
}

// Runs each shop test on the full interface with the map settled. The purchases go to a double
// that records product ids, so a test reads its buys back through bought() and needs no store.
class ShopTest : public screenstest::ScreensFixture {
 protected:
  // The base SetUp comes first because ui is read right after it. A fatal failure in SetUp makes
  // gtest skip the test body, so the tests can use shop without checking it again.
  void SetUp() override {
    ScreensFixture::SetUp();
    shop = ui->shop();
    ASSERT_NE(shop, nullptr);
    SettleOnTheMap();
  }
  // Goes through the state change, as the game does, and gives the screen two frames before it
  // checks the state. Flags that decide what the shop shows must therefore be set before this
  // call, or be followed by UpdateGroups() or RefreshPrices().
  void OpenShop() {
    ui->ChangeState(gameState::Shop);
    Frames(2);
    ASSERT_EQ(GameState::currentGameState, gameState::Shop);
  }
  // Appends a record without looking for an earlier one with the same id. Tests that expect "N/A"
  // for the other products clear localisedPrices first.
  void Price(const char* _id, const char* _text) {
    data->localisedPrices.push_back(std::make_shared<Data::LocalizedPrice>(_id, _text, engine::StoreProduct{}));
  }
  // Reads the clock of the profile services, so packTime is set relative to the game's own time
  // and not to the machine's.
  DateTime Now() const { return DateTime::UtcNow(gs->profileServices().clock); }
  const std::vector<std::string>& bought() const { return doubles->purchases.bought; }
  UIShop* shop = nullptr;
};

TEST_F(ShopTest, OpensFromTheMapMarksItShownAndGoesBackToTheMap) {
  // Cleared first, so that the flag found set below can only come from opening the shop.
  gs->shopShown = false;
  OpenShop();
  EXPECT_TRUE(ui->UIShop->activeSelf());
  EXPECT_FALSE(ui->UIMainMenu->activeSelf());
  EXPECT_TRUE(ui->UICurrency->activeSelf());
  EXPECT_TRUE(gs->shopShown);
  Press(shop->buttonBack);
  Frames(1);
  EXPECT_EQ(GameState::currentGameState, gameState::MainMenu);
  EXPECT_FALSE(ui->UIShop->activeSelf());
  EXPECT_TRUE(ui->UIMainMenu->activeSelf());
}

// Fills in two of the prices and expects the fallback text for every other product. The loop pairs
// priceText[i] with kIapIds[i], so the labels have to keep the order of that table; the size check
// before it guards the indexing.
TEST_F(ShopTest, PriceLabelsShowTheStoresTextOrNA) {
  data->localisedPrices.clear();
  Price("jumbrel.iap.coins01", "0,99 €");
  Price("jumbrel.iap.noads", "2,99 €");
  OpenShop();
  ASSERT_EQ(shop->priceText.size(), shoprules::kIapIds.size());
  for (size_t i = 0; i < shoprules::kIapIds.size(); ++i) {
    const std::string id = shoprules::kIapIds[i];
    const std::string expected = id == "jumbrel.iap.coins01" ? "0,99 €" : id == "jumbrel.iap.noads" ? "2,99 €" : "N/A";
    EXPECT_EQ(shop->priceText[i]->Displayed(), expected) << id;
  }
  // Prices that arrive while the shop is open show at the refresh.
  Price("jumbrel.iap.energy04", "1,49 €");
  shop->RefreshPrices();
  // Label 5 is the one that belongs to jumbrel.iap.energy04, whose price was added just above
  // while the shop was already open.
  EXPECT_EQ(shop->priceText[5]->Displayed(), "1,49 €");
}

TEST_F(ShopTest, TabsSwitchGroupsWhileEnergyIsInUse) {
  // The energy tab needs both settings: energy in use and not unlimited.
  gs->useEnergy = true;
  gs->unlimitedEnergy = false;
  OpenShop();
  EXPECT_TRUE(shop->buttonEnergy->activeSelf());
  EXPECT_TRUE(shop->buttonCoins->GetComponent<engine::Button>()->interactable);
  EXPECT_EQ(shop->buttonCoins->GetComponent<engine::RectTransform>()->anchoredPosition(), UIShop::kCoinsTabPosition);
  EXPECT_TRUE(shop->coinsGroup->activeSelf());
  EXPECT_FALSE(shop->energyGroup->activeSelf());
  Press(shop->buttonEnergy);
  EXPECT_FALSE(shop->coinsGroup->activeSelf());
  EXPECT_TRUE(shop->energyGroup->activeSelf());
  Press(shop->buttonCoins);
  EXPECT_TRUE(shop->coinsGroup->activeSelf());
  EXPECT_FALSE(shop->energyGroup->activeSelf());
}

TEST_F(ShopTest, WithoutEnergyTheCoinsTabTakesTheEnergyTabsPlaceAndCannotBePressed) {
  // Read before the shop opens, so the expected place does not depend on anything the opening
  // moves.
  const engine::Vec2 energyPlace = shop->buttonEnergy->GetComponent<engine::RectTransform>()->anchoredPosition();
  gs->useEnergy = false;
  // The stored tab is deliberately not the coins one. Opening without energy has to show the coins
  // group all the same, since the player would have no tab to press to get back to it.
  shop->activeGroup = 1;
  OpenShop();
  EXPECT_FALSE(shop->buttonEnergy->activeSelf());
  EXPECT_FALSE(shop->buttonCoins->GetComponent<engine::Button>()->interactable);
  EXPECT_EQ(shop->buttonCoins->GetComponent<engine::RectTransform>()->anchoredPosition(), energyPlace);
  EXPECT_TRUE(shop->coinsGroup->activeSelf());
  EXPECT_FALSE(shop->energyGroup->activeSelf());
}

TEST_F(ShopTest, PacksShowWhileTheyCanStillBeBought) {
  gs->packPurchased = false;
  // 93784.5 s is 26 whole hours, 3 minutes and 4.5 s. The day is folded into the hours, so HOURS
  // reads 26 and not 2, and the extra half second keeps the seconds at 04 while the shop opens.
  gs->packTime = Now().AddSeconds(93784.5);  // 1 day 2 h 3 min 4 s
  gs->iapsCount = 0;
  OpenShop();
  EXPECT_TRUE(shop->starterPackRow->activeSelf());
  EXPECT_TRUE(shop->noadsPack->activeSelf());
  ASSERT_TRUE(shop->packTimerText->gameObject()->activeSelf());
  EXPECT_EQ(*shop->packTimerText->Parameter("HOURS"), "26");
  EXPECT_EQ(*shop->packTimerText->Parameter("MINUTES"), "03");
  EXPECT_EQ(*shop->packTimerText->Parameter("SECONDS"), "04");
  EXPECT_EQ(shop->packTimerText->Displayed(), "26:03:04");

  // Bought: the row and its countdown go, and so does the no-ads pack of a first purchase; the
  // entries below the row move up into its place.
  gs->packPurchased = true;
  gs->iapsCount = 1;
  // The shop is already open when the flags change, so the groups are worked out again by hand;
  // the frame after it lets the countdown react.
  shop->UpdateGroups();
  Frames(1);
  EXPECT_FALSE(shop->starterPackRow->activeSelf());
  EXPECT_FALSE(shop->packTimerText->gameObject()->activeSelf());
  EXPECT_FALSE(shop->noadsPack->activeSelf());
  EXPECT_FLOAT_EQ(shop->packGrid->GetComponent<engine::RectTransform>()->anchoredPosition().y, 0.0f);
}

TEST_F(ShopTest, ACharactersPackGoesOnceItsBodyIsOwned) {
  Data::Character* dino = data->GetCharacter(shoprules::kDinoId);
  ASSERT_NE(dino, nullptr);
  dino->bodyUnlocked = false;
  // The second character stays locked throughout, so its pack is on show both before and after and
  // can be seen to move up.
  data->GetCharacter(shoprules::kBobId)->bodyUnlocked = false;
  OpenShop();
  EXPECT_TRUE(shop->dinoPack->activeSelf());
  const engine::Vec2 dinoPlace = shop->dinoPack->GetComponent<engine::RectTransform>()->anchoredPosition();
  dino->bodyUnlocked = true;
  // Leaving for the map and coming back makes the shop decide again which packs to show. Only
  // bodyUnlocked was changed, so owning the body alone is enough to remove the pack.
  ui->ChangeState(gameState::MainMenu);
  OpenShop();
  EXPECT_FALSE(shop->dinoPack->activeSelf());
  // The entries after it close up: the other character's pack takes its place.
  ASSERT_TRUE(shop->bobPack->activeSelf());
  EXPECT_EQ(shop->bobPack->GetComponent<engine::RectTransform>()->anchoredPosition(), dinoPlace);
}

TEST_F(ShopTest, EachBuyButtonBuysItsProductUnlessThePressDraggedTheList) {
  gs->useEnergy = true;
  OpenShop();
  for (size_t i = 0; i < shoprules::kIapIds.size(); ++i) {
    shop->uiScroll->dragAmount = 0.0f;
    // Raises the button's event directly, so products of both tabs are covered whichever group is
    // showing. The drag amount is reset before each one because the buy handler looks at it.
    shop->buyButtons[i]->GetComponent<engine::Button>()->onClick.Invoke();
  }
  // Compares the whole list, which also catches a product bought twice or a button wired to its
  // neighbour's product.
  EXPECT_EQ(bought(), std::vector<std::string>(shoprules::kIapIds.begin(), shoprules::kIapIds.end()));
  doubles->purchases.bought.clear();
  // A drag amount of 0 counts as a tap and 11 as a drag; the test does not fix where the limit
  // lies between them. The record is emptied first, so anything in it afterwards would come from
  // this press.
  shop->uiScroll->dragAmount = 11.0f;
  shop->buyButtons[0]->GetComponent<engine::Button>()->onClick.Invoke();
  EXPECT_TRUE(bought().empty());
}

TEST_F(ShopTest, TheScrolledContentFollowsTheOffsetWithinItsRange) {
  // Everything that can disappear from the list is made to: the starter pack, the first-purchase
  // pack and both character packs. This gives the shortest list.
  gs->packPurchased = true;
  gs->iapsCount = 1;
  for (int id : {shoprules::kDinoId, shoprules::kBobId}) data->GetCharacter(id)->bodyUnlocked = true;
  OpenShop();
  // Three entries and no pack row: the list fits and does not scroll.
  EXPECT_FLOAT_EQ(shop->uiScroll->Min(), UIShop::kScrollStart);
  EXPECT_FLOAT_EQ(shop->uiScroll->Max(), 600.0f);
  for (int id : {shoprules::kDinoId, shoprules::kBobId}) data->GetCharacter(id)->bodyUnlocked = false;
  shop->UpdateGroups();
  // The two character packs are back, and the longer list raises the upper end of the range from
  // 600 to 960.
  EXPECT_FLOAT_EQ(shop->uiScroll->Max(), 960.0f);
  // 900 lies under the new maximum of 960, so it is not cut back, and the content moves by the
  // offset less kScrollStart.
  shop->uiScroll->offset = 900.0f;
  shop->UpdateItems();
  EXPECT_FLOAT_EQ(shop->layoutObject->GetComponent<engine::RectTransform>()->anchoredPosition().y,
                  900.0f - UIShop::kScrollStart);
}

TEST_F(ShopTest, TheCurrencyBarOpensTheShopOnATab) {
  gs->useEnergy = true;
  gs->unlimitedEnergy = false;
  auto* bar = ui->UICurrency->GetComponent<UICurrency>();
  ASSERT_NE(bar, nullptr);
  bar->ButtonEnergy();
  Frames(1);
  EXPECT_EQ(GameState::currentGameState, gameState::Shop);
  EXPECT_TRUE(shop->energyGroup->activeSelf());
  // This time the shop is already open, so the button only has to switch the tab; no frame is run
  // before the checks.
  bar->ButtonCoins();
  EXPECT_EQ(GameState::currentGameState, gameState::Shop);
  EXPECT_TRUE(shop->coinsGroup->activeSelf());
}

TEST_F(ShopTest, TheStarterPackDialogShowsItsPriceAndCountdownAndBuysThePack) {
  data->localisedPrices.clear();
  // 3600 + 120 + 5.5 s; the half second keeps the label at 01:02:05 through the frame below.
  gs->packTime = Now().AddSeconds(3725.5);  // 1 h 2 min 5 s
  ui->ShowStarterPackDialogue();
  Frames(1);
  auto* pack = ui->UIStarterPack->GetComponent<UIPack>();
  ASSERT_NE(pack, nullptr);
  EXPECT_EQ(pack->starterPackPriceText->Displayed(), "N/A");
  EXPECT_EQ(pack->packTimerText->Displayed(), "01:02:05");
  Price(shoprules::kStarterPackId, "4,99 €");
  // The dialog is closed and shown again to pick up the new price. The label is checked without a
  // frame in between, so showing the dialog has to set it.
  ui->CloseDialog(ui->UIStarterPack.get());
  ui->ShowStarterPackDialogue();
  EXPECT_EQ(pack->starterPackPriceText->Displayed(), "4,99 €");
  Press(pack->buttonBuy);
  ui->ShowNoAdsDialogue();
  // The button is looked up by its object name, and the result is wrapped in a Ref because Press()
  // takes one.
  Press(engine::Ref<engine::GameObject>(ui->UINoAds->FindInDescendants("ButtonBuy")));
  EXPECT_EQ(bought(), (std::vector<std::string>{"jumbrel.iap.starterpack", "jumbrel.iap.noads"}));
  // Over: the countdown goes.
  gs->packTime = Now().AddSeconds(-1);
  Frames(1);
  EXPECT_FALSE(pack->packTimerText->gameObject()->activeSelf());
}

// The header is given as a term and shown translated ("connecting" becomes "Connecting"), while
// the info text appears as passed. The second call comes while the dialog is still open and has to
// replace both the header and the state of the OK button.
TEST_F(ShopTest, ThePurchaseDialogShowsItsTermsAndTheOKButtonOnlyWhenAsked) {
  ui->ShowPurchaseDialogue("connecting", "Please wait", false);
  auto* dialog = ui->UIPurchase->GetComponent<UIPurchase>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(ui->UIPurchase->activeSelf());
  EXPECT_EQ(dialog->headerText->Displayed(), "Connecting");
  EXPECT_EQ(dialog->infoText->Displayed(), "Please wait");
  EXPECT_FALSE(dialog->okButton->activeSelf());
  ui->ShowPurchaseDialogue("purchase_failed", "Purchase was cancelled.", true);
  EXPECT_EQ(dialog->headerText->Displayed(), "Purchase failed");
  EXPECT_TRUE(dialog->okButton->activeSelf());
  Press(dialog->okButton);
  EXPECT_FALSE(ui->UIPurchase->activeSelf());
}

}  // namespace
