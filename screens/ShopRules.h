#pragma once
// The shop's rules with no interface in them: the store products in the order of its price
// labels, a product's price text, which pack entries and tabs show and how far the content
// scrolls, and when a tap on a buy button was a drag of the list.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "content/Data.h"

namespace shoprules {

// The products of the shop's price labels, label i showing the price of id i.
inline constexpr std::array<const char*, 11> kIapIds = {
    "jumbrel.iap.coins01",  "jumbrel.iap.coins02",  "jumbrel.iap.coins03",  "jumbrel.iap.coins04",
    "jumbrel.iap.energy03", "jumbrel.iap.energy04", "jumbrel.iap.energy05", "jumbrel.iap.starterpack",
    "jumbrel.iap.dino",     "jumbrel.iap.bob",      "jumbrel.iap.noads"};
inline constexpr const char* kStarterPackId = "jumbrel.iap.starterpack";
inline constexpr const char* kNoAdsId = "jumbrel.iap.noads";
inline constexpr int kDinoId = 74;  ///< the character the "dino" product grants
inline constexpr int kBobId = 75;   ///< the character the "bob" product grants
inline constexpr const char* kNoPrice = "N/A";
// A press that moved the list further than this (layout units) was a drag, not a tap on buy.
inline constexpr float kDragLimit = 10.0f;
inline constexpr const char* kRewardedEntryPoint = "rewarded-shop";

// The price text of `_iapId`: the first localised price the store delivered for it, else "N/A".
std::string PriceText(const std::vector<std::shared_ptr<Data::LocalizedPrice>>& _prices, const std::string& _iapId);

// What the shop shows, from the player's purchases, the offer and the energy system.
struct ShopFacts {
  bool packPurchased = false;
  double packSecondsLeft = 0;  ///< until the starter-pack offer ends
  bool dinoBodyLocked = true;
  bool bobBodyLocked = true;
  int iapsCount = 0;
  bool useEnergy = false;
  bool unlimitedEnergy = false;
  int activeGroup = 0;  ///< 0 coins, 1 energy
};
struct ShopGroups {
  bool starterPackRow = false, dinoPack = false, bobPack = false, noadsPack = false;
  float scrollHeight = 600;        ///< the content scrolls between 600 and this
  bool energyTab = false;          ///< the energy tab button shows
  bool coinsTabClickable = false;  ///< the coins tab button is pressable (else it sits where the energy one would)
  bool coinsGroup = true, energyGroup = false;
  friend bool operator==(const ShopGroups&, const ShopGroups&) = default;
};
ShopGroups GroupsFor(const ShopFacts& _facts);

// Rows of two entries (three always there, plus each special character and the no-ads pack
// shown), one more row for the starter pack: rows x 420 - 300, within 600..5000.
float ScrollHeight(int _entries, bool _starterPackRow);

// A buy button's click counts only when the list moved no further than kDragLimit meanwhile.
inline bool IsTap(float _dragAmount) { return !(_dragAmount > kDragLimit); }

}  // namespace shoprules
