/*
 * Shows the player's bones, coins and energy and turns the bar's buttons into ways to the shop.
 * Start wires the buttons once, then Refresh copies the balances from the profile into the texts.
 * After that Refresh has to be called whenever a balance changes, while Update works out the
 * energy countdown anew each frame. Nothing is cached here: both read the profile that the current
 * GameUI holds, so a GameUI must exist before either runs.
 */
#include "screens/UICurrency.h"
#include "content/BalanceLedger.h"

#include <string>

#include "content/Economy.h"
#include "content/PlayerProfile.h"
#include "engine/scene/FieldReader.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "screens/GameUI.h"
#include "screens/RequiredFields.h"
#include "screens/ScreenHost.h"

namespace {
void ShowBarPart(const engine::Ref<engine::GameObject>& _o, bool _on) {
  if (auto* o = _o.get()) o->SetActive(_on);
}
void SetBarText(const engine::Ref<engine::Text>& _t, const std::string& _s) {
  if (auto* t = _t.get()) t->SetText(_s);
}
}  // namespace

void UICurrency::ReadFields(const engine::FieldReader& f) {
  // The helpers only record names and references; the check for missing ones comes in
  // required.Check() at the end, after the last field is read.
  RequiredFields required(f, "UICurrency");
  auto text = [&](const char* n, engine::Ref<engine::Text>& out) { required.Component(n, out); };
  auto object = [&](const char* n, engine::Ref<engine::GameObject>& out) { required.Object(n, out); };
  text("bonesText", bonesText);
  text("coinsText", coinsText);
  text("energyText", energyText);
  text("timerText", timerText);
  object("energyIcon", energyIcon);
  object("coinIcon", coinIcon);
  object("buttonEnergy", buttonEnergy);
  object("buttonEnergyUnlimited", buttonEnergyUnlimited);
  required.Check();
}

void UICurrency::Start() {
  // Accepts a null object or one without a Button and then binds nothing, so a layout may leave
  // out the buttons looked up by name below.
  auto bind = [this](engine::GameObject* _o, void (UICurrency::*_handler)()) {
    if (auto* b = _o ? _o->GetComponent<engine::Button>() : nullptr) b->onClick.AddListener([this, _handler] { (this->*_handler)(); });
  };
  bind(buttonEnergy.get(), &UICurrency::ButtonEnergy);
  bind(buttonEnergyUnlimited.get(), &UICurrency::ButtonEnergy);
  bind(gameObject()->FindInDescendants("ButtonCoins"), &UICurrency::ButtonCoins);
  // The debug build's add buttons, where the layout has them.
  bind(gameObject()->FindInDescendants("ButtonAddCoins"), &UICurrency::ButtonAddCoins);
  bind(gameObject()->FindInDescendants("ButtonAddEnergy"), &UICurrency::ButtonAddEnergy);
  // The timer starts hidden; Update shows it once there is a countdown to display.
  if (auto* t = timerText.get()) t->gameObject()->SetActive(false);
  Refresh();
}

void UICurrency::OnEnable() {
  // The bar can be enabled before the GameUI exists. Refresh needs one, so that first fill is left
  // to Start.
  if (GameUI::Instance()) Refresh();
}

void UICurrency::Refresh() {
  GameUI& ui = GameUI::Current();
  const PlayerProfile& p = ui.profile();
  SetBarText(bonesText, std::to_string(p.bonesCount));
  SetBarText(coinsText, std::to_string(p.coinsCount));
  // At most one of the two energy buttons shows: neither when the host does not use energy, else
  // the one that matches unlimitedEnergy.
  const bool useEnergy = ui.host().UseEnergy();
  ShowBarPart(buttonEnergy, useEnergy && !p.unlimitedEnergy);
  ShowBarPart(buttonEnergyUnlimited, useEnergy && p.unlimitedEnergy);
  SetBarText(energyText, std::to_string(p.energyCount) + "/" + std::to_string(PlayerProfile::baseEnergy));
}

void UICurrency::Update() {
  auto* t = timerText.get();
  if (!t) return;
  const PlayerProfile& p = GameUI::Current().profile();
  // The countdown comes back empty when there is nothing to wait for, and that hides the text
  // instead of leaving an old time on it.
  const auto text = economy::EnergyCountdown(p.energyCount, p.energyTime, DateTime::Now(p.profileServices().clock));
  t->gameObject()->SetActive(text.has_value());
  if (text) t->SetText(*text);
}

void UICurrency::ButtonCoins() { GameUI::Current().OpenShop(0); }
void UICurrency::ButtonEnergy() { GameUI::Current().OpenShop(1); }

void UICurrency::ButtonAddCoins() {
  PlayerProfile& p = GameUI::Current().profile();
  // Change the balance first: Refresh reads the new amount back from the profile.
  ChangeBalance(p, currency::Coins, balanceReason::Debug, kDebugCoins);
  Refresh();
}

void UICurrency::ButtonAddEnergy() {
  PlayerProfile& p = GameUI::Current().profile();
  ChangeBalance(p, currency::Energy, balanceReason::Debug, PlayerProfile::baseEnergy);
  Refresh();
}
