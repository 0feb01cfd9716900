// The way back from every screen and dialog (the back key), the buttons of the money dialogs,
// and the way into the shop.
#include <cassert>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "screens/GameUI.h"
#include "screens/ScreenRules.h"
#include "screens/ScreenState.h"
#include "screens/ShopRules.h"
#include "screens/UIShop.h"

namespace {

void OnDialogClick(engine::GameObject* _root, const char* _name, std::function<void()> _f) {
  engine::GameObject* o = _root ? _root->FindInDescendants(_name) : nullptr;
  if (auto* b = o ? o->GetComponent<engine::Button>() : nullptr) b->onClick.AddListener(std::move(_f));
}

// The first shown, pressable button named `_name` at or below `_o`.
engine::Button* ShownButton(engine::GameObject* _o, const char* _name) {
  if (!_o->activeInHierarchy()) return nullptr;
  if (_o->name() == _name)
    if (auto* b = _o->GetComponent<engine::Button>(); b && b->enabled() && b->IsInteractable()) return b;
  for (engine::GameObject* c : _o->children())
    if (engine::Button* b = ShownButton(c, _name)) return b;
  return nullptr;
}

}  // namespace

void GameUI::BindDialogButtons() {
  OnDialogClick(UINotEnoughEnergyRefill.get(), "ButtonRefill", [this] { ButtonEnergyRefill(); });
  // Out of energy: the video button of either dialog closes it and shows an energy advert.
  for (engine::GameObject* dialog : {UINotEnoughEnergy.get(), UINotEnoughEnergyRefill.get()})
    OnDialogClick(dialog, "ButtonWatchAd", [this, dialog] {
      CloseDialog(dialog);
      adverts().ShowAd(adType::Energy);
    });
  OnDialogClick(UINotEnoughCoins.get(), "MoreCoinsButton", [this] {
    CloseDialog(UINotEnoughCoins.get());
    OpenShop(0);
  });
  OnDialogClick(UINotEnoughCoins.get(), "FreeSpinButton", [this] { adverts().ShowAd(adType::FreeSpin); });
  OnDialogClick(UINoAds.get(), "ButtonBuy", [this] { purchases().PurchaseItem(shoprules::kNoAdsId); });
}

const GameUI::ObjRef* GameUI::ScreenObjectOf(gameState _state) const {
  switch (_state) {
    case gameState::Game:
      return &UIGame;
    case gameState::GameOver:
      return &UIGameOver;
    case gameState::MainMenu:
      return &UIMainMenu;
    case gameState::Character:
      return &UICharacter;
    case gameState::PrizeMachine:
      return &UIPrizeMachine;
    case gameState::Shop:
      return &UIShop;
    case gameState::Settings:
      return &UISettings;
    case gameState::Language:
      return &UILanguage;
    case gameState::MoreInfo:
      return &UIMoreInfo;
    case gameState::None:
    case gameState::Debug:
      break;
  }
  return nullptr;
}

bool GameUI::PressBackButton(engine::GameObject* _root, const std::vector<const char*>& _names) {
  for (const char* name : _names)
    if (engine::Button* b = ShownButton(_root, name)) {
      b->Click();
      return true;
    }
  return false;
}

void GameUI::Back() {
  // The dialogs a back key closes; the privacy questions wait for their answer.
  const ObjRef* dialogs[] = {&UIInfo,           &UINotEnoughEnergy, &UINotEnoughEnergyRefill, &UINotEnoughCoins,
                             &UINotEnoughBones, &UIRateUs,          &UIDailyFreeGift,         &UIStarRoad,
                             &UIGateGift,       &UINoAds,           &UIStarterPack,           &UIDeleteAccount,
                             &UIPurchase,       &UIVideoAd};
  // In play the HUD's pause answers the key.
  if (screenstate::current == gameState::Game) return;
  // The top-most open dialog is the last drawn: the root's children are in drawing order.
  const auto& children = gameObject()->children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    engine::GameObject* o = *it;
    if (!o->activeSelf()) continue;
    // The level pop-up answers the key itself (while its play button can be pressed).
    if (o == UILevelPopup.get()) return;
    bool isDialog = false;
    for (const ObjRef* d : dialogs) isDialog = isDialog || d->get() == o;
    if (!isDialog) continue;
    if (!PressBackButton(o, DialogBackButtons())) {
      engine::log::Warn("GameUI: {} has no close button shown; the back key closes it", o->name());
      CloseDialog(o);
    }
    return;
  }
  const gameState state = screenstate::current;
  // The character screen (customise mode first) and the prize machine (not while a spin runs)
  // answer the key themselves.
  if (state == gameState::Character || state == gameState::PrizeMachine) return;
  const BackRule rule = BackOf(state);
  const ObjRef* screen = ScreenObjectOf(state);
  if (screen && *screen && PressBackButton(screen->get(), rule.buttons)) return;
  if (rule.parent != gameState::None) ChangeState(rule.parent);
}

void GameUI::OpenShop(int _group) {
  ::UIShop* s = shop();
  if (!s) {
    engine::log::Warn("GameUI: no shop screen to open");
    return;
  }
  s->activeGroup = _group;
  if (screenstate::current == gameState::Shop)
    s->UpdateGroups();
  else
    ChangeState(gameState::Shop);
}
