// The bot's purchases through the shop after its plays: it opens the shop from the map, drags
// the list to an entry below the first screen (a drag that buys nothing), taps its buy button,
// answers the purchase dialog's OK and leaves by the back button. A product the shop has no
// entry for is not bought, and a confirmation that is not the bot's is closed first. This game
// has no store (every buy is refused and says so), so what is checked is the way through the
// screens, not a grant.
#include <gtest/gtest.h>

#include "FirstTwoLevels.h"
#include "autoplay/AutoplayPurchases.h"
#include "engine/input/Input.h"
#include "engine/platform/Store.h"
#include "screens/GameUI.h"
#include "screens/UIScroll.h"
#include "screens/UIShop.h"
#include "support/GameFixture.h"

namespace {

struct ShopCase {
  const char* name;
  std::vector<std::string> products;
  nlohmann::json bought, notOffered;
  int taps;       ///< the shop opened, each buy and its OK, the back button
  bool scrolled;  ///< the list was dragged to reach the entry
  bool restoreFirst = false;  ///< a restore's no-adverts confirmation is open when the bot starts
};

TEST(AutoplayShop, BuysThroughTheShopsButtonsAndLeavesByItsBackButton) {
  const ShopCase cases[] = {
      {"the no-adverts pack, below the first screen", {"jumbrel.iap.noads"}, {"jumbrel.iap.noads"},
       nlohmann::json::array(), 4, true},
      {"a product the shop has no entry for", {"jumbrel.iap.coins10"}, nlohmann::json::array(),
       {"jumbrel.iap.coins10"}, 2, false},
      {"a restore's confirmation open first: closed, and the purchase still made", {"jumbrel.iap.coins01"},
       {"jumbrel.iap.coins01"}, nlohmann::json::array(), 5, false, true},
  };
  for (const ShopCase& k : cases) {
    SCOPED_TRACE(k.name);
    auto game = zdtest::MakeGame();
    auto bot = autoplaytest::PlayFirstTwoLevels(*game, [] {});
    ASSERT_TRUE(bot->Done()) << bot->Problem();
    if (k.restoreFirst) {
      engine::StoreTransaction owned;
      owned.id = "T0";
      owned.productId = "jumbrel.iap.noads";
      owned.state = engine::TransactionState::Restored;
      game->gameState->OnRestorePurchasesComplete({owned}, "");
      ASSERT_TRUE(GameUI::IsOpen(GameUI::Current().UIPurchase));
    }
    AutoplayPurchases purchases(*game, engine::Input::Global(), AutoplayPurchases::Way::Shop, k.products);
    float furthest = 0;
    for (int i = 0; i < 60 * 60 && !purchases.Done(); ++i) {
      engine::Input::Global().BeginFrame();
      purchases.BeforeFrame();
      game->Frame(engine::Time::kFixedStep);
      if (UIShop* shop = GameUI::Current().shop(); shop && shop->uiScroll)
        furthest = std::max(furthest, std::abs(shop->uiScroll->offset - UIShop::kScrollStart));
    }
    ASSERT_TRUE(purchases.Done());
    const nlohmann::json r = purchases.Report();
    EXPECT_EQ(r["bought"], k.bought);
    EXPECT_EQ(r["notOffered"], k.notOffered);
    EXPECT_EQ(r["givenUp"], 0);
    EXPECT_EQ(r["taps"], k.taps);
    EXPECT_EQ(furthest > 1.0f, k.scrolled) << "moved " << furthest;
    EXPECT_EQ(GameState::currentGameState, gameState::MainMenu) << "left by the back button";
    EXPECT_FALSE(GameUI::IsOpen(GameUI::Current().UIPurchase));
  }
}

}  // namespace
