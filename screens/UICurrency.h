#pragma once
// The currency bar at the top of the menu screens: the bones, coins and energy balances, the
// countdown to the next energy point, and the icons that flying coins and energy land on. It is
// the screens' CurrencyBar: every change of a balance calls Refresh.
//
// Layout block: {"type": "UICurrency", "bonesText": "...", "coinsText": "...", "energyText": "...",
//   "timerText": "...", "energyIcon": "...", "coinIcon": "...", "buttonEnergy": "...",
//   "buttonEnergyUnlimited": "..."}; each is required and a missing one is named at load.
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "screens/ScreenSeams.h"

namespace engine {
class Text;
}

class UICurrency : public engine::Component, public CurrencyBar {
 public:
  static constexpr int kDebugCoins = 200;  ///< the debug button's coins

  engine::Ref<engine::Text> bonesText, coinsText, energyText, timerText;
  engine::Ref<engine::GameObject> energyIcon, coinIcon, buttonEnergy, buttonEnergyUnlimited;

  // CurrencyBar.
  void Refresh() override;
  engine::GameObject* EnergyIcon() override { return energyIcon.get(); }
  engine::GameObject* CoinIcon() override { return coinIcon.get(); }

  // The shop on its coins / energy tab (the unlimited-energy button opens it too).
  void ButtonCoins();
  void ButtonEnergy();
  // Debug buttons: a full balance of energy, 200 coins (not saved).
  void ButtonAddCoins();
  void ButtonAddEnergy();

  void ReadFields(const engine::FieldReader& f) override;
  void Start() override;
  void OnEnable() override;
  void Update() override;
};
