#pragma once
// The screens as the game state's start-up, loading, pause and purchases use them (StartScreens,
// PurchaseScreens), over the interface's GameUI; and the interface hit test over the scene's event system.
#include "game/GameStateSeams.h"

class GameUI;
class UIGame;
namespace engine {
class Scene;
}

class UIStartScreens : public StartScreens, public PurchaseScreens {
 public:
  // The interface the calls go to: the one loaded last (a test may load another).
  void Use(GameUI& _ui) { ui_ = &_ui; }

  void ShowMainMenu(bool _shown) override;
  engine::GameObject* ShowConsentDialog(bool _gdpr, const std::string& _context) override;
  void ChangeState(gameState _state) override;
  void HideLoadingScreen() override;
  bool IsLevelPopupShown() const override;
  void CloseLevelPopup() override;
  // The currency bar shows the energy display of the group; the group label is logged.
  void ABTestApplied() override;
  void RefreshCurrency() override;
  // The HUD is on screen over a play; its pause button's pause (once: a paused HUD stays so).
  bool IsHudActive() const override;
  void PauseGame() override;
  // The purchase dialog; the shop's groups are logged until the shop is built.
  void ShowPurchaseDialogue(const std::string& _header, const std::string& _info, bool _okButton) override;
  void HidePurchaseDialogue() override;
  void UpdateShopGroups() override;

 private:
  GameUI& ui() const;
  ::UIGame* Hud() const;  ///< none while the HUD is not shown
  GameUI* ui_ = nullptr;
};

class UIEventHitTest : public InterfaceHitTest {
 public:
  explicit UIEventHitTest(engine::Scene& _scene) : scene_(_scene) {}
  bool IsPointerOverUI() const override;

 private:
  engine::Scene& scene_;
};
