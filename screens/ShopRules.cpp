/*
 * Turns the player's purchases, the offer's remaining time and the energy settings into what the
 * shop shows, and looks up price texts; GroupsFor counts the visible entries and passes them to
 * ScrollHeight.
 */
#include "screens/ShopRules.h"

#include <algorithm>

#include "content/DataRecords.h"

namespace shoprules {

std::string PriceText(const std::vector<std::shared_ptr<Data::LocalizedPrice>>& _prices, const std::string& _iapId) {
  for (const auto& p : _prices)
    if (p && p->inapp_id == _iapId) return p->price;
  return kNoPrice;
}

float ScrollHeight(int _entries, bool _starterPackRow) {
  // Adding one before halving rounds an odd count up: 5 entries make 3 rows, so 960. Three entries
  // give 540, which is raised to 600.
  const int rows = (_entries + 1) / 2 + (_starterPackRow ? 1 : 0);
  return std::clamp(static_cast<float>(rows * 420 - 300), 600.0f, 5000.0f);
}

ShopGroups GroupsFor(const ShopFacts& _facts) {
  ShopGroups g;
  g.starterPackRow = !_facts.packPurchased && _facts.packSecondsLeft > 0;
  g.dinoPack = _facts.dinoBodyLocked;
  g.bobPack = _facts.bobBodyLocked;
  g.noadsPack = _facts.iapsCount <= 0;
  const int entries = 3 + (g.dinoPack ? 1 : 0) + (g.bobPack ? 1 : 0) + (g.noadsPack ? 1 : 0);
  g.scrollHeight = ScrollHeight(entries, g.starterPackRow);
  const bool tabs = _facts.useEnergy && !_facts.unlimitedEnergy;
  g.energyTab = tabs;
  g.coinsTabClickable = tabs;
  // Without tabs the coins group shows whatever activeGroup says, so a remembered energy tab
  // cannot leave the shop empty.
  g.coinsGroup = !tabs || _facts.activeGroup == 0;
  g.energyGroup = tabs && _facts.activeGroup == 1;
  return g;
}

}  // namespace shoprules
