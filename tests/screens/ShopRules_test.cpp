// The shop's rules as tables: which entries and tabs show, how far the list scrolls, the price
// texts and the drag guard on the buy buttons.
#include <gtest/gtest.h>

#include "content/DataRecords.h"
#include "screens/ShopRules.h"

namespace {

using shoprules::ShopFacts;
using shoprules::ShopGroups;

struct GroupsCase {
  const char* name;
  ShopFacts facts;
  ShopGroups expected;
};

TEST(ShopRules, EntriesTabsAndScrollHeightFollowPurchasesOfferAndEnergy) {
  const GroupsCase cases[] = {
      // A new player with the offer running and energy in use: every entry, 3 + 3 = 6 entries in
      // three rows plus the pack's: 4 x 420 - 300.
      {"new player",
       {false, 3600, true, true, 0, true, false, 0},
       {true, true, true, true, 1380, true, true, true, false}},
      {"energy tab",
       {false, 3600, true, true, 0, true, false, 1},
       {true, true, true, true, 1380, true, true, false, true}},
      // Both characters owned (so something bought) and the offer over: 3 entries, two rows,
      // 540 raised to 600, so the list does not scroll.
      {"all owned, offer over",
       {false, 0, false, false, 2, true, false, 0},
       {false, false, false, false, 600, true, true, true, false}},
      // A bought pack hides its row however long the offer would run.
      {"pack bought",
       {true, 3600, true, false, 1, true, false, 0},
       {false, true, false, false, 600, true, true, true, false}},
      // 5 entries: three rows (ceil), no pack row: 960.
      {"one character owned",
       {false, -5, true, false, 0, true, false, 0},
       {false, true, false, true, 960, true, true, true, false}},
      // Without energy the coins tab stands alone and cannot be pressed; the energy tab is never
      // shown, whatever was chosen.
      {"energy off",
       {false, 3600, true, true, 0, false, false, 1},
       {true, true, true, true, 1380, false, false, true, false}},
      {"unlimited energy",
       {false, 3600, true, true, 0, true, true, 1},
       {true, true, true, true, 1380, false, false, true, false}},
  };
  for (const GroupsCase& c : cases) EXPECT_EQ(shoprules::GroupsFor(c.facts), c.expected) << c.name;
}

TEST(ShopRules, ScrollHeightStaysWithinItsLimits) {
  struct {
    int entries;
    bool packRow;
    float height;
  } cases[] = {{3, false, 600}, {6, false, 960}, {6, true, 1380}, {7, true, 1800}, {40, true, 5000}, {0, false, 600}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(shoprules::ScrollHeight(c.entries, c.packRow), c.height) << c.entries;
}

TEST(ShopRules, PriceIsTheFirstDeliveredForTheIdElseNA) {
  std::vector<std::shared_ptr<Data::LocalizedPrice>> prices;
  EXPECT_EQ(shoprules::PriceText(prices, "jumbrel.iap.coins01"), "N/A");
  prices.push_back(nullptr);
  prices.push_back(std::make_shared<Data::LocalizedPrice>("jumbrel.iap.coins011", "9,99 €", engine::StoreProduct{}));
  prices.push_back(std::make_shared<Data::LocalizedPrice>("jumbrel.iap.coins01", "0,99 €", engine::StoreProduct{}));
  prices.push_back(std::make_shared<Data::LocalizedPrice>("jumbrel.iap.coins01", "1,99 €", engine::StoreProduct{}));
  EXPECT_EQ(shoprules::PriceText(prices, "jumbrel.iap.coins01"), "0,99 €");
  EXPECT_EQ(shoprules::PriceText(prices, "jumbrel.iap.coins0"), "N/A");
}

TEST(ShopRules, ABuyCountsOnlyWhenTheListMovedTenOrLess) {
  EXPECT_TRUE(shoprules::IsTap(0.0f));
  EXPECT_TRUE(shoprules::IsTap(10.0f));
  EXPECT_FALSE(shoprules::IsTap(10.5f));
  EXPECT_FALSE(shoprules::IsTap(300.0f));
}

}  // namespace
