#include "autoplay/AutoplayScreens.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "content/Data.h"
#include "content/PlayerProfile.h"
#include "content/DataRecords.h"
#include "content/Economy.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "game/GameState.h"
#include "game/GameAdverts.h"
#include "game/MainScene.h"
#include "screens/CharacterRules.h"
#include "screens/GameUI.h"
#include "screens/UICharacter.h"
#include "screens/UIDeck.h"
#include "screens/UIGameOver.h"
#include "screens/UILevel.h"
#include "screens/UILevelPopup.h"
#include "screens/UIMainMenu.h"
#include "screens/UIPrizeMachine.h"
#include "screens/ScreenRules.h"
#include "screens/UIReward.h"
#include "screens/UIScroll.h"
#include "screens/UIStarRoad.h"
#include "screens/UITutorial.h"

namespace {

using Act = AutoplayScreens::Act;

bool Shown(const engine::GameObject* _o) { return _o && _o->activeInHierarchy(); }

// A button a press may use now: shown and interactable.
bool Offered(engine::GameObject* _o) {
  if (!Shown(_o)) return false;
  auto* b = _o->GetComponent<engine::Button>();
  return b && b->IsInteractable();
}

// The dialogs a player closes (or confirms) to get on, with the buttons that do it, first
// choice first. The level pop-up is the way to a play and is handled apart.
struct DialogWay {
  GameUI::ObjRef GameUI::*dialog;
  std::array<const char*, 2> buttons;
};
constexpr DialogWay kDialogs[] = {
    {&GameUI::UIInfo, {"ButtonOK", "ButtonClose"}},
    {&GameUI::UIGateGift, {"ButtonOK", "ButtonClose"}},
    {&GameUI::UIDailyFreeGift, {"ButtonOK", "ButtonClose"}},
    {&GameUI::UIRateUs, {"ButtonClose", "ButtonOK"}},
    {&GameUI::UIStarRoad, {"ButtonClose", "ButtonOK"}},
    {&GameUI::UIStarterPack, {"ButtonClose", "ButtonOK"}},
    {&GameUI::UINoAds, {"ButtonClose", "ButtonOK"}},
    // Out of energy, a player watches the video for energy (after the one free refill).
    {&GameUI::UINotEnoughEnergy, {"ButtonWatchAd", "ButtonClose"}},
    {&GameUI::UINotEnoughEnergyRefill, {"ButtonRefill", "ButtonWatchAd"}},
    {&GameUI::UINotEnoughBones, {"ButtonClose", "ButtonOK"}},
    // Short of coins for a spin, a player takes the free spin for an advert while it is offered.
    {&GameUI::UINotEnoughCoins, {"FreeSpinButton", "ButtonClose"}},
};
constexpr GameUI::ObjRef GameUI::*kConsentDialogs[] = {&GameUI::UIGDPR, &GameUI::UINonGDPR, &GameUI::UICCPA};

engine::GameObject* TutorialDialogue(GameUI& _ui) {
  UITutorial* t = _ui.tutorial();
  if (!t || !Shown(t->gameObject())) return nullptr;
  engine::GameObject* d = t->characterDialogue.get();
  return Shown(d) ? d : nullptr;
}

UIPrizeMachine* Machine(const GameUI& _ui) {
  return _ui.UIPrizeMachine ? _ui.UIPrizeMachine->GetComponent<UIPrizeMachine>() : nullptr;
}

UIStarRoad* StarRoad(const GameUI& _ui) { return _ui.UIStarRoad ? _ui.UIStarRoad->GetComponent<UIStarRoad>() : nullptr; }

engine::GameObject* Below(const GameUI::ObjRef& _root, const char* _path) {
  return _root ? _root->Find(_path) : nullptr;
}

// The scene builds the interface with the game; a layout that failed to load was reported then.
GameUI& TheInterface() {
  GameUI* ui = GameUI::Instance();
  assert(ui && "the bot plays a scene that has its interface");
  return *ui;
}

}  // namespace

const char* AutoplayScreens::Name(Act _act) {
  switch (_act) {
    case Act::None: return "none";
    case Act::Wait: return "wait";
    case Act::Consent: return "consent";
    case Act::Dialog: return "dialog";
    case Act::TutorialContinue: return "tutorial continue";
    case Act::Next: return "next";
    case Act::Home: return "home";
    case Act::Restart: return "restart";
    case Act::Scroll: return "scroll";
    case Act::OpenLevel: return "open level";
    case Act::ClosePopup: return "close pop-up";
    case Act::Play: return "play";
    case Act::DailyGift: return "daily gift";
    case Act::Pause: return "pause";
    case Act::LeavePlay: return "leave play";
    case Act::Trick: return "trick";
    case Act::OpenPirateWorld: return "open pirate world";
    case Act::PlayPirateWorld: return "play pirate world";
    case Act::OpenRace: return "open race";
    case Act::Claim: return "claim";
    case Act::OpenStarRoad: return "open star road";
    case Act::ClaimStation: return "claim station";
    case Act::CollectClaim: return "collect claim";
    case Act::OpenPrizeMachine: return "open prize machine";
    case Act::Spin: return "spin";
    case Act::ClaimPrize: return "claim prize";
    case Act::LeavePrizeMachine: return "leave prize machine";
    case Act::OpenCharacters: return "open characters";
    case Act::Category: return "category";
    case Act::Equip: return "equip";
    case Act::Customise: return "customise";
    case Act::PartArrow: return "part arrow";
    case Act::EquipMix: return "equip mix";
    case Act::CustomiseDone: return "customise done";
    case Act::LeaveCharacters: return "leave characters";
    case Act::WatchAd: return "watch ad";
    case Act::FreeSpin: return "free spin";
    case Act::CloseAd: return "close ad";
    case Act::Stuck: return "stuck";
    case Act::Count: break;
  }
  return "?";
}

AutoplayScreens::AutoplayScreens(MainScene& game, engine::Input& input)
    : game_(game), ui_(TheInterface()), finger_(game.scene(), input) {}

unsigned long AutoplayScreens::Signature() const {
  unsigned long s = static_cast<unsigned long>(GameState::currentGameState);
  unsigned long bit = 1ul << 8;
  auto add = [&](bool on) {
    if (on) s |= bit;
    bit <<= 1;
  };
  for (const auto& d : kDialogs) add(GameUI::IsOpen(ui_.*d.dialog));
  for (auto d : kConsentDialogs) add(GameUI::IsOpen(ui_.*d));
  const UIStarRoad* road = StarRoad(ui_);
  add(road && GameUI::IsOpen(road->UIClaimDialogue));
  add(GameUI::IsOpen(ui_.UILevelPopup));
  add(GameUI::IsOpen(ui_.UILoadingScreen));
  add(TutorialDialogue(ui_) != nullptr);
  add(Shown(Below(ui_.UIGame, "Pause")));
  const UIPrizeMachine* machine = Machine(ui_);
  const bool onMachine = machine && Shown(machine->gameObject());
  add(onMachine && machine->phase() == UIPrizeMachine::Phase::Spinning);
  add(onMachine && machine->phase() == UIPrizeMachine::Phase::PrizeShown);
  add(onMachine && Shown(machine->characterDialogue.get()));
  add(onMachine && Shown(machine->fullBodySetDialogue.get()));
  return s;
}

void AutoplayScreens::Step() {
  const unsigned long now = Signature();
  if (now != signature_) {
    signature_ = now;
    settled_ = 0;
  } else {
    ++settled_;
  }
  const bool wasBusy = finger_.Busy();
  finger_.Step();
  if (wasBusy && !finger_.Busy()) wait_ = kPauseFrames;
  else if (wait_ > 0) --wait_;
}

bool AutoplayScreens::Ready() const { return !finger_.Busy() && wait_ <= 0 && settled_ >= kSettleFrames; }

Act AutoplayScreens::Did(Act _act) {
  engine::log::Debug("autoplay: {} ({})", Name(_act), target_);
  ++counts_[static_cast<size_t>(_act)];
  return _act;
}

Act AutoplayScreens::Stuck(const std::string& _why) {
  problem_ = _why;
  return Did(Act::Stuck);
}

Act AutoplayScreens::TapIfReachable(engine::GameObject* _button, Act _act) {
  const auto at = finger_.Reach(_button);
  if (!at) return Act::Wait;
  finger_.Tap(*at);
  return Did(_act);
}

Act AutoplayScreens::AnswerDialogs() {
  if (!Ready()) return Act::Wait;
  for (auto d : kConsentDialogs)
    if (GameUI::IsOpen(ui_.*d)) {
      engine::GameObject* accept = (ui_.*d)->FindInDescendants("ButtonAccept");
      if (Offered(accept)) return TapIfReachable(accept, Act::Consent);
    }
  if (const Act a = OnStarRoad(); a != Act::None) return a;
  bool open = false;
  for (const auto& d : kDialogs) {
    const GameUI::ObjRef& dialog = ui_.*d.dialog;
    if (!GameUI::IsOpen(dialog)) continue;
    open = true;
    for (const char* name : d.buttons) {
      engine::GameObject* b = dialog->FindInDescendants(name);
      if (!Offered(b)) continue;
      // Only the topmost open dialog can be pressed; the others wait their turn.
      if (finger_.Reach(b)) {
        engine::log::Debug("autoplay: {} of {}", name, dialog->name());
        const std::string_view n(name);
        return TapIfReachable(b, n == "ButtonWatchAd" || n == "FreeSpinButton" ? Act::WatchAd : Act::Dialog);
      }
    }
  }
  return open ? Act::Wait : Act::None;
}

Act AutoplayScreens::CloseDialogsOverPlay() {
  const bool open = std::any_of(std::begin(kDialogs), std::end(kDialogs),
                                [&](const DialogWay& d) { return GameUI::IsOpen(ui_.*d.dialog); });
  return open ? AnswerDialogs() : Act::None;
}

Act AutoplayScreens::AnswerTutorialDialog() {
  engine::GameObject* dialogue = TutorialDialogue(ui_);
  if (!dialogue) return Act::None;
  if (!Ready()) return Act::Wait;
  engine::GameObject* button = dialogue->FindInDescendants("ButtonContinue");
  if (!Offered(button)) return Act::Wait;
  return TapIfReachable(button, Act::TutorialContinue);
}

Act AutoplayScreens::LeavePlay() {
  if (GameState::currentGameState != gameState::Game) return Act::None;
  if (!Ready()) return Act::Wait;
  if (Shown(Below(ui_.UIGame, "Pause"))) return TapIfReachable(Below(ui_.UIGame, "Pause/Panel/Home"), Act::LeavePlay);
  engine::GameObject* pause = Below(ui_.UIGame, "Top/Pause");
  // The pause button goes once the play ends (a crash): the game-over screen comes by itself.
  if (!Offered(pause)) return Act::Wait;
  return TapIfReachable(pause, Act::Pause);
}

Act AutoplayScreens::SetTrick(int _trick) {
  if (ui_.profile().activeTrick == _trick) return Act::None;
  engine::GameObject* button = Below(ui_.UIGame, "Trick");
  if (!Offered(button)) return Act::None;
  if (!Ready()) return Act::Wait;
  return TapIfReachable(button, Act::Trick);
}

Act AutoplayScreens::BeforeMap(const std::string& _uid, bool* _onMap) {
  *_onMap = false;
  if (_uid != target_) {
    target_ = _uid;
    scrolls_ = stillScrolls_ = opens_ = lockedFrames_ = starRoadOpens_ = prizeOpens_ = wardrobeVisits_ = 0;
  }
  if (!Ready()) return Act::Wait;
  if (const Act a = OnAdvertOverlay(); a != Act::None) return a;
  if (const Act a = AnswerDialogs(); a != Act::None) return a;
  const GameState& gs = *game_.gameState;
  if (!gs.startGameFinished || gs.loadLocationCoroutineRunning) return Act::Wait;
  // The loading screen covers everything while it is up.
  if (GameUI::IsOpen(ui_.UILoadingScreen)) return Act::Wait;
  switch (GameState::currentGameState) {
    case gameState::Game: return Act::None;
    case gameState::GameOver: return LeaveGameOver(_uid);
    case gameState::PrizeMachine: return OnPrizeMachine();
    case gameState::Character: return OnCharacters();
    case gameState::MainMenu: {
      UIMainMenu* map = ui_.mainMenu();
      if (!map || !map->initialised || !Shown(map->gameObject())) return Act::Wait;
      *_onMap = true;
      return Act::None;
    }
    default: return Stuck("a screen the bot does not go through: " + std::string(ToString(GameState::currentGameState)));
  }
}

Act AutoplayScreens::TowardsLevel(const std::string& _uid) {
  bool onMap = false;
  const Act a = BeforeMap(_uid, &onMap);
  return onMap ? OnMap(_uid) : a;
}

Act AutoplayScreens::TowardsPirateRun() {
  // The pirate-world dialog is the way to the run, not one to close.
  if (GameUI::IsOpen(ui_.UINotEnoughBones) && GameState::currentGameState == gameState::MainMenu) {
    if (!Ready()) return Act::Wait;
    engine::GameObject* play = ui_.UINotEnoughBones->FindInDescendants("PlayButton");
    if (!Offered(play)) return Stuck("the pirate-world dialog offers no Play (too few bones)");
    return TapIfReachable(play, Act::PlayPirateWorld);
  }
  bool onMap = false;
  const Act a = BeforeMap("pirate world", &onMap);
  if (!onMap) return a;
  if (const Act c = ClosePopup(); c != Act::None) return c;
  // The map shows the pirate world once the prize machine's first spin is claimed.
  if (!ui_.profile().tutorialSpinFinished)
    if (const Act p = TowardsPrizeMachine(); p != Act::None) return p;
  UIMainMenu* map = ui_.mainMenu();
  engine::GameObject* ready = map->pirateWorldButtonReady.get();
  if (!Offered(ready)) return Stuck("the map shows no pirate-world button to play");
  // A press that opens nothing would go on for ever.
  if (++opens_ > 3) return Stuck("the pirate-world button opens no dialog");
  return TapIfReachable(ready, Act::OpenPirateWorld);
}

Act AutoplayScreens::TowardsRace() {
  bool onMap = false;
  const Act a = BeforeMap("race", &onMap);
  if (!onMap) return a;
  if (const Act c = ClosePopup(); c != Act::None) return c;
  engine::GameObject* button = ui_.mainMenu()->multiplayerButton.get();
  if (!Offered(button)) return Stuck("the map shows no multiplayer button");
  if (++opens_ > 3) return Stuck("the multiplayer button starts no race");
  return TapIfReachable(button, Act::OpenRace);
}

Act AutoplayScreens::ClosePopup() {
  if (!GameUI::IsOpen(ui_.UILevelPopup)) return Act::None;
  UILevelPopup* popup = ui_.levelPopup();
  engine::GameObject* close = popup ? popup->buttonClose.get() : nullptr;
  return Offered(close) ? TapIfReachable(close, Act::ClosePopup) : Act::Wait;
}

int AutoplayScreens::Coins() const { return ui_.profile().coinsCount; }

bool AutoplayScreens::OpenPirateWorld() {
  PlayerProfile& profile = ui_.profile();
  bool opened = false;
  if (profile.bonesCount < UIMainMenu::pirateWorldBonesPrice) {
    engine::log::Info("autoplay: gave the profile {} bones for the pirate world (it had {})",
                      UIMainMenu::pirateWorldBonesPrice, profile.bonesCount);
    SetBalance(profile, currency::Bones, balanceReason::Debug, UIMainMenu::pirateWorldBonesPrice);
    opened = true;
  }
  if (opened)
    if (UIMainMenu* map = ui_.mainMenu()) map->UpdatePirateWorldButtons();
  return opened;
}

Act AutoplayScreens::OnStarRoad() {
  UIStarRoad* road = StarRoad(ui_);
  if (!road || !GameUI::IsOpen(ui_.UIStarRoad) || !road->built()) return Act::None;
  if (GameUI::IsOpen(road->UIClaimDialogue)) {
    engine::GameObject* collect = road->collectButton.get();
    return Offered(collect) ? TapIfReachable(collect, Act::CollectClaim) : Act::Wait;
  }
  const int offered = starroad::ClaimableStation(game_.data->GetUnlockedStarsCount(), road->Stations());
  UIReward* station = offered >= 0 ? road->station(offered) : nullptr;
  if (!station) return Act::None;  // nothing to claim: the road is closed like any dialog
  engine::GameObject* claim = station->claimButton.get();
  if (Offered(claim) && finger_.Reach(claim)) {
    stationWaits_ = 0;
    return TapIfReachable(claim, Act::ClaimStation);
  }
  // The track glides to the offered station by itself; a station that never comes is left.
  if (++stationWaits_ > kLockWaitFrames) return Stuck("star-road station " + std::to_string(offered + 1) + " cannot be claimed");
  return Act::Wait;
}

Act AutoplayScreens::LeaveGameOver(const std::string& _uid) {
  UIGameOver* screen = ui_.gameOver();
  if (!screen) return Stuck("no game-over screen");
  // Another go at the level just played: its retry.
  const Data::Level* played = game_.data->GetCurrentLevel();
  if (played && played->uid == _uid && Offered(screen->buttonRestart.get()))
    return TapIfReachable(screen->buttonRestart.get(), Act::Restart);
  if (const Act a = SaveLife(); a != Act::None) return a;
  // A pirate run's screen has its own: the prize's Claim, or Home after a failed run.
  const std::pair<engine::GameObject*, Act> ways[] = {
      {screen->pirateInfoButtonClaim.get(), Act::Claim}, {screen->pirateInfoButtonHome.get(), Act::Home},
      {screen->buttonNext.get(), Act::Next},             {screen->buttonHome.get(), Act::Home},
      {screen->buttonRestart.get(), Act::Restart}};
  for (const auto& [button, act] : ways)
    if (Offered(button)) return TapIfReachable(button, act);
  // The buttons wait while the restart's energy flies; anything longer is for the bot's watch.
  return Act::Wait;
}

Act AutoplayScreens::SaveLife() {
  UIGameOver* screen = ui_.gameOver();
  // A failed pirate run offers a life for an advert: a player takes it once a run.
  const int run = Count(Act::PlayPirateWorld);
  if (!screen || !Offered(screen->pirateInfoButtonWatchAd.get()) || lifeSavedInRun_ == run) return Act::None;
  const Act a = TapIfReachable(screen->pirateInfoButtonWatchAd.get(), Act::WatchAd);
  if (a == Act::WatchAd) lifeSavedInRun_ = run;
  return a;
}

Act AutoplayScreens::TakeOfferedLife() {
  GameAdverts& ads = game_.adverts();
  const bool advertUp = ads.AdvertPlaying() || ads.panel() != GameAdverts::Panel::None;
  if (!advertUp && GameState::currentGameState != gameState::GameOver) return Act::None;
  if (!Ready()) return Act::Wait;
  if (const Act a = OnAdvertOverlay(); a != Act::None) return a;
  return GameState::currentGameState == gameState::GameOver ? SaveLife() : Act::None;
}

Act AutoplayScreens::OnMap(const std::string& _uid) {
  UIMainMenu* map = ui_.mainMenu();
  if (!map || !map->initialised || !Shown(map->gameObject())) return Act::Wait;
  if (GameUI::IsOpen(ui_.UILevelPopup)) {
    UILevelPopup* popup = ui_.levelPopup();
    if (!popup) return Stuck("the level pop-up has no UILevelPopup");
    if (popup->levelId != _uid) {
      engine::GameObject* close = popup->buttonClose.get();
      return Offered(close) ? TapIfReachable(close, Act::ClosePopup) : Act::Wait;
    }
    engine::GameObject* play = popup->buttonPlay.get();
    return Offered(play) ? TapIfReachable(play, Act::Play) : Act::Wait;
  }
  // A due gift shows its ready look on the button; a player takes it on the way.
  if (engine::GameObject* gift = map->freeGift.get(); Offered(gift) && Shown(map->freeGiftReadyImage.get()))
    if (finger_.Reach(gift)) return TapIfReachable(gift, Act::DailyGift);
  // A claim offered on the map is taken first (a few times at most per level, should the road
  // offer nothing after all).
  if (engine::GameObject* offer = map->starRoadClaimButton.get(); Offered(offer) && starRoadOpens_ < 3)
    if (finger_.Reach(offer)) {
      ++starRoadOpens_;
      return TapIfReachable(offer, Act::OpenStarRoad);
    }
  if (const Act a = TowardsPrizeMachine(); a != Act::None) return a;
  if (const Act a = TowardsCharacters(); a != Act::None) return a;
  engine::GameObject* button = nullptr;
  for (const auto& ref : map->levels())
    if (auto* o = ref.get())
      if (auto* l = o->GetComponent<UILevel>(); l && l->levelId == _uid) button = o;
  if (!button) return Stuck("level " + _uid + " has no button on the map");
  // A player does not press a button that shows its lock: it may be about to open (the map
  // opens levels after a gate's animation), so wait a while.
  UILevel* level = button->GetComponent<UILevel>();
  if (Shown(level->lockIcon.get())) {
    if (++lockedFrames_ > kLockWaitFrames) return Stuck("level " + _uid + " stays locked on the map");
    return Act::Wait;
  }
  lockedFrames_ = 0;
  if (const auto at = finger_.Reach(button)) {
    // A press that opens nothing (a locked level's dialog, every time) would go on for ever.
    if (++opens_ > 3) return Stuck("the button of level " + _uid + " opens no pop-up");
    finger_.Tap(*at);
    return Did(Act::OpenLevel);
  }
  return ScrollTowards(button, _uid);
}

namespace {

// The category of the worn body.
int WornCategory(const Data& _data) {
  const int body = _data.selectedBodyIndex;
  return body >= 0 && body < static_cast<int>(_data.characters.size()) ? _data.characters[static_cast<size_t>(body)]->type
                                                                        : Data::kMale;
}

bool NewIn(const PlayerProfile& _profile, int _category) {
  return _category == Data::kFemale ? _profile.newFemale : _profile.newMale;
}

// The category to dress in, as a player who looks at whatever is new: the worn body's when it has
// new parts, else the other one with new parts; -1 when neither has.
int CategoryToDress(const Data& _data, const PlayerProfile& _profile) {
  const int worn = WornCategory(_data);
  if (NewIn(_profile, worn)) return worn;
  const int other = worn == Data::kFemale ? Data::kMale : Data::kFemale;
  return NewIn(_profile, other) ? other : -1;
}

}  // namespace

Act AutoplayScreens::TowardsCharacters() {
  const int category = CategoryToDress(*game_.data, *game_.gameState);
  if (category < 0 || wardrobeVisits_ > 0) return Act::None;
  UIDeck* deck = ui_.UIDeck ? ui_.UIDeck->GetComponent<UIDeck>() : nullptr;
  engine::GameObject* tab = deck ? deck->buttonCharacters.get() : nullptr;
  if (!deck || !deck->shown || !Offered(tab) || !finger_.Reach(tab)) return Act::None;
  ++wardrobeVisits_;
  ++wardrobeCount_;
  wardrobe_ = Wardrobe{};
  wardrobe_.category = category;
  return TapIfReachable(tab, Act::OpenCharacters);
}

Act AutoplayScreens::OnCharacters() {
  UICharacter* screen = ui_.character();
  if (!screen || !screen->initFinished) return Act::Wait;
  // A visit that does not come to an end in time is left by the back button.
  if (++wardrobe_.frames > 3 * kLockWaitFrames) return TapIfReachable(screen->backButton.get(), Act::LeaveCharacters);
  if (screen->customising()) return OnCustomise();
  const int category = game_.data->selectedCharacterCategory;
  const int wanted = wardrobe_.category;
  if (wanted != category) return TapIfReachable(screen->characterTypeButtons[static_cast<size_t>(wanted)].get(), Act::Category);
  // The list travels to the card with new parts; the buttons follow once it is there.
  const UIScroll* scroll = screen->uiScroll;
  if (screen->scrollingToSelected || std::fabs(scroll->offset - scroll->SnapTarget()) > 1.0f) return Act::Wait;
  if (!wardrobe_.equipped && Offered(screen->equipButton.get())) {
    wardrobe_.equipped = true;
    return TapIfReachable(screen->equipButton.get(), Act::Equip);
  }
  // Every other visit, a look of its own.
  if (!wardrobe_.customised && wardrobeCount_ % 2 == 0 && Offered(screen->customiseButton.get())) {
    wardrobe_.customised = true;
    wardrobe_.startBody = game_.data->selectedBodyIndex;
    return TapIfReachable(screen->customiseButton.get(), Act::Customise);
  }
  return TapIfReachable(screen->backButton.get(), Act::LeaveCharacters);
}

Act AutoplayScreens::OnCustomise() {
  UICharacter* screen = ui_.character();
  if (wardrobe_.mixDone) {
    if (!wardrobe_.mixEquipped && Offered(screen->equipCustomisedButton.get())) {
      wardrobe_.mixEquipped = true;
      const charrules::Triple t = screen->edited();
      if (t.head != t.body && t.body != t.legs && t.head != t.legs) ++mixesOfThree_;
      return TapIfReachable(screen->equipCustomisedButton.get(), Act::EquipMix);
    }
    return TapIfReachable(screen->customiseButton.get(), Act::CustomiseDone);
  }
  // Head of the next character, then a body of another, then legs of a third where there is one.
  const charrules::Triple t = screen->edited();
  auto arrow = [&](int _part) { return screen->prevNextButtons[static_cast<size_t>(_part * 2 + 1)].get(); };
  if (!wardrobe_.headTapped) {
    wardrobe_.headTapped = true;
    return TapIfReachable(arrow(0), Act::PartArrow);
  }
  constexpr int kMaxTaps = 8;
  if ((t.body == t.head || t.body == wardrobe_.startBody) && wardrobe_.bodyTaps < kMaxTaps) {
    ++wardrobe_.bodyTaps;
    return TapIfReachable(arrow(1), Act::PartArrow);
  }
  if ((t.legs == t.head || t.legs == t.body) && wardrobe_.legsTaps < kMaxTaps) {
    ++wardrobe_.legsTaps;
    return TapIfReachable(arrow(2), Act::PartArrow);
  }
  wardrobe_.mixDone = true;
  return Act::Wait;
}

Act AutoplayScreens::ScrollTowards(engine::GameObject* _button, const std::string& _uid) {
  UIScroll* scroll = ui_.mainMenu()->uiScroll;
  if (!scroll || !scroll->canScroll) return Act::Wait;
  const auto centre = finger_.Centre(_button);
  if (!centre) return Stuck("the button of level " + _uid + " is not on a canvas");
  if (scrolls_ > 0) stillScrolls_ = std::fabs(scroll->offset - lastOffset_) < 1.0f ? stillScrolls_ + 1 : 0;
  if (stillScrolls_ >= 3) return Stuck("the map does not scroll to the button of level " + _uid);
  if (++scrolls_ > 60) return Stuck("the button of level " + _uid + " cannot be pressed");
  lastOffset_ = scroll->offset;
  const engine::Vec2 size = finger_.ScreenSize();
  // Bring the button to the middle of the screen; once there (and still covered), nudge it on.
  float dy = size.y * 0.5f - centre->y;
  if (std::fabs(dy) < size.y * 0.05f) dy = size.y * 0.2f * ((scrolls_ % 2) ? 1.0f : -1.0f);
  dy = std::clamp(dy, -size.y * 0.35f, size.y * 0.35f);
  // Start where a press opens nothing, so the drag cannot end in a tap.
  const float y0 = size.y * 0.5f - dy * 0.5f;
  engine::Vec2 from(size.x * 0.5f, y0);
  for (float fx : {0.5f, 0.35f, 0.65f, 0.2f, 0.8f})
    if (!finger_.ClickTargetAt({size.x * fx, y0})) {
      from.x = size.x * fx;
      break;
    }
  finger_.Drag(from, from + engine::Vec2(0, dy), 12);
  return Did(Act::Scroll);
}

int AutoplayScreens::Spins(prizeType _kind) const {
  const auto k = static_cast<size_t>(_kind);
  return k < spins_.size() ? spins_[k] : 0;
}

bool AutoplayScreens::CanPaySpin() const {
  const PlayerProfile& p = ui_.profile();
  // The first spin's tutorial raises the coins to its price; a free spin won earlier waits.
  return !p.tutorialSpinFinished || economy::SpinReady(p.coinsCount, p.spinCount, p.freeSpinsWaiting);
}

bool AutoplayScreens::FreeSpinOffered() const {
  const PlayerProfile& p = ui_.profile();
  const int today = DateTime::UtcNow(p.profileServices().clock).UtcDayOfMonth();
  const auto& video = game_.adverts().rewardedPlacement;
  return p.tutorialSpinFinished && NotEnoughCoinsLayout(p.freeSpinCount, p.lastFreeSpinDay, today).freeSpinButtonShown &&
         video && video->IsReady();
}

Act AutoplayScreens::TowardsPrizeMachine() {
  engine::GameObject* button = ui_.mainMenu()->prizeMachineButton.get();
  if (!Offered(button) || prizeOpens_ > 0 || !(CanPaySpin() || FreeSpinOffered()) || !finger_.Reach(button))
    return Act::None;
  ++prizeOpens_;
  spinsThisVisit_ = 0;
  return TapIfReachable(button, Act::OpenPrizeMachine);
}

Act AutoplayScreens::OnPrizeMachine() {
  UIPrizeMachine* m = Machine(ui_);
  if (!m || !Shown(m->gameObject())) return Act::Wait;
  // The machine drops in; its buttons are pressed once it stands.
  if (auto* r = m->machine ? m->machine->GetComponent<engine::RectTransform>() : nullptr; r && r->anchoredPosition().y != 0.0f)
    return Act::Wait;
  switch (m->phase()) {
    case UIPrizeMachine::Phase::Spinning: return Act::Wait;
    case UIPrizeMachine::Phase::PrizeShown: {
      if (!prizeCounted_) {
        prizeCounted_ = true;
        const auto k = static_cast<size_t>(m->prize);
        if (k < spins_.size()) ++spins_[k];
        engine::log::Info("autoplay: won a prize of {} ({})", ToString(m->prize), m->spinText->text);
      }
      // A dialog over the prize first: the character dialogue's OK, the full set's "later".
      const std::pair<engine::GameObject*, const char*> dialogs[] = {{m->characterDialogue.get(), "ButtonTutorial"},
                                                                     {m->fullBodySetDialogue.get(), "ButtonEquipLater"}};
      for (const auto& [dialog, name] : dialogs)
        if (Shown(dialog)) {
          engine::GameObject* b = dialog->FindInDescendants(name);
          return Offered(b) ? TapIfReachable(b, Act::Dialog) : Act::Wait;
        }
      if (!Offered(m->buttonClaimAll.get())) return Act::Wait;
      return TapIfReachable(m->buttonClaimAll.get(), Act::ClaimPrize);
    }
    case UIPrizeMachine::Phase::Ready: break;
  }
  // Short of coins, the spin button opens the not-enough-coins dialog and its free spin.
  if (spinsThisVisit_ < kSpinsPerVisit && (CanPaySpin() || FreeSpinOffered()) && Offered(m->buttonSpin.get())) {
    const bool free = ui_.profile().tutorialSpinFinished && ui_.profile().freeSpinsWaiting > 0;
    const Act a = TapIfReachable(m->buttonSpin.get(), Act::Spin);
    if (a == Act::Spin) {
      ++spinsThisVisit_;
      prizeCounted_ = false;
      if (free) ++freeSpins_;
    }
    return a;
  }
  if (!Offered(m->buttonBack.get())) return Stuck("the prize machine offers neither a spin nor the way back");
  return TapIfReachable(m->buttonBack.get(), Act::LeavePrizeMachine);
}

Act AutoplayScreens::OnAdvertOverlay() {
  GameAdverts& ads = game_.adverts();
  using Panel = GameAdverts::Panel;
  if (ads.AdvertPlaying()) return Act::Wait;  // it ends by itself
  switch (ads.panel()) {
    case Panel::None: return Act::None;
    case Panel::AdBreak: return Act::Wait;  // the break's interstitial ends it by itself
    case Panel::Connecting:
      // The video comes within the connect's wait, or the player gives up when it runs out.
      if (ads.connectingFill() > 0.02f) return Act::Wait;
      break;
    case Panel::NoAds:
      // No video yet: the player reads it and asks again a little later (the video loads meanwhile).
      if (++noVideoFrames_ < kNoVideoFrames) return Act::Wait;
      break;
    case Panel::FreeSpinPostAd: {
      // The free spin just won: spun at once through the reward's own button.
      engine::GameObject* panel = ui_.UIVideoAd ? ui_.UIVideoAd->FindInDescendants("AdReward") : nullptr;
      engine::GameObject* spin = panel ? panel->FindInDescendants("ButtonSpin") : nullptr;
      if (!Offered(spin)) return Stuck("the free spin's reward offers no Spin");
      const Act a = TapIfReachable(spin, Act::FreeSpin);
      if (a == Act::FreeSpin) {
        ++freeSpins_;
        prizeCounted_ = false;
      }
      return a;
    }
    default: break;
  }
  noVideoFrames_ = 0;
  ads.Close();
  return Did(Act::CloseAd);
}
