/*
 * Drives a bar of three tabs. A tap goes through Go, which asks GameUI to change the state and
 * does not touch the tabs itself; the marking follows when Show reads screenstate::current. Show
 * starts the slide from below, and Update moves the bar and then eases the icon sizes, one after
 * the other. ReadFields refuses a layout with a missing part, which is why the later methods use
 * the references without checking them.
 */
#include "screens/UIDeck.h"

#include <algorithm>

#include "content/Data.h"
#include "content/Economy.h"
#include "content/PlayerProfile.h"
#include "engine/core/Log.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "screens/GameUI.h"
#include "screens/ScreenState.h"
#include "screens/UIMainMenu.h"
#include "screens/UIScroll.h"

namespace {

engine::RectTransform* RectOf(const engine::Ref<engine::GameObject>& _o) {
  return _o ? _o->GetComponent<engine::RectTransform>() : nullptr;
}

void SetButtonSprite(const engine::Ref<engine::GameObject>& _button, const std::string& _sprite) {
  if (_button)
    if (auto* img = _button->GetComponent<engine::Image>()) img->sprite = _sprite;
}

float Towards(float _value, float _target, float _step) {
  return _value < _target ? std::min(_value + _step, _target) : std::max(_value - _step, _target);
}

}  // namespace

void UIDeck::ReadFields(const engine::FieldReader& f) {
  deck.Reset(f.Object("deck"));
  buttonCharacters.Reset(f.Object("buttonCharacters"));
  buttonMap.Reset(f.Object("buttonMap"));
  buttonSpin.Reset(f.Object("buttonSpin"));
  tutorialPanel.Reset(f.Object("tutorialPanel"));
  handTutorial.Reset(f.Object("handTutorial"));
  imageCharacters.Reset(f.ComponentRef<engine::Image>("imageCharacters"));
  imageMap.Reset(f.ComponentRef<engine::Image>("imageMap"));
  imageSpin.Reset(f.ComponentRef<engine::Image>("imageSpin"));
  auto sprites = [&](const char* _field, std::array<std::string, 2>& _out) {
    const std::vector<std::string> s = f.Strings(_field);
    // The two entries are indexed right after this, so a list of another length has to end here.
    if (s.size() != 2) f.Fail(_field, "expected two sprites: normal, active tab");
    _out = {s[0], s[1]};
  };
  sprites("imageCharacterSprites", imageCharacterSprites);
  sprites("imageMapSprites", imageMapSprites);
  sprites("imageSpinSprites", imageSpinSprites);
  selectedScale = f.Float("selectedScale", selectedScale);
  unselectedScale = f.Float("unselectedScale", unselectedScale);
  scaleSpeed = f.Float("scaleSpeed", scaleSpeed);
  // Checked after the reads, so one table covers the nine references that Awake, Show, Hide and
  // Update dereference.
  const std::pair<const char*, bool> required[] = {
      {"deck", !!deck},           {"buttonCharacters", !!buttonCharacters}, {"buttonMap", !!buttonMap},
      {"buttonSpin", !!buttonSpin}, {"tutorialPanel", !!tutorialPanel},   {"handTutorial", !!handTutorial},
      {"imageCharacters", !!imageCharacters}, {"imageMap", !!imageMap},   {"imageSpin", !!imageSpin}};
  for (const auto& [name, present] : required)
    if (!present) f.Fail(name, "the deck needs it");
  // Show, Hide and Update move the bar through this transform without a null test.
  if (!RectOf(deck)) f.Fail("deck", "the bar has no RectTransform");
}

void UIDeck::Awake() {
  auto bind = [](const ObjRef& _button, std::function<void()> _f) {
    if (auto* b = _button->GetComponent<engine::Button>()) b->onClick.AddListener(std::move(_f));
  };
  bind(buttonCharacters, [this] { ButtonCharacters(); });
  bind(buttonMap, [this] { ButtonMap(); });
  bind(buttonSpin, [this] { ButtonSpin(); });
}

void UIDeck::Go(gameState _state, const ObjRef& _screen, const char* _name) {
  GameUI& ui = GameUI::Current();
  // The missing screen is tested before the state, so that a tap on such a tab is logged and the
  // player stays where they are.
  if (!_screen) {
    engine::log::Warn("deck: no {} screen in the interface; the tab stays", _name);
    return;
  }
  // A tap on the tab already open does nothing, so the screen is not entered a second time.
  if (screenstate::current == _state) return;
  ui.ChangeState(_state);
}

void UIDeck::ButtonCharacters() { Go(gameState::Character, GameUI::Current().UICharacter, "character"); }
void UIDeck::ButtonMap() { Go(gameState::MainMenu, GameUI::Current().UIMainMenu, "map"); }
void UIDeck::ButtonSpin() { Go(gameState::PrizeMachine, GameUI::Current().UIPrizeMachine, "prize machine"); }

void UIDeck::Show() {
  GameUI& ui = GameUI::Current();
  const PlayerProfile& profile = ui.profile();
  // The spin tutorial waits for the first tutorial to be finished and for at least four unlocked
  // levels, and it stops showing once tutorialSpinFinished is set.
  const bool tutorial = profile.tutorialFinished && ui.content().GetUnlockedLevelCount(0) >= 4 &&
                        !profile.tutorialSpinFinished && ui.UIPrizeMachine;
  tutorialPanel->SetActive(tutorial);
  handTutorial->SetActive(tutorial);
  if (tutorial)
    if (UIMainMenu* map = ui.mainMenu(); map && map->uiScroll) map->uiScroll->canScroll = false;
  engine::RectTransform* bar = RectOf(deck);
  // Only a hidden bar is sent below the screen, before it is activated, so it is not seen in place
  // for a frame. A Show while it is up just updates the tabs, without a new slide.
  if (!shown) {
    bar->SetAnchoredPosition({bar->anchoredPosition().x, kHiddenY});
    gameObject()->SetActive(true);
    shown = true;
  }
  const gameState state = screenstate::current;
  // A state that has no tab keeps the last one. Before the first match currentTab is -1, and the
  // three buttons then get their normal sprites.
  currentTab = state == gameState::Character ? 0 : state == gameState::MainMenu ? 1 : state == gameState::PrizeMachine ? 2 : currentTab;
  SetButtonSprite(buttonCharacters, imageCharacterSprites[currentTab == 0 ? 1 : 0]);
  SetButtonSprite(buttonMap, imageMapSprites[currentTab == 1 ? 1 : 0]);
  SetButtonSprite(buttonSpin, imageSpinSprites[currentTab == 2 ? 1 : 0]);
  if (auto* img = ui.spinReadyImage.get()) img->SetEnabled(economy::SpinReady(profile.coinsCount, profile.spinCount, profile.freeSpinsWaiting));
}

void UIDeck::Hide() {
  engine::RectTransform* bar = RectOf(deck);
  // The flag and the position go back together, so the next Show slides in again.
  bar->SetAnchoredPosition({bar->anchoredPosition().x, kHiddenY});
  shown = false;
  gameObject()->SetActive(false);
}

void UIDeck::Update() {
  if (!shown) return;
  engine::RectTransform* bar = RectOf(deck);
  const float dt = time().deltaTime;
  // The rise of 250 units takes about 0.21 s. A step may pass the goal: at 60 frames a second it
  // adds 20 units, going from 40 to 60, and the next frame sets exactly 50 below. Until then the
  // icons do not change size.
  if (bar->anchoredPosition().y < kShownY) {
    bar->SetAnchoredPosition({bar->anchoredPosition().x, bar->anchoredPosition().y + kSlideSpeed * dt});
    return;
  }
  bar->SetAnchoredPosition({0.0f, kShownY});
  float* scales[3] = {&scaleCharacters, &scaleMap, &scaleSpin};
  // With the default values an icon goes from 0.8 to 1.0 in 0.1 s. The clamp needs unselectedScale
  // to be no greater than selectedScale, also when the layout sets them.
  for (int i = 0; i < 3; ++i) {
    *scales[i] = Towards(*scales[i], i == currentTab ? selectedScale : unselectedScale, scaleSpeed * dt);
    *scales[i] = std::clamp(*scales[i], unselectedScale, selectedScale);
  }
  const ObjRef* buttons[3] = {&buttonCharacters, &buttonMap, &buttonSpin};
  engine::Image* icons[3] = {imageCharacters.get(), imageMap.get(), imageSpin.get()};
  for (int i = 0; i < 3; ++i) {
    // The button takes its size at once; only the icon is eased.
    const float b = i == currentTab ? kActiveButtonScale : 1.0f;
    (*buttons[i])->SetLocalScale(engine::Vec3(b, b, 1.0f));
    icons[i]->gameObject()->SetLocalScale(engine::Vec3(*scales[i], *scales[i], 1.0f));
  }
}
