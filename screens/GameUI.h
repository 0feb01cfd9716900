#pragma once
// The root of the interface: every full screen and dialog, the screen machine (ChangeState), the
// dialog openers and the button sounds.
//
// GameUI binds its screens by node name after its layouts are loaded (LoadGameUI): the node
// names are the field names below ("UIMainMenu", "UILevelPopup", ...). A screen whose layout is
// not there yet reads as none (Bind names every such screen once), so the game runs while
// screens are still missing. Full screens change only through ChangeState; dialogs open through
// the Show...Dialogue methods. What the screens ask of the game, the profile, the play and the
// subsystems written elsewhere, they reach through the seams handed over by Connect.
#include <cassert>
#include <string>
#include <vector>

#include "content/Enums.h"
#include "engine/core/Math.h"
#include "engine/input/Input.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "screens/ScreenSeams.h"
#include "screens/ScreenRules.h"

namespace engine {
class GameObject;
class Image;
class Scene;
class Text;
}  // namespace engine
class UIDialogue;
class UIMainMenu;
class UICharacter;
class UIShop;
class UIGameOver;
class UILevelPopup;
class UITutorial;

using MainMenuScreen = UIMainMenu;
using CharacterScreen = UICharacter;
using GameOverScreen = UIGameOver;
using LevelPopupDialog = UILevelPopup;
using TutorialOverlay = UITutorial;

class GameUI : public engine::Component {
 public:
  using ObjRef = engine::Ref<engine::GameObject>;

  static GameUI* Instance() { return instance; }
  // The interface the screens run in (the one loaded last); there always is one while they run.
  static GameUI& Current() {
    assert(instance && "no interface loaded");
    return *instance;
  }
  static inline GameUI* instance = nullptr;

  // Screens, panels and dialogs (bound by node name).
  ObjRef UIPadding, UIGame, UIGameOver, UIMainMenu, UICharacter, UIDeck, UIInfo, UINotEnoughEnergy,
      UINotEnoughEnergyRefill, UINotEnoughCoins, UINotEnoughBones, UICurrency, UILoadingScreen, UIPrizeMachine, UIShop,
      UITutorial, UISettings, UIVideoAd, UILevelPopup, UILanguage, UIPurchase, UIGDPR, UINonGDPR, UICCPA, UIRateUs,
      UIMoreInfo, UIDailyFreeGift, UIStarRoad, UIGateGift, UINoAds, UIStarterPack, UIDeleteAccount;
  engine::Ref<engine::Text> noAdsPriceText;  ///< "UINoAds/.../PriceText"
  ObjRef levelLight;                         ///< a scene root named "LevelLight"
  engine::Ref<engine::Image> newCharacterDeckImage, spinReadyImage;
  ObjRef moreCoinsButton, freeSpinButton;  ///< of the not-enough-coins dialog
  // Tint of pirate-world panels (the level pop-up, the HUD, the game-over screen).
  engine::Vec4 pirateWorldDialogueColor{1.0f, 0.78f, 0.45f, 1.0f};

  // ---- Seams (handed over once, where the scene is built; every one is required)
  void Connect(const ScreenSeams& _seams);
  const ScreenSeams& seams() const { return seams_; }
  ScreenHost& host() const;
  Data& content() const;
  PlayerProfile& profile() const;
  PlayContext& play() const;
  CharacterDeck& deck() const;
  MenuScreens& menus() const;
  RateUsRules& rateUs() const;
  CurrencyBar& currency() const;
  AdvertFlow& adverts() const;
  ReplayRecorder& recorder() const;
  RecorderPauses& recorderPauses() const;
  MapEconomy& economy() const;
  ShopPurchases& purchases() const;

  // ---- Screen machine
  void ChangeState(gameState _state);
  engine::Routine Transition(gameState _state);
  void MainMenu(bool _enabled);
  void Game(bool _enabled);
  void GameOver(bool _enabled);
  void Character(bool _enabled);
  void PrizeMachine(bool _enabled);
  void Shop(bool _enabled);
  void Settings(bool _enabled);
  void Language(bool _enabled);
  void MoreInfo(bool _enabled);
  void DisableAll();
  // The back key (Escape): presses the back control of what is on top, the top-most open dialog
  // (its close, back or OK button) or else the full screen (BackOf); a menu screen without one
  // goes to the state BackOf names. In play the HUD and over the map the level pop-up answer the
  // key themselves. Read each frame from `input`.
  void Back();
  // The shop on its coins (0) or energy (1) tab, from the screen the player is on.
  void OpenShop(int _group);
  // The full screen object of a state (none for states without one: None, Debug).
  const ObjRef* ScreenObjectOf(gameState _state) const;
  // Where the back key is read (the game's input unless a test gives its own; none: not read).
  const engine::Input* input = &engine::Input::Global();
  // A play covers the map: the dialogs opened on the map or the game-over screen (the pirate
  // world's, a level pop-up, an offer, an info) close when it starts, so none is left under the
  // HUD to swallow the aim. The privacy questions and a purchase in flight stay.
  void CloseMapDialogs();
  // The screen calls made by the last ChangeState, for the headless report and tests.
  const std::vector<ScreenCall>& lastCalls() const { return lastCalls_; }

  // ---- Dialogs
  void ShowLevelLockedDialogue();
  void ShowTutorialFinishedDialogue();
  void ShowPirateWorldDialogue();
  void ShowNotEnoughEnergyDialogue();
  // The same, offering the rewarded advert from `_entryPoint` ("rewarded-popup-map", ...).
  void ShowNotEnoughEnergyDialogue(const std::string& _entryPoint);
  // Takes the energy of one play from the profile (when energy is in use); false, and nothing
  // taken, when there is not enough.
  bool TakePlayEnergy();
  // The refill button of the not-enough-energy dialog: the one free refill to a full balance,
  // saved at once; the dialog closes.
  void ButtonEnergyRefill();
  void ShowNotEnoughCoinsDialogue();
  void ShowDailyFreeGiftDialogue();
  void ShowStarterPackDialogue();
  void ShowNoAdsDialogue();
  void ShowGateGiftDialogue();
  void ShowGifProgressDialogue();
  void ShowGDPRDialogue(const std::string& _context);
  void ShowNonGDPRDialogue(const std::string& _context);
  void ShowCCPADialogue(const std::string& _context);
  void ShowRateUsDialogue();
  void ShowDeleteAccountDialogue();
  void ShowStarRoadDialogue();
  void ShowPurchaseDialogue(const std::string& _header, const std::string& _info, bool _okButton);
  void HidePurchaseDialogue();
  // The consent dialog (the GDPR form when `_gdpr`, else the plain one) with its context term;
  // returns the dialog's object, open while the question is.
  engine::GameObject* ShowConsentDialog(bool _gdpr, const std::string& _context);
  void HideLoadingScreen();
  bool IsLevelPopupShown() const;
  void CloseLevelPopup();
  // The tutorial overlay over the play, at a step (negative: it keeps its step); and hidden.
  void ShowTutorial(int _step);
  void HideTutorial();
  // Shows a dialog object through its UIDialogue (or activates it when it has none).
  static void ShowDialog(engine::GameObject* _dialog);
  static void CloseDialog(engine::GameObject* _dialog);
  static bool IsOpen(const ObjRef& _dialog);
  // The general information dialog's header and info terms (an empty info term: no text).
  void SetInfo(const std::string& _headerTerm, const std::string& _infoTerm, bool _okButton);
  // A plain info text on the open information dialog (the GIF progress).
  void SetInfoText(const std::string& _text);

  void RefreshCurrency();

  // ---- Button sounds
  void PlayButtonSfx(bool _up);
  void PlayButtonSoftSfx(bool _up);
  void PlayButtonPlaySfx();
  void PlayButtonBack();

  // ---- Reached by the screens
  MainMenuScreen* mainMenu() const;
  CharacterScreen* character() const;
  GameOverScreen* gameOver() const;
  LevelPopupDialog* levelPopup() const;
  TutorialOverlay* tutorial() const;
  ::UIShop* shop() const;
  // A play of the selected level through the game's location loading.
  void LoadLocation(int _locationId, int _sublocationId, const std::string& _levelId);
  // Finds the screens by node name below this object (and "LevelLight" among the scene roots).
  void Bind();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void BindDialogButtons();
  bool PressBackButton(engine::GameObject* _root, const std::vector<const char*>& _names);
  void ApplyScreen(Screen _screen, bool _enabled);
  void SetScreenObjects(Screen _screen, bool _enabled);
  void Call(const ScreenCall& _call);
  void SetDeck(bool _shown);
  static void SetActive(const ObjRef& _obj, bool _on);
  std::vector<ScreenCall> lastCalls_;
  ScreenSeams seams_;
};

// Loads the interface layouts of `uiDir` under a new canvas root: GameUI.json first, then each
// screen and dialog layout, then `extraLayouts` (paths, e.g. the HUD's), and puts the consent
// handler on the privacy dialogs. Returns the root, whose GameUI has bound its screens; its seams
// are connected by the caller. A screen layout that cannot be built is logged by name and left
// out; throws ContentError when the root layout (GameUI.json), the currency bar or the deck (unless
// the caller brings them) or a privacy dialog is unusable.
engine::GameObject* LoadGameUI(engine::Scene& _scene, const std::string& _uiDir, const ScreenSeams& _seams,
                               const std::vector<std::string>& _extraLayouts = {}, engine::GameObject* _parent = nullptr);
// The layout files LoadGameUI loads from `uiDir`, in drawing order.
const std::vector<std::string>& GameUILayoutFiles();
