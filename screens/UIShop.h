#pragma once
// The shop: the store products with their localised prices in two tabs, coins and energy, the
// special packs (starter pack, the two special characters, no adverts) and the starter pack's
// countdown. Every buy goes through the screens' ShopPurchases; a press that dragged the list
// buys nothing. The back button (and the back key) returns to the map.
//
// Layout block: {"type": "UIShop", "coinsGroup": "...", "energyGroup": "...", "priceText": [11 labels],
//   "buyButtons": [11 buttons], "buttonEnergy": "...", "buttonCoins": "...", "buttonBack": "...",
//   "buttonWatchAd": "...", "layoutObject": "...", "packTimerText": "...", "starterPackRow": "...", "packGrid": "...",
//   "dinoPack": "...", "bobPack": "...", "noadsPack": "..."}; label and button i belong to
//   shoprules::kIapIds[i]. Each is required and a missing one is named at load.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "screens/ShopRules.h"

namespace engine {
class Text;
}
class UIScroll;

class UIShop : public engine::Component {
 public:
  using ObjRef = engine::Ref<engine::GameObject>;

  ObjRef coinsGroup, energyGroup;
  int activeGroup = 0;                               ///< 0 coins, 1 energy
  std::vector<engine::Ref<engine::Text>> priceText;  ///< one per shoprules::kIapIds
  std::vector<ObjRef> buyButtons;                    ///< one per shoprules::kIapIds
  ObjRef buttonEnergy, buttonCoins, buttonBack, buttonWatchAd;
  ObjRef layoutObject;  ///< the scrolled content
  UIScroll* uiScroll = nullptr;
  engine::Ref<engine::Text> packTimerText;  ///< "HOURS", "MINUTES", "SECONDS"
  ObjRef starterPackRow, dinoPack, bobPack, noadsPack;
  // The entries below the starter-pack row, a row higher while it is hidden; the shown ones are
  // laid two a row in their order, so a hidden pack leaves no hole.
  ObjRef packGrid;

  // Where the coins tab button sits when the energy tab shows (anchored position).
  static constexpr engine::Vec2 kCoinsTabPosition{150.0f, 35.0f};
  // The scroll offset at which the content stands at its top (the list's start).
  static constexpr float kScrollStart = 600.0f;
  static constexpr float kRowHeight = 420.0f;
  static constexpr float kColumnX = 245.0f;  ///< the grid's two columns, either side of the middle
  static constexpr engine::Vec4 kChosenTab{1, 1, 1, 1}, kOtherTab{0.62f, 0.62f, 0.7f, 1};

  void UpdateGroups();
  void RefreshPrices();
  void ButtonCoins();
  void ButtonEnergy();
  void ButtonWatchAd();
  void ButtonBuy(const std::string& _iapId);
  void ButtonBack();
  void UpdateItems();
  // What the shop shows now, from the profile, the content and the energy system.
  shoprules::ShopGroups Groups() const;

  void ReadFields(const engine::FieldReader& f) override;
  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  void Bind();
  bool bound_ = false;
  engine::Vec2 energyTabPosition_{0, 0};  ///< the energy tab button's place in the layout
};
