#include "screens/UIMainMenu.h"

#include <algorithm>

#include "content/Data.h"
#include "content/DataRecords.h"
#include "engine/core/Log.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIClone.h"
#include "game/GameState.h"
#include "screens/GameUI.h"
#include "screens/UILevel.h"
#include "screens/UIScroll.h"

namespace {

void Place(engine::GameObject* _o, const engine::Vec2& _p) {
  if (!_o) return;
  if (auto* r = _o->GetComponent<engine::RectTransform>()) r->SetAnchoredPosition(_p);
  else _o->localPosition = engine::Vec3(_p, 0.0f);
}

engine::Vec2 PositionOf(engine::GameObject* _o) {
  if (!_o) return {0, 0};
  if (auto* r = _o->GetComponent<engine::RectTransform>()) return r->anchoredPosition();
  return {_o->localPosition.x, _o->localPosition.y};
}

engine::GameObject* Child(engine::GameObject* _o, const char* _name) { return _o ? _o->Find(_name) : nullptr; }

void SetChildText(engine::GameObject* _o, const char* _name, const std::string& _s) {
  if (auto* c = Child(_o, _name))
    if (auto* t = c->GetComponent<engine::Text>()) t->SetText(_s);
}

// Shown locations by position.
std::vector<int> ShownPositions(const Data& _d) {
  std::vector<int> out;
  for (int p = 0; p < _d.locations.Length(); ++p)
    if (_d.locations[p] && _d.locations[p]->showOnMap) out.push_back(p);
  return out;
}

}  // namespace

void UIMainMenu::ReadFields(const engine::FieldReader& f) {
  uiLevel.Reset(f.Object("uiLevel"));
  uiGate.Reset(f.Object("uiGate"));
  background.Reset(f.Object("background"));
  backgroundGate.Reset(f.Object("backgroundGate"));
  levelsHolder.Reset(f.Object("levelsHolder"));
  arrowImage.Reset(f.Object("arrowImage"));
  pirateWorldButton.Reset(f.Object("pirateWorldButton"));
  pirateWorldButtonReady.Reset(f.Object("pirateWorldButtonReady"));
  if (auto* o = f.Object("pirateWorldBonesCount")) pirateWorldBonesCount.Reset(o->GetComponent<engine::Text>());
  // The scroller is bound with the layout, so the dialogs and buttons reach it before the map's
  // first activation.
  if (!uiScroll && gameObject()) uiScroll = gameObject()->GetComponent<UIScroll>();
}

void UIMainMenu::Awake() {
  if (!uiScroll) uiScroll = gameObject()->GetComponent<UIScroll>();
  if (!uiScroll) uiScroll = gameObject()->AddComponent<UIScroll>();
  for (auto* ref : {&pirateWorldButton, &pirateWorldButtonReady})
    if (auto* o = ref->get())
      if (auto* b = o->GetComponent<engine::Button>()) b->onClick.AddListener([this] { PirateWorldButton(); });
  uiScroll->horizontal = false;
  uiScroll->snap = false;
}

UILevel* UIMainMenu::Button(int _k) const {
  if (_k < 0 || _k >= static_cast<int>(levels_.size())) return nullptr;
  auto* o = levels_[static_cast<size_t>(_k)].get();
  return o ? o->GetComponent<UILevel>() : nullptr;
}

void UIMainMenu::ClearMap() {
  for (auto* list : {&levels_, &gates_, &bands_})
    for (auto& r : *list)
      if (auto* o = r.get()) scene().Destroy(o);
  levels_.clear();
  gates_.clear();
  bands_.clear();
  gateLocationPositions_.clear();
}

float UIMainMenu::InitLevels(int& _count) {
  _count = 0;
  for (auto* t : {background.get(), backgroundGate.get()})
    if (t) t->SetActive(false);
  ClearMap();
  Data* data = Data::Instance();
  if (!data) return 0.0f;
  const std::vector<int> shown = ShownPositions(*data);
  std::vector<mapgeo::BandInput> in;
  for (size_t g = 0; g < shown.size(); ++g) {
    const Data::Location* loc = data->locations[shown[g]];
    mapgeo::BandInput b;
    for (const auto& l : loc->levels) b.levelUnlocked.push_back(l && l->unlocked);
    b.unlocked = loc->unlocked;
    if (g + 1 < shown.size()) {
      const Data::Location* next = data->locations[shown[g + 1]];
      b.nextName = next->name;
      b.nextUnlocked = next->unlocked;
    }
    in.push_back(std::move(b));
  }
  layout_ = mapgeo::BuildMapLayout(in, canvasWidth);
  engine::GameObject* holder = levelsHolder.get() ? levelsHolder.get() : gameObject();
  for (size_t g = 0; g < shown.size(); ++g) {
    const mapgeo::Band& band = layout_.bands[g];
    if (auto* t = background.get()) {
      auto* o = engine::UIClone(t, holder);
      o->SetActive(true);
      Place(o, band.position);
      if (auto* r = o->GetComponent<engine::RectTransform>()) r->sizeDelta = band.size;
      o->SetSiblingIndex(0);
      bands_.emplace_back(o);
    }
    if (auto* t = backgroundGate.get()) {
      auto* o = engine::UIClone(t, holder);
      o->SetActive(true);
      Place(o, band.gateBandPosition);
      if (auto* r = o->GetComponent<engine::RectTransform>()) r->sizeDelta = band.size;
      if (auto* text = Child(o, "Text")) text->SetActive(band.gateTextShown);
      o->SetSiblingIndex(0);
      bands_.emplace_back(o);
    }
    engine::GameObject* gate = uiGate.get() ? engine::UIClone(uiGate.get(), holder) : nullptr;
    if (gate) {
      gate->SetActive(band.gateVisible);
      Place(gate, band.gatePosition);
      SetChildText(gate, "StarCount", "0/0");
      SetChildText(gate, "Name", band.gateName);
      if (auto* lock = Child(gate, "Lock")) lock->SetActive(band.lockShown);
      if (auto* door = Child(gate, "Gate")) Place(door, {band.gateImageX, PositionOf(door).y});
      gate->SetSiblingIndex(1 << 30);
    }
    gates_.emplace_back(gate);
    gateLocationPositions_.push_back(shown[g]);
    const Data::Location* loc = data->locations[shown[g]];
    for (size_t i = 0; i < loc->levels.size(); ++i) {
      const int k = band.firstButton + static_cast<int>(i);
      const Data::Level* level = loc->levels[i].get();
      engine::GameObject* o = uiLevel.get() ? engine::UIClone(uiLevel.get(), holder) : nullptr;
      levels_.emplace_back(o);
      if (!o || !level) continue;
      o->SetActive(true);
      Place(o, layout_.buttons[static_cast<size_t>(k)]);
      if (auto* b = o->GetComponent<UILevel>()) {
        b->levelNumber = static_cast<int>(i) + 1;
        b->levelId = level->uid;
        b->locationId = loc->id;
        b->sublocationId = level->sublocationId;
        b->levelIndex = level->index;
        b->originalPositon = layout_.buttons[static_cast<size_t>(k)];
        if (auto* t = b->numberText.get()) t->SetText(std::to_string(k + 1));
      }
      RefreshButton(k);
    }
  }
  _count = layout_.scrollItems;
  return layout_.scrollHeight;
}

void UIMainMenu::RefreshButton(int _k) {
  UILevel* b = Button(_k);
  Data* data = Data::Instance();
  const Data::Level* level = (b && data) ? data->GetLevel(b->levelId) : nullptr;
  if (!level) return;
  if (auto* img = b->levelImage.get())
    img->sprite = !level->unlocked ? b->levelLockedImage
                  : level->type != levelType::SingleJump ? b->levelUnlockedImagePink
                                                         : b->levelUnlockedImage;
  if (auto* lock = b->lockIcon.get()) lock->SetActive(!level->unlocked);
  if (auto* t = b->numberText.get()) t->gameObject()->SetActive(level->unlocked);
  b->SetStars(static_cast<int>(level->challenges.size()), level->GetCompletedChallengesCount());
}

void UIMainMenu::ApplyScrollRange() {
  if (!uiScroll) return;
  uiScroll->itemsCount = layout_.scrollItems;
  uiScroll->buttonSize = {200.0f, layout_.ItemHeight()};
  uiScroll->offset = uiScroll->Clamp(uiScroll->offset);
}

void UIMainMenu::UpdateLevels() {
  Data* data = Data::Instance();
  if (!data) return;
  // Scroll height from the current lock state of the shown locations.
  const std::vector<int> shown = ShownPositions(*data);
  layout_.scrollHeight = 0;
  layout_.scrollItems = 0;
  for (size_t g = 0; g < shown.size() && g < layout_.bands.size(); ++g) {
    const Data::Location* loc = data->locations[shown[g]];
    if (!loc->unlocked) continue;
    layout_.scrollHeight = lockedGateTopOffset + layout_.bands[g].gatePosition.y + locationGap * 0.5f;
    layout_.scrollItems += static_cast<int>(loc->levels.size());
  }
  ApplyScrollRange();
  std::vector<bool> unlocked;
  for (int k = 0; k < static_cast<int>(levels_.size()); ++k) {
    RefreshButton(k);
    const UILevel* b = Button(k);
    const Data::Level* level = b ? data->GetLevel(b->levelId) : nullptr;
    unlocked.push_back(level && level->unlocked);
  }
  for (int k = 0; k < static_cast<int>(unlocked.size()); ++k)
    if (unlocked[static_cast<size_t>(k)] && (k + 1 == static_cast<int>(unlocked.size()) || !unlocked[static_cast<size_t>(k + 1)]))
      if (auto* o = levels_[static_cast<size_t>(k)].get()) o->SetSiblingIndex(1 << 30);
  const int pick = mapgeo::SelectOnRefresh(selectedLevelIndex, unlocked);
  if (pick != selectedLevelIndex) {
    selectedLevelIndex = pick;
    snapToSelected = true;
  }
  mapgeo::BuildPaths(layout_.buttons, unlocked, layout_.unlockedPath, layout_.lockedPath);
  PlaceArrow();
}

void UIMainMenu::PlaceArrow() {
  if (selectedLevelIndex < 0 || selectedLevelIndex >= static_cast<int>(layout_.buttons.size())) return;
  const engine::Vec2 p = layout_.buttons[static_cast<size_t>(selectedLevelIndex)];
  Place(arrowImage.get(), {p.x, p.y + mapgeo::kArrowAbove});
}

void UIMainMenu::UnlockLevels() {
  Data* data = Data::Instance();
  if (!data) return;
  for (Data::Level* l : data->ApplyLevelUnlockRule())
    if (l) PlayUnlockLevelAnimation(l->uid);
}

bool UIMainMenu::UpdateGates() {
  Data* data = Data::Instance();
  if (!data) return false;
  bool any = false;
  for (const Data::GateResult& r : data->ApplyGateRule()) {
    for (size_t g = 0; g < gateLocationPositions_.size(); ++g)
      if (gateLocationPositions_[g] == r.locationPosition)
        SetChildText(gates_[g].get(), "StarCount", std::to_string(r.runningStars) + "/" + std::to_string(r.starGateCount));
    if (r.opened) {
      any = true;
      PlayUnlockLocationAnimation(r.openedLocationId);
    }
  }
  return any;
}

void UIMainMenu::PlayUnlockLocationAnimation(int _locationId) {
  engine::log::Debug("PlayUnlockLocationAnimation: {}", _locationId);
  Data* data = Data::Instance();
  if (!data) return;
  for (size_t g = 0; g < gateLocationPositions_.size(); ++g) {
    Data::Location* loc = data->locations[gateLocationPositions_[g]];
    if (!loc || loc->id != _locationId) continue;
    loc->unlocked = true;
    if (g == 0) return;
    // The gate below the location opens: the map glides to the first button behind it.
    const int target = layout_.bands[g - 1].levelCounter;
    if (uiScroll) uiScroll->selectedItemIndex = target;
    snapToSelected = true;
    if (engine::GameObject* gate = gates_[g - 1].get()) {
      if (auto* lock = Child(gate, "Lock")) lock->SetActive(false);
      if (auto* door = Child(gate, "Gate")) Place(door, {-700.0f, PositionOf(door).y});
    }
    UpdateLevels();
    UnlockLevels();
    return;
  }
}

void UIMainMenu::PlayUnlockLevelAnimation(const std::string& _levelUid) {
  for (int k = 0; k < static_cast<int>(levels_.size()); ++k) {
    UILevel* b = Button(k);
    if (!b || b->levelId != _levelUid) continue;
    selectedLevelIndex = k;
    const engine::Vec2 p = layout_.buttons[static_cast<size_t>(k)];
    b->PlayUnlockAnim({p.x, p.y + mapgeo::kArrowAbove});
    return;
  }
}

void UIMainMenu::UpdateItems() {
  if (!uiScroll) return;
  const float offset = uiScroll->offset;
  if (auto* h = levelsHolder.get()) Place(h, {PositionOf(h).x, offset});
  const float h = canvasHeight;
  for (size_t k = 0; k < levels_.size() && k < layout_.buttons.size(); ++k)
    if (auto* o = levels_[k].get()) o->SetActive(mapgeo::ItemVisible(layout_.buttons[k].y, offset, h));
  for (size_t g = 0; g + 1 < gates_.size(); ++g)
    if (auto* o = gates_[g].get()) o->SetActive(mapgeo::ItemVisible(layout_.bands[g].gatePosition.y, offset, h));
}

void UIMainMenu::Start() {
  if (auto* t = uiLevel.get()) t->SetActive(false);
  if (auto* t = uiGate.get()) t->SetActive(false);
  if (auto* h = levelsHolder.get()) Place(h, {0, 0});
  int n = 0;
  const float height = InitLevels(n);
  const float itemHeight = n > 0 ? height / static_cast<float>(n) : 0.0f;
  if (uiScroll)
    uiScroll->Init(false, false, n, {200.0f, itemHeight}, [this] { UpdateItems(); },
                   {canvasHeight / 2.3f, -0.25f * canvasHeight});
  if (!UpdateGates()) {
    UpdateLevels();
    UnlockLevels();
  }
  // A gate opened while starting leaves no selection yet: keep the scroller's own target then.
  if (uiScroll && selectedLevelIndex >= 0) uiScroll->selectedItemIndex = selectedLevelIndex;
  UpdatePirateWorldButtons();
  initialised = true;
  StartRoutine(HideLoadingScreenLater());
}

engine::Routine UIMainMenu::HideLoadingScreenLater() {
  co_await engine::WaitForSecondsRealtime(2.0f);
  HideLoadingScreen();
}

void UIMainMenu::HideLoadingScreen() {
  if (GameUI* ui = GameUI::Instance())
    if (auto* o = ui->UILoadingScreen.get()) o->SetActive(false);
}

void UIMainMenu::OnEnable() {
  if (!initialised) return;
  if (uiScroll) uiScroll->canScroll = true;
  if (!UpdateGates()) {
    UpdateLevels();
    UnlockLevels();
  }
  PlaceArrow();
  UpdatePirateWorldButtons();
  GameState* gs = GameState::Instance();
  Data* data = Data::Instance();
  if (gs && data && !gs->tutorialFinished && !data->tutorialLevelId1.empty() &&
      data->IsLevelCompleted(data->tutorialLevelId1)) {
    gs->tutorialFinished = true;
    gs->firstRun = false;
    gs->energyCount = std::max(gs->energyCount, static_cast<int>(GameState::baseEnergy));
  }
  if (gs) gs->SaveBase();
  HideLoadingScreen();
}

void UIMainMenu::Update() {
  if (!uiScroll) return;
  if (uiScroll->input && uiScroll->input->PointerHeld()) {
    snapToSelected = false;
  } else if (snapToSelected) {
    const int index = uiScroll->selectedItemIndex;
    if (index >= 0 && index < static_cast<int>(layout_.buttons.size())) {
      const float target = -layout_.buttons[static_cast<size_t>(index)].y;
      const float t = std::clamp(time().unscaledDeltaTime * 3.0f, 0.0f, 1.0f);
      uiScroll->offset = uiScroll->Clamp(uiScroll->offset + (target - uiScroll->offset) * t);
    }
  }
  if (auto* a = arrowImage.get()) a->SetSiblingIndex(1 << 30);
}

void UIMainMenu::UpdatePirateWorldButtons() {
  GameState* gs = GameState::Instance();
  const bool tutorialDone = gs && gs->tutorialSpinFinished;
  const int bones = gs ? gs->bonesCount : 0;
  if (auto* o = pirateWorldButton.get()) o->SetActive(tutorialDone && bones < pirateWorldBonesPrice);
  if (auto* o = pirateWorldButtonReady.get()) o->SetActive(tutorialDone && bones >= pirateWorldBonesPrice);
  if (auto* t = pirateWorldBonesCount.get())
    t->SetText(std::to_string(bones) + "/" + std::to_string(pirateWorldBonesPrice));
}

void UIMainMenu::ButtonPlay() {
  Data* data = Data::Instance();
  if (!data) return;
  data->selectedLocationId = selectedLocationId;
  data->selectedSublocationId = selectedSublocationId;
  data->selectedJumpIndex = 0;
  Data::Level* level = data->GetCurrentLevel();
  GameUI* ui = GameUI::Instance();
  if (!level || !level->unlocked) {
    if (ui) ui->ShowLevelLockedDialogue();
    return;
  }
  if (ui) ui->LoadLocation(selectedLocationId, selectedSublocationId, level->uid);
}

void UIMainMenu::ButtonLevel(int _index) { selectedLevelIndex = _index; }

void UIMainMenu::ButtonMultiplayer() {
  engine::log::Debug("multiplayer");
  Data* data = Data::Instance();
  if (!data) return;
  data->selectedLocationId = kMultiplayerLocationId;
  data->selectedSublocationId = 0;
  data->selectedLevelIndex = 0;
  data->selectedJumpIndex = 0;
  const Data::Level* level = data->GetCurrentLevel();
  if (GameUI* ui = GameUI::Instance()) ui->LoadLocation(kMultiplayerLocationId, 0, level ? level->uid : std::string());
}

void UIMainMenu::PirateWorldButton() {
  if (GameUI* ui = GameUI::Instance()) ui->ShowPirateWorldDialogue();
}

void UIMainMenu::PirateWorldButtonPlay() {
  GameState* gs = GameState::Instance();
  Data* data = Data::Instance();
  if (!gs || !data || data->pirateLevelIds.empty()) return;
  gs->bonesCount = 0;
  UpdatePirateWorldButtons();
  const int stories = static_cast<int>(data->pirateLevelIds.size());
  const int s = ((gs->completedPirateWorlds % stories) + stories) % stories;
  engine::log::Debug("pirate story index: {}", s);
  const auto& story = data->pirateLevelIds[static_cast<size_t>(s)];
  for (size_t i = 0; i < gs->currentPirateLevelIndexes.size(); ++i)
    gs->currentPirateLevelIndexes[i] = i < story.size() ? data->GetLevelIndex(story[i]) : -1;
  gs->currentPirateLevelIndex = 0;
  ++pirateRunSerial;
  data->selectedLocationId = kPirateLocationId;
  data->selectedSublocationId = 0;
  data->selectedLevelIndex = gs->currentPirateLevelIndexes[0];
  data->selectedJumpIndex = 0;
  selectedLevelIndex = gs->currentPirateLevelIndexes[0];
  selectedLocationId = kPirateLocationId;
  selectedSublocationId = 0;
  const Data::Level* level = data->GetCurrentLevel();
  if (GameUI* ui = GameUI::Instance()) ui->LoadLocation(kPirateLocationId, 0, level ? level->uid : std::string());
}
