/*
 * Makes the screen components known to the layout loader and builds the whole game interface from
 * its layout files. RegisterScreenComponents has to run before LoadGameUI, since the layouts name
 * their components by the registered strings. LoadGameUI then loads an inactive root, hangs each
 * screen under it, connects the seams, adds the privacy dialogs' component and only at the end
 * activates the root. A missing or broken screen layout is logged and skipped, but a missing
 * essential part throws a ContentError.
 */
#include "screens/ScreenComponents.h"

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Templates.h"
#include "engine/ui/UIComponents.h"
#include "screens/ButtonSound.h"
#include "screens/ButtonSquash.h"
#include "screens/GameUI.h"
#include "screens/StateTransition.h"
#include "screens/UIChallenge.h"
#include "screens/UICharacter.h"
#include "screens/UIDebug.h"
#include "screens/UIDialogue.h"
#include "screens/UIStoreConfirm.h"
#include "screens/UIGameOver.h"
#include "screens/UIGDPR.h"
#include "screens/UIGate.h"
#include "screens/UILevel.h"
#include "screens/UILevelPopup.h"
#include "screens/UICurrency.h"
#include "screens/UIDeck.h"
#include "screens/UIMainMenu.h"
#include "screens/UIPrizeMachine.h"
#include "screens/UIPack.h"
#include "screens/UIPurchase.h"
#include "screens/UIShop.h"
#include "screens/UIReward.h"
#include "screens/UIScroll.h"
#include "screens/UIStarRoad.h"
#include "screens/UISpin.h"
#include "screens/UITutorial.h"

void RegisterScreenComponents() {
  using engine::ComponentRegistry;
  // Each string is the key that layout files use for the component, so renaming one means changing
  // the layouts as well. UIGDPR has no entry because LoadGameUI adds it in code.
  ComponentRegistry::Register<GameUI>("GameUI");
  ComponentRegistry::Register<UIDialogue>("UIDialogue");
  ComponentRegistry::Register<UIStoreConfirm>("UIStoreConfirm");
  ComponentRegistry::Register<UILevel>("UILevel");
  ComponentRegistry::Register<UILevelPopup>("UILevelPopup");
  ComponentRegistry::Register<UIChallenge>("UIChallenge");
  ComponentRegistry::Register<UITutorial>("UITutorial");
  ComponentRegistry::Register<UIDebug>("UIDebug");
  ComponentRegistry::Register<ButtonSquash>("ButtonSquash");
  ComponentRegistry::Register<ButtonSound>("ButtonSound");
  ComponentRegistry::Register<StateTransition>("StateTransition");
  ComponentRegistry::Register<DisableOnStart>("DisableOnStart");
  ComponentRegistry::Register<UISpin>("UISpin");
  ComponentRegistry::Register<UIMainMenu>("UIMainMenu");
  ComponentRegistry::Register<UIGate>("UIGate");
  ComponentRegistry::Register<UIScroll>("UIScroll");
  ComponentRegistry::Register<UIGameOver>("UIGameOver");
  ComponentRegistry::Register<UICurrency>("UICurrency");
  ComponentRegistry::Register<UIStarRoad>("UIStarRoad");
  ComponentRegistry::Register<UIReward>("UIReward");
  ComponentRegistry::Register<UIPrizeMachine>("UIPrizeMachine");
  ComponentRegistry::Register<UICharacter>("UICharacter");
  ComponentRegistry::Register<UIDeck>("UIDeck");
  ComponentRegistry::Register<UIShop>("UIShop");
  ComponentRegistry::Register<UIPack>("UIPack");
  ComponentRegistry::Register<UIPurchase>("UIPurchase");
}

// The order is the stacking order, so a new file belongs at the place where it should appear among
// the others. The list is built on the first call and lives until the program ends, so callers may
// keep the reference.
const std::vector<std::string>& GameUILayoutFiles() {
  // Full screens first, then the bars, the dialogs and the overlays; the loading screen on top.
  static const std::vector<std::string> files = {
      "MainMenu.json", "Character.json", "Deck.json", "PrizeMachine.json", "Shop.json", "Settings.json",
      "Language.json", "MoreInfo.json", "GameOver.json", "Currency.json", "LevelPopup.json", "Info.json",
      "NotEnoughEnergy.json", "NotEnoughEnergyRefill.json", "NotEnoughCoins.json", "NotEnoughBones.json",
      "DailyFreeGift.json", "StarterPack.json", "NoAds.json", "GateGift.json", "StarRoad.json", "RateUs.json",
      "DeleteAccount.json", "Purchase.json", "StoreConfirm.json", "Consent.json", "VideoAd.json", "Tutorial.json", "Debug.json",
      "Loading.json"};
  return files;
}

engine::GameObject* LoadGameUI(engine::Scene& _scene, const std::string& _uiDir, const ScreenSeams& _seams,
                               const std::vector<std::string>& _extraLayouts, engine::GameObject* _parent) {
  namespace fs = std::filesystem;
  // The root is inactive in its file: nothing wakes until every layout is in place, so GameUI
  // binds them all at once.
  engine::GameObject* root = engine::LoadLayout(_scene, _uiDir + "/GameUI.json", _parent);
  // An active root would wake its components while the screens are still being added, so this is
  // refused outright rather than logged.
  if (root->activeSelf()) throw engine::ContentError(_uiDir + "/GameUI.json: the root must be inactive (\"active\": false)");
  std::vector<std::string> paths;
  for (const auto& f : GameUILayoutFiles()) {
    // Held back and added after the caller's extra layouts, so that the loading screen covers
    // those too.
    if (f == "Loading.json") continue;
    paths.push_back(_uiDir + "/" + f);
  }
  for (const auto& p : _extraLayouts) paths.push_back(p);
  paths.push_back(_uiDir + "/Loading.json");
  for (const auto& p : paths) {
    // An absent file is only a debug message, which lets the interface start with part of its
    // screens.
    if (!fs::exists(p)) {
      engine::log::Debug("GameUI: no layout {}", p);
      continue;
    }
    // A broken screen is named and left out, as a missing one is; the binding names what lacks it.
    try {
      // Only a ContentError is caught here; any other exception leaves LoadGameUI and ends the
      // build.
      engine::LoadLayout(_scene, p, root);
    } catch (const engine::ContentError& e) {
      engine::log::Error("GameUI: {}; the layout is skipped", e.what());
    }
  }
  auto* ui = root->GetComponent<GameUI>();
  if (!ui) throw engine::ContentError(_uiDir + "/GameUI.json: the root has no GameUI");
  // Connected before anything wakes: a screen may ask for its seams as it is first enabled. The
  // currency bar and the deck are the interface's own unless the caller brings them.
  ScreenSeams seams = _seams;
  // Although layouts may be skipped above, the currency bar is required. If Currency.json was left
  // out, this throws unless the caller passed a bar or another layout holds a matching object.
  if (!seams.currency) {
    engine::GameObject* bar = root->FindInDescendants("UICurrency");
    seams.currency = bar ? bar->GetComponent<UICurrency>() : nullptr;
    if (!seams.currency) throw engine::ContentError(_uiDir + "/Currency.json: no currency bar 'UICurrency' with a UICurrency");
  }
  // The deck follows the same rule: the caller's own wins, and otherwise one must be found among
  // the loaded layouts.
  if (!seams.deck) {
    engine::GameObject* bar = root->FindInDescendants("UIDeck");
    seams.deck = bar ? bar->GetComponent<UIDeck>() : nullptr;
    if (!seams.deck) throw engine::ContentError(_uiDir + "/Deck.json: no deck 'UIDeck' with a UIDeck");
  }
  // Comes after both lookups, so the seams handed over have a currency bar and a deck.
  ui->Connect(seams);
  // All three dialogs must exist, whichever of them is shown later. The component is added while
  // the root is still inactive, so it wakes together with the rest.
  for (const char* name : {"UIGDPR", "UINonGDPR", "UICCPA"}) {
    engine::GameObject* dialog = root->FindInDescendants(name);
    if (!dialog) throw engine::ContentError(_uiDir + ": no privacy dialog '" + std::string(name) + "'");
    dialog->AddComponent<UIGDPR>();
  }
  // Has to stay the last step: this wakes the interface, and GameUI binds the screens that are in
  // place by then.
  root->SetActive(true);
  return root;
}
