/*
 * Holds the game's screens and dialogs and switches between them. Awake finds the objects by name
 * and leaves only the loading screen showing; Connect then supplies the services the accessors
 * hand out. ChangeState turns a state into a list of screen calls, and each goes through a
 * screen's own method to ApplyScreen, for the shared rules on state, deck, light, currency and
 * time, and to SetScreenObjects, for visibility. The other screens reach sounds, popups and the
 * tutorial through it.
 */
#include "screens/GameUI.h"

#include <cassert>

#include "content/Data.h"
#include "engine/ui/Button.h"
#include "content/PlayerProfile.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "screens/ScreenHost.h"
#include "screens/ScreenState.h"
#include "screens/UIDialogue.h"
#include "screens/UIGDPR.h"
#include "screens/UIGameOver.h"
#include "screens/UILevelPopup.h"
#include "screens/UIMainMenu.h"
#include "screens/UITutorial.h"
#include "services/SoundManager.h"

namespace {

// The root itself counts as a match, and a null root gives null, so a lookup inside a screen
// absent from the layouts simply finds nothing.
engine::GameObject* Below(engine::GameObject* root, const std::string& name) {
  if (!root) return nullptr;
  if (root->name() == name) return root;
  return root->FindInDescendants(name);
}

}  // namespace

// ---------------------------------------------------------------- creation

void GameUI::Bind() {
  engine::GameObject* root = gameObject();
  struct Field {
    ObjRef* ref;
    const char* name;
  };
  const Field fields[] = {
      {&UIPadding, "UIPadding"}, {&UIGame, "UIGame"}, {&UIGameOver, "UIGameOver"}, {&UIMainMenu, "UIMainMenu"},
      {&UICharacter, "UICharacter"}, {&UIDeck, "UIDeck"}, {&UIInfo, "UIInfo"},
      {&UINotEnoughEnergy, "UINotEnoughEnergy"}, {&UINotEnoughEnergyRefill, "UINotEnoughEnergyRefill"},
      {&UINotEnoughCoins, "UINotEnoughCoins"}, {&UINotEnoughBones, "UINotEnoughBones"}, {&UICurrency, "UICurrency"},
      {&UILoadingScreen, "UILoadingScreen"}, {&UIPrizeMachine, "UIPrizeMachine"}, {&UIShop, "UIShop"},
      {&UITutorial, "UITutorial"}, {&UISettings, "UISettings"}, {&UIVideoAd, "UIVideoAd"},
      {&UILevelPopup, "UILevelPopup"}, {&UILanguage, "UILanguage"}, {&UIPurchase, "UIPurchase"}, {&UIGDPR, "UIGDPR"},
      {&UINonGDPR, "UINonGDPR"}, {&UICCPA, "UICCPA"}, {&UIRateUs, "UIRateUs"}, {&UIMoreInfo, "UIMoreInfo"},
      {&UIDailyFreeGift, "UIDailyFreeGift"}, {&UIStarRoad, "UIStarRoad"}, {&UIGateGift, "UIGateGift"},
      {&UINoAds, "UINoAds"}, {&UIStarterPack, "UIStarterPack"}, {&UIDeleteAccount, "UIDeleteAccount"},
  };
  std::string missing;
  for (const auto& f : fields) {
    // A reference that is already set is kept; only empty ones are looked up by name. The names
    // must therefore match the object names in the layouts exactly.
    if (!*f.ref) f.ref->Reset(Below(root, f.name));
    if (!*f.ref) missing += std::string(missing.empty() ? "" : ", ") + f.name;
  }
  // Missing screens are gathered into one warning and startup goes on; later code has to cope with
  // the empty references.
  if (!missing.empty()) engine::log::Warn("GameUI: screens not in the layouts: {}", missing);
  // The lookups from here on search inside UINoAds and UINotEnoughCoins, so they must come after
  // the loop that fills those references.
  if (!noAdsPriceText)
    if (auto* o = Below(UINoAds.get(), "PriceText")) noAdsPriceText.Reset(o->GetComponent<engine::Text>());
  if (!moreCoinsButton) moreCoinsButton.Reset(Below(UINotEnoughCoins.get(), "MoreCoinsButton"));
  if (!freeSpinButton) freeSpinButton.Reset(Below(UINotEnoughCoins.get(), "FreeSpinButton"));
  if (!newCharacterDeckImage)
    if (auto* o = Below(root, "NewCharacterDeckImage")) newCharacterDeckImage.Reset(o->GetComponent<engine::Image>());
  if (!spinReadyImage)
    if (auto* o = Below(root, "SpinReadyImage")) spinReadyImage.Reset(o->GetComponent<engine::Image>());
  // The light is searched among the scene's roots, as it is not expected below the interface
  // object.
  if (!levelLight)
    for (auto* r : scene().Roots())
      if (r->name() == "LevelLight") levelLight.Reset(r);
}

void GameUI::Awake() {
  instance = this;
  // Must come before the button hookups and DisableAll, which work on the references it fills.
  Bind();
  if (auto* o = UINotEnoughEnergyRefill ? UINotEnoughEnergyRefill->FindInDescendants("ButtonRefill") : nullptr)
    if (auto* b = o->GetComponent<engine::Button>()) b->onClick.AddListener([this] { ButtonEnergyRefill(); });
  // Out of energy: the video button of either dialog closes it and shows an energy advert.
  for (engine::GameObject* dialog : {UINotEnoughEnergy.get(), UINotEnoughEnergyRefill.get()})
    if (auto* o = dialog ? dialog->FindInDescendants("ButtonWatchAd") : nullptr)
      if (auto* b = o->GetComponent<engine::Button>())
        b->onClick.AddListener([this, dialog] {
          CloseDialog(dialog);
          adverts().ShowAd(adType::Energy);
        });
  // Clears whatever the layouts left active. UIPadding and UILoadingScreen are not in its list, so
  // the padding keeps its state and the loading screen is switched on separately.
  DisableAll();
  SetActive(UILoadingScreen, true);
  const auto& screen = engine::Screen::Current();
  engine::log::Debug("GameUI aspect ratio:{}", static_cast<float>(screen.height) / static_cast<float>(screen.width));
}

void GameUI::OnDestroy() {
  // Only the registered instance clears the pointer, so destroying an older GameUI does not
  // unregister a newer one.
  if (instance == this) instance = nullptr;
}

void GameUI::Connect(const ScreenSeams& _seams) {
  // All the seams are required together, even those a given screen never uses, so that a forgotten
  // one shows up here and not at its first use.
  assert(_seams.host && _seams.content && _seams.profile && _seams.play && _seams.deck && _seams.menus && _seams.rateUs &&
         _seams.currency && _seams.adverts && _seams.recorder && _seams.recorderPauses && _seams.economy);
  seams_ = _seams;
}

namespace {
template <typename T>
T& Required(T* _seam) {
  // Catches a call order mistake: an accessor may be used only after Connect has stored the seams.
  assert(_seam && "GameUI: a seam is used before Connect");
  return *_seam;
}
}  // namespace

ScreenHost& GameUI::host() const { return Required(seams_.host); }
Data& GameUI::content() const { return Required(seams_.content); }
PlayerProfile& GameUI::profile() const { return Required(seams_.profile); }
PlayContext& GameUI::play() const { return Required(seams_.play); }
CharacterDeck& GameUI::deck() const { return Required(seams_.deck); }
MenuScreens& GameUI::menus() const { return Required(seams_.menus); }
RateUsRules& GameUI::rateUs() const { return Required(seams_.rateUs); }
CurrencyBar& GameUI::currency() const { return Required(seams_.currency); }
AdvertFlow& GameUI::adverts() const { return Required(seams_.adverts); }
ReplayRecorder& GameUI::recorder() const { return Required(seams_.recorder); }
RecorderPauses& GameUI::recorderPauses() const { return Required(seams_.recorderPauses); }
MapEconomy& GameUI::economy() const { return Required(seams_.economy); }

engine::GameObject* GameUI::ShowConsentDialog(bool _gdpr, const std::string& _context) {
  if (_gdpr) {
    ShowGDPRDialogue(_context);
    // The result is null when the layouts have no such dialog, so the caller has to check it.
    return UIGDPR.get();
  }
  ShowNonGDPRDialogue(_context);
  return UINonGDPR.get();
}

void GameUI::HideLoadingScreen() { SetActive(UILoadingScreen, false); }
bool GameUI::IsLevelPopupShown() const { return IsOpen(UILevelPopup); }
void GameUI::CloseLevelPopup() { CloseDialog(UILevelPopup.get()); }

void GameUI::ShowTutorial(int _step) {
  if (!UITutorial) return;
  UITutorial->SetActive(true);
  // A negative step shows the overlay without choosing a step. The object is activated before
  // SetStep runs.
  if (TutorialOverlay* t = tutorial(); t && _step >= 0) t->SetStep(_step);
}

void GameUI::HideTutorial() { SetActive(UITutorial, false); }

void GameUI::SetActive(const ObjRef& _obj, bool _on) {
  // An empty reference is skipped, which lets the switching code run with layouts that lack a
  // screen.
  if (auto* o = _obj.get()) o->SetActive(_on);
}

// Hides the objects directly, bypassing the screen methods: screenstate::current, the music and
// the time scale stay as they are, and deck().Hide() is not called.
void GameUI::DisableAll() {
  for (const ObjRef* r :
       {&UIGame, &UIGameOver, &UIMainMenu, &UICharacter, &UIDeck, &UIInfo, &UINotEnoughEnergy, &UINotEnoughEnergyRefill,
        &UINotEnoughCoins, &UINotEnoughBones, &UICurrency, &UIPrizeMachine, &UIShop, &UITutorial, &UISettings,
        &UIVideoAd, &UILevelPopup, &UILanguage, &UIPurchase, &UIGDPR, &UINonGDPR, &UICCPA, &UIRateUs, &UIMoreInfo,
        &UIDailyFreeGift, &UIStarRoad, &UIGateGift, &UINoAds, &UIStarterPack, &UIDeleteAccount})
    SetActive(*r, false);
  SetActive(levelLight, false);
  if (auto* popup = levelPopup()) SetActive(popup->cameraPreview, false);
  if (auto* img = newCharacterDeckImage.get()) img->SetEnabled(false);
  if (auto* img = spinReadyImage.get()) img->SetEnabled(false);
}

// ---------------------------------------------------------------- screen machine

void GameUI::ChangeState(gameState _state) {
  if (_state == gameState::None) return;
  // The screens have already switched when this returns, so the music below starts after the old
  // screen has closed and the new one has opened.
  StartRoutine(Transition(_state));
  if (profile().musicOn) {
    const MusicRule m = MusicFor(_state);
    if (m.fadeOut) host().FadeOutMusic(m.volume);
    else host().FadeInMusic(m.volume);
  }
}

engine::Routine GameUI::Transition(gameState _state) {
  // The switching step runs inside ChangeState; the routine then lives one frame more.
  screenstate::previous = screenstate::current;
  // The list must be worked out before the first call, because enabling a screen overwrites
  // screenstate::current through ApplyScreen.
  lastCalls_ = TransitionCalls(screenstate::current, _state);
  for (const auto& c : lastCalls_) Call(c);
  co_await engine::WaitForFrame();
}

void GameUI::Call(const ScreenCall& _call) {
  switch (_call.screen) {
    case Screen::MainMenu: MainMenu(_call.enabled); break;
    case Screen::Game: Game(_call.enabled); break;
    case Screen::GameOver: GameOver(_call.enabled); break;
    case Screen::Character: Character(_call.enabled); break;
    case Screen::PrizeMachine: PrizeMachine(_call.enabled); break;
    case Screen::Shop: Shop(_call.enabled); break;
    case Screen::Settings: Settings(_call.enabled); break;
    case Screen::Language: Language(_call.enabled); break;
    case Screen::MoreInfo: MoreInfo(_call.enabled); break;
    // This screen has no method of its own: only its object is toggled, so the state, deck, light
    // and currency bar stay as the previous screen left them.
    case Screen::DeleteAccount: SetActive(UIDeleteAccount, _call.enabled); break;
  }
}

void GameUI::SetDeck(bool _shown) {
  // The object is activated before the deck's Show runs and deactivated before its Hide.
  SetActive(UIDeck, _shown);
  if (_shown) deck().Show();
  else deck().Hide();
}

void GameUI::ApplyScreen(Screen _screen, bool _enabled) {
  const ScreenRule rule = RuleOf(_screen);
  // Switching off only hides objects. The current state, deck and light are left for the next
  // enabled screen to set.
  if (!_enabled) {
    SetScreenObjects(_screen, false);
    return;
  }
  // Enabling applies the shared rules but does not show the screen; the caller does that
  // afterwards with SetScreenObjects, once any content is prepared.
  screenstate::current = rule.state;
  switch (rule.deck) {
    case DeckRule::Keep: break;
    case DeckRule::Show: SetDeck(true); break;
    case DeckRule::Hide: SetDeck(false); break;
    case DeckRule::ShowWhenMoreThanThreeLevels: {
      Data& data = content();
      // The count must exceed three: 3 unlocked levels hide the deck, 4 show it.
      SetDeck(data.GetUnlockedLevelCount(0) > 3);
      break;
    }
  }
  if (rule.light != LightRule::Keep) SetActive(levelLight, rule.light == LightRule::Show);
  if (rule.currency == CurrencyRule::HiddenOnShow) SetActive(UICurrency, false);
  // Undoes a slowed or stopped clock for the screens whose rule asks for it.
  if (rule.resetTimeScale) scene().time().timeScale = 1.0f;
}

void GameUI::SetScreenObjects(Screen _screen, bool _enabled) {
  const ScreenRule rule = RuleOf(_screen);
  const ObjRef* screen = nullptr;
  switch (_screen) {
    case Screen::MainMenu: screen = &UIMainMenu; break;
    case Screen::Game: screen = &UIGame; break;
    case Screen::GameOver: screen = &UIGameOver; break;
    case Screen::Character: screen = &UICharacter; break;
    case Screen::PrizeMachine: screen = &UIPrizeMachine; break;
    case Screen::Shop: screen = &UIShop; break;
    case Screen::Settings: screen = &UISettings; break;
    case Screen::Language: screen = &UILanguage; break;
    case Screen::MoreInfo: screen = &UIMoreInfo; break;
    case Screen::DeleteAccount: screen = &UIDeleteAccount; break;
  }
  if (screen) SetActive(*screen, _enabled);
  // The bar follows the screen both ways. Switching off such a screen after another has opened
  // would hide the bar again, so the order of the calls in a transition matters.
  if (rule.currency == CurrencyRule::WithScreen && _screen != Screen::DeleteAccount) SetActive(UICurrency, _enabled);
  // Applies whether the screen is being shown or hidden.
  if (rule.currency == CurrencyRule::AlwaysHidden) SetActive(UICurrency, false);
}

void GameUI::MainMenu(bool _enabled) {
  ApplyScreen(Screen::MainMenu, _enabled);
  if (_enabled) SetScreenObjects(Screen::MainMenu, true);
}

void GameUI::Character(bool _enabled) {
  // Customise mode is ended first, while the screen and its objects are still up.
  if (!_enabled) deck().CustomiseFinished();
  ApplyScreen(Screen::Character, _enabled);
  if (_enabled) SetScreenObjects(Screen::Character, true);
}

void GameUI::Game(bool _enabled) {
  Data& data = content();
  // There may be no current sub-location, or one without an AudioSource; the game screen then
  // opens without ambient sound.
  engine::GameObject* sub = data.GetCurrentSubLocation();
  auto* ambient = sub ? sub->GetComponent<engine::AudioSource>() : nullptr;
  if (_enabled) {
    // Dialogs opened over the map are closed before play starts, or they would stay on top of the
    // game screen.
    CloseMapDialogs();
    ApplyScreen(Screen::Game, true);
    if (ambient && profile().soundOn) ambient->Play();
    SetScreenObjects(Screen::Game, true);
  } else {
    // Stopped whatever the sound setting says, since sound may have been turned off after the
    // ambient started.
    if (ambient) ambient->Stop();
    ApplyScreen(Screen::Game, false);
  }
}

// Only dialogs that are open get a CloseDialog call, so the closing steps do not run for the
// others.
void GameUI::CloseMapDialogs() {
  for (ObjRef* r : {&UIInfo, &UINotEnoughEnergy, &UINotEnoughEnergyRefill, &UINotEnoughCoins, &UINotEnoughBones,
                    &UILevelPopup, &UIRateUs, &UIDailyFreeGift, &UIStarRoad, &UIGateGift, &UINoAds, &UIStarterPack})
    if (IsOpen(*r)) CloseDialog(r->get());
}

void GameUI::GameOver(bool _enabled) {
  GameOverScreen* screen = gameOver();
  if (_enabled) {
    ApplyScreen(Screen::GameOver, true);
    // The UIDialogue is told to show before its object is activated, and the screen's own Show
    // runs last, when the object is already active.
    if (auto* o = UIGameOver.get())
      if (auto* d = o->GetComponent<UIDialogue>()) d->Show();
    SetScreenObjects(Screen::GameOver, true);
    if (screen) screen->Show();
  } else {
    if (screen) {
      // The GIF and the preview camera are dealt with before the screen is hidden. The camera is
      // switched separately from the screen object.
      screen->CleanupGif();
      SetActive(screen->cameraPreview, false);
    }
    ApplyScreen(Screen::GameOver, false);
  }
}

void GameUI::PrizeMachine(bool _enabled) {
  ApplyScreen(Screen::PrizeMachine, _enabled);
  if (_enabled) SetScreenObjects(Screen::PrizeMachine, true);
}

void GameUI::Shop(bool _enabled) {
  ApplyScreen(Screen::Shop, _enabled);
  if (_enabled) SetScreenObjects(Screen::Shop, true);
}

void GameUI::Settings(bool _enabled) {
  ApplyScreen(Screen::Settings, _enabled);
  if (_enabled) SetScreenObjects(Screen::Settings, true);
}

void GameUI::Language(bool _enabled) {
  ApplyScreen(Screen::Language, _enabled);
  // The language list is prepared before the screen becomes visible, so that the player does not
  // see it in its old form.
  if (_enabled) menus().ShowLanguage();
  if (_enabled) SetScreenObjects(Screen::Language, true);
}

void GameUI::MoreInfo(bool _enabled) {
  ApplyScreen(Screen::MoreInfo, _enabled);
  if (_enabled) menus().ShowMoreInfo();
  if (_enabled) SetScreenObjects(Screen::MoreInfo, true);
}

// ---------------------------------------------------------------- reached by the screens

MainMenuScreen* GameUI::mainMenu() const {
  // Looked up on each call and null when the screen or its component is absent, so callers must
  // test the result, as GameOver and DisableAll do. The three getters below follow the same rule.
  return UIMainMenu ? UIMainMenu->GetComponent<MainMenuScreen>() : nullptr;
}
GameOverScreen* GameUI::gameOver() const {
  return UIGameOver ? UIGameOver->GetComponent<GameOverScreen>() : nullptr;
}
LevelPopupDialog* GameUI::levelPopup() const {
  return UILevelPopup ? UILevelPopup->GetComponent<LevelPopupDialog>() : nullptr;
}
TutorialOverlay* GameUI::tutorial() const {
  return UITutorial ? UITutorial->GetComponent<TutorialOverlay>() : nullptr;
}

void GameUI::LoadLocation(int _locationId, int _sublocationId, const std::string& _levelId) {
  host().LoadLocation(_locationId, _sublocationId, _levelId);
}

void GameUI::RefreshCurrency() {
  currency().Refresh();
}

// ---------------------------------------------------------------- button sounds

void GameUI::PlayButtonSfx(bool _up) {
  // Only a call with true makes a sound, so a caller can pass both press and release and be heard
  // once.
  if (!_up) return;
  SoundManager& sm = SoundManager::Current();
  // A random pitch between 0.9 and 1.1 keeps repeated taps from sounding identical.
  sm.PlayClipAtPoint(sm.sfx_tapButton, gameObject()->position(), engine::Random::Global().Range(0.9f, 1.1f), 1.0f);
}

void GameUI::PlayButtonSoftSfx(bool _up) {
  if (!_up) return;
  SoundManager& sm = SoundManager::Current();
  sm.PlayClipAtPoint(sm.sfx_tapButtonSoft, gameObject()->position(), engine::Random::Global().Range(0.9f, 1.1f),
                      1.0f);
}

void GameUI::PlayButtonPlaySfx() {
  SoundManager& sm = SoundManager::Current();
  sm.PlayClipAtPoint(sm.sfx_startPlay, gameObject()->position(), engine::Random::Global().Range(0.9f, 1.1f), 1.0f);
}

void GameUI::PlayButtonBack() {
  SoundManager& sm = SoundManager::Current();
  // Takes its pitch from a shared preset instead of drawing one here like the other button sounds.
  sm.PlayClipAtPoint(sm.sfx_tapButton_back, gameObject()->position(), pitchVariance::Mild, 1.0f);
}
