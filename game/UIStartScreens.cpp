#include "game/UIStartScreens.h"

#include <cassert>

#include "engine/core/Log.h"
#include "engine/ui/UIEventSystem.h"
#include "screens/GameUI.h"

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
  engine::log::Debug("screens: the A/B group changed; the group label and currency bar would refresh");
}

bool UIStartScreens::IsHudActive() const {
  engine::log::Debug("screens: the HUD's pause on an application pause is not wired");
  return false;
}

void UIStartScreens::PauseGame() { engine::log::Debug("screens: the HUD would pause the play"); }

bool UIEventHitTest::IsPointerOverUI() const { return engine::UIEventSystem::Of(scene_).IsPointerOverUIObject(); }
