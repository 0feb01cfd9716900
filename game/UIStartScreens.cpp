/*
 * Passes the calls of the start-up, pause and purchase code on to the interface given to Use, and
 * answers whether the pointer is over it. Use has to come before the other calls, except
 * RefreshCurrency and ABTestApplied, which tolerate a missing interface. HUD questions go through
 * Hud, which treats a hidden HUD as none.
 */
#include "game/UIStartScreens.h"

#include "screens/UIShop.h"

#include <cassert>

#include "engine/core/Log.h"
#include "engine/ui/UIEventSystem.h"
#include "screens/GameUI.h"
#include "screens/UIGame.h"

GameUI& UIStartScreens::ui() const {
  assert(ui_ && "the start-up reached the screens before the interface was loaded");
  return *ui_;
}

void UIStartScreens::ShowMainMenu(bool _shown) { ui().MainMenu(_shown); }

engine::GameObject* UIStartScreens::ShowConsentDialog(bool _gdpr, const std::string& _context) {
  return ui().ShowConsentDialog(_gdpr, _context);
}

void UIStartScreens::ChangeState(gameState _state) { ui().ChangeState(_state); }
void UIStartScreens::HideLoadingScreen() { ui().HideLoadingScreen(); }
bool UIStartScreens::IsLevelPopupShown() const { return ui().IsLevelPopupShown(); }
void UIStartScreens::CloseLevelPopup() { ui().CloseLevelPopup(); }

void UIStartScreens::ABTestApplied() {
  engine::log::Debug("screens: the A/B group changed; the group label would refresh");
  RefreshCurrency();
}

// The profile loads before the interface does; the bar reads the balances when it first shows.
void UIStartScreens::RefreshCurrency() {
  // Tests the pointer directly because ui() would assert here; a refresh before loading is simply
  // dropped.
  if (ui_) ui_->RefreshCurrency();
}

::UIGame* UIStartScreens::Hud() const {
  const GameUI::ObjRef& hud = ui().UIGame;
  // activeInHierarchy also covers a HUD switched off through one of its parents.
  if (!hud || !hud->activeInHierarchy()) return nullptr;
  ::UIGame* component = hud->GetComponent<::UIGame>();
  assert(component && "the HUD object has no UIGame");
  return component;
}

bool UIStartScreens::IsHudActive() const { return Hud() != nullptr; }

void UIStartScreens::PauseGame() {
  ::UIGame* hud = Hud();
  if (!hud) return;
  // A HUD already paused is left alone, so repeated calls press the button once.
  if (hud->IsPaused()) return;
  hud->ButtonPause();
}

void UIStartScreens::ShowPurchaseDialogue(const std::string& _header, const std::string& _info, bool _okButton) {
  ui().ShowPurchaseDialogue(_header, _info, _okButton);
}

void UIStartScreens::HidePurchaseDialogue() { ui().HidePurchaseDialogue(); }

void UIStartScreens::UpdateShopGroups() {
  // Without a shop there is nothing to update, and the call does nothing.
  if (::UIShop* shop = ui().shop()) shop->UpdateGroups();
}

bool UIEventHitTest::IsPointerOverUI() const { return engine::UIEventSystem::Of(scene_).IsPointerOverUIObject(); }
