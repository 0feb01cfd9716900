// The shop on both tabs and the starter-pack dialog of a returning player, drawn at 540 x 960 as
// the game draws them: every image drawn where it lies, every text legible, the prices the store
// gave and "N/A" where it gave none, and the shop's entries clear of its header. Written as
// screenshots/shop-coins.png, shop-energy.png and starter-pack.png for a look.
#include <gtest/gtest.h>

#include <memory>

#include "ShotFixture.h"
#include "content/DataRecords.h"
#include "engine/ui/Button.h"
#include "screens/UIPack.h"
#include "screens/UIShop.h"

namespace {

using namespace shots;

class ShopShot : public ShotTest {
 protected:
  void SetUp() override {
    ShotTest::SetUp();
    if (IsSkipped()) return;
    StartOnTheMap(dir.path());
    GameState& gs = *game->gameState;
    gs.useEnergy = true;
    gs.unlimitedEnergy = false;
    gs.packPurchased = false;
    gs.packTime = DateTime::UtcNow(gs.profileServices().clock).AddSeconds(5 * 3600 + 7 * 60 + 30);
    game->data->localisedPrices.clear();
    for (const char* id :
         {"jumbrel.iap.coins01", "jumbrel.iap.coins02", "jumbrel.iap.energy03", "jumbrel.iap.starterpack"})
      game->data->localisedPrices.push_back(
          std::make_shared<Data::LocalizedPrice>(id, "1,99 €", engine::StoreProduct{}));
  }
  // The frame with `screen` and without it: the screen's images drawn, its texts legible.
  void ExpectDrawn(engine::GameObject* screen, const std::string& name) {
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->activeInHierarchy()) << name;
    const Image with = Capture(name);
    screen->SetActive(false);
    const Image without = Render();
    screen->SetActive(true);
    ExpectImagesDrawn(screen, with, without);
    ExpectTextsLegible(screen, with);
  }
  zdtest::TempDir dir{"shop-shot"};
};

TEST_F(ShopShot, BothTabsDrawTheirEntriesWithPricesBelowTheHeader) {
  ui()->ChangeState(gameState::Shop);
  zdtest::RunFrames(*game, 40);
  UIShop* shop = ui()->shop();
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(shop->priceText[0]->Displayed(), "1,99 €");
  EXPECT_EQ(shop->priceText[3]->Displayed(), "N/A");
  EXPECT_EQ(shop->packTimerText->Displayed().substr(0, 3), "05:");
  ExpectDrawn(ui()->UIShop.get(), "shop-coins");
  // The list starts below the header and its tabs.
  const PixelRect header = ScreenRectOf(shop->buttonCoins.get());
  EXPECT_GE(ScreenRectOf(shop->starterPackRow.get()).y0, header.y1);

  shop->buttonEnergy->GetComponent<engine::Button>()->Click();
  zdtest::RunFrames(*game, 10);
  ASSERT_TRUE(shop->energyGroup->activeInHierarchy());
  ExpectDrawn(ui()->UIShop.get(), "shop-energy");
  EXPECT_GE(ScreenRectOf(shop->priceText[4]->gameObject()).y0, header.y1);
}

TEST_F(ShopShot, TheStarterPackDialogShowsItsPriceAndCountdown) {
  ui()->ShowStarterPackDialogue();
  zdtest::RunFrames(*game, 40);  // popped in
  auto* pack = ui()->UIStarterPack->GetComponent<UIPack>();
  ASSERT_NE(pack, nullptr);
  EXPECT_EQ(pack->starterPackPriceText->Displayed(), "1,99 €");
  EXPECT_EQ(pack->packTimerText->Displayed().substr(0, 3), "05:");
  ExpectDrawn(ui()->UIStarterPack.get(), "starter-pack");
}

}  // namespace
