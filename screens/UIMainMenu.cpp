// The world map: building the bands, gates, buttons, decorations and path lines, refreshing
// them, the gates' and levels' opening, scrolling, and the screen's start and show steps.
#include "screens/UIMainMenu.h"

#include <algorithm>

#include "content/Data.h"
#include "content/DataRecords.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIClone.h"
#include "gameplay/GamePlayer.h"
#include "gameplay/PlayContext.h"
#include "content/PlayerProfile.h"
#include "screens/ScreenHost.h"
#include "screens/GameUI.h"
#include "screens/UIGate.h"
#include "screens/UILevel.h"
#include "screens/UIScroll.h"

namespace {

// Uses the anchored position when the object has a RectTransform and the local position at depth 0
// otherwise. A null object is ignored, so callers such as PlaceArrow pass a reference's target
// without checking it.
void Place(engine::GameObject* _o, const engine::Vec2& _p) {
  if (!_o) return;
  if (auto* r = _o->GetComponent<engine::RectTransform>()) r->SetAnchoredPosition(_p);
  else _o->SetLocalPosition(engine::Vec3(_p, 0.0f));
}

// Reads the same kind of position that Place writes, so a caller can change one axis and keep the
// other: a gate's door keeps its y, the levels holder keeps its x. Null gives the origin.
engine::Vec2 PositionOf(engine::GameObject* _o) {
  if (!_o) return {0, 0};
  if (auto* r = _o->GetComponent<engine::RectTransform>()) return r->anchoredPosition();
  return {_o->localPosition().x, _o->localPosition().y};
}

// Shown locations by position.
std::vector<int> ShownPositions(const Data& _d) {
  std::vector<int> out;
  // Null and hidden locations are skipped, so an index into the result (the band) is not a
  // location position. With three locations and the middle one hidden the result is {0, 2}: band 1
  // is location position 2.
  for (int p = 0; p < _d.locations.Length(); ++p)
    if (_d.locations[p] && _d.locations[p]->showOnMap) out.push_back(p);
  return out;
}

// An empty name leaves the clone with its template's sprite.
void SetSprite(engine::GameObject* _o, const std::string& _sprite) {
  if (_sprite.empty() || !_o) return;
  if (auto* img = _o->GetComponent<engine::Image>()) img->sprite = _sprite;
}

// A line may have an "Inner" child with a Polyline of its own; both must get the same points, or
// the two strokes part.
void SetLine(engine::Polyline* _line, std::vector<engine::Vec2> _points) {
  if (!_line) return;
  if (engine::GameObject* inner = _line->gameObject()->Find("Inner"))
    if (auto* u = inner->GetComponent<engine::Polyline>()) u->SetPoints(_points);
  // Moved last, because the inner line above still needs the points.
  _line->SetPoints(std::move(_points));
}

}  // namespace

void UIMainMenu::ReadFields(const engine::FieldReader& f) {
  for (auto* o : f.Objects("debugButtons")) debugButtons.emplace_back(o);
  uiLevel.Reset(f.Object("uiLevel"));
  uiGate.Reset(f.Object("uiGate"));
  uiLevelElement.Reset(f.Object("uiLevelElement"));
  background.Reset(f.Object("background"));
  backgroundGate.Reset(f.Object("backgroundGate"));
  levelsHolder.Reset(f.Object("levelsHolder"));
  arrowImage.Reset(f.Object("arrowImage"));
  // A key that is absent from the layout leaves the reference as it was.
  if (f.Has("lockedLineRenderer")) lockedLineRenderer.Reset(f.ComponentRef<engine::Polyline>("lockedLineRenderer"));
  if (f.Has("unlockedLineRenderer"))
    unlockedLineRenderer.Reset(f.ComponentRef<engine::Polyline>("unlockedLineRenderer"));
  if (const auto* list = f.Raw("locationBackgrounds")) {
    if (!list->is_array()) f.Fail("locationBackgrounds", "expected a list of records");
    // The layout's list replaces the earlier one. Record g dresses the g-th shown band, not the
    // location with that id, so the order of the records matters.
    locationBackgrounds.clear();
    for (const auto& entry : *list) {
      if (!entry.is_object()) f.Fail("locationBackgrounds", "expected a list of records");
      const engine::FieldReader e = f.Sub(entry);
      LocationBackground b;
      b.backgroundImage = e.String("backgroundImage", "");
      b.gateImage = e.String("gateImage", "");
      if (e.Has("smallBbackgroundElementImages")) b.smallBbackgroundElementImages = e.Strings("smallBbackgroundElementImages");
      if (e.Has("backgroundElementImages")) b.backgroundElementImages = e.Strings("backgroundElementImages");
      locationBackgrounds.push_back(std::move(b));
    }
  }
  auto text = [&f](const char* name, TextRef& out) {
    if (f.Has(name)) out.Reset(f.ComponentRef<engine::Text>(name));
  };
  pirateWorldButton.Reset(f.Object("pirateWorldButton"));
  pirateWorldButtonReady.Reset(f.Object("pirateWorldButtonReady"));
  text("pirateWorldBonesCount", pirateWorldBonesCount);
  starRoadButton.Reset(f.Object("starRoadButton"));
  starRoadClaimButton.Reset(f.Object("starRoadClaimButton"));
  text("starRoadCountText", starRoadCountText);
  // By starRoadReward value: Coins, Head, Body (torso), Legs, FullCharacter, Energy, Bones.
  static const char* const kinds[kRewardKinds] = {"coins", "head", "torso", "legs", "fullBody", "energy", "bones"};
  // The key is built from the kind's name, so index 2 reads "srtorsoImage" and "srctorsoImage".
  // The arrays are indexed by reward value, so the names above must stay in that order.
  for (int i = 0; i < kRewardKinds; ++i) {
    srImages[static_cast<size_t>(i)].Reset(f.Object(std::string("sr") + kinds[i] + "Image"));
    srcImages[static_cast<size_t>(i)].Reset(f.Object(std::string("src") + kinds[i] + "Image"));
  }
  freeGift.Reset(f.Object("freeGift"));
  freeGiftPulse.Reset(f.Object("freeGiftPulse"));
  text("freeGiftText", freeGiftText);
  text("freeGiftTimerText", freeGiftTimerText);
  freeGiftReadyImage.Reset(f.Object("freeGiftReadyImage"));
  freeGiftGlowImage.Reset(f.Object("freeGiftGlowImage"));
  starterPackButton.Reset(f.Object("starterPackButton"));
  text("packTimerText", packTimerText);
  shopButton.Reset(f.Object("shopButton"));
  shopNewTag.Reset(f.Object("shopNewTag"));
  noAdsButton.Reset(f.Object("noAdsButton"));
  multiplayerButton.Reset(f.Object("multiplayerButton"));
  prizeMachineButton.Reset(f.Object("prizeMachineButton"));
  text("buttonGroupText", buttonGroupText);
  // The scroller is bound with the layout, so the dialogs and buttons reach it before the map's
  // first activation.
  if (!uiScroll && gameObject()) uiScroll = gameObject()->GetComponent<UIScroll>();
}

void UIMainMenu::Awake() {
  // ReadFields may have found the scroller already. After this step there is one even if the
  // layout has none. Snapping is off because Update does the map's own glide.
  if (!uiScroll) uiScroll = gameObject()->GetComponent<UIScroll>();
  if (!uiScroll) uiScroll = gameObject()->AddComponent<UIScroll>();
  uiScroll->horizontal = false;
  uiScroll->snap = false;
  BindButtons();
}

// Returns null for an index out of range, a clone that is gone or one without a UILevel. Callers
// rely on this: PlayUnlockLevelAnimation passes on the -1 that MapIndexOf gives for an unknown
// level.
UILevel* UIMainMenu::Button(int _k) const {
  if (_k < 0 || _k >= static_cast<int>(levels_.size())) return nullptr;
  auto* o = levels_[static_cast<size_t>(_k)].get();
  return o ? o->GetComponent<UILevel>() : nullptr;
}

// Gate g belongs to band g and leads to band g + 1, so the gate that opens a location is the one
// at the index before it. The result can be null, as with Button.
UIGate* UIMainMenu::Gate(int _g) const {
  if (_g < 0 || _g >= static_cast<int>(gates_.size())) return nullptr;
  auto* o = gates_[static_cast<size_t>(_g)].get();
  return o ? o->GetComponent<UIGate>() : nullptr;
}

int UIMainMenu::MapIndexOf(const std::string& _levelUid) const {
  for (int k = 0; k < static_cast<int>(levels_.size()); ++k)
    if (const UILevel* b = Button(k); b && b->levelId == _levelUid) return k;
  return -1;
}

// Without a levels holder the map's pieces hang directly under the screen's own object.
engine::GameObject* UIMainMenu::Holder() const { return levelsHolder.get() ? levelsHolder.get() : gameObject(); }

// The lists are read side by side by band or button index, so they are emptied together; clearing
// only some would pair a gate or button with the wrong data. Decorations are not listed here,
// since they are children of their band's holder.
void UIMainMenu::ClearMap() {
  for (auto* list : {&levels_, &gates_, &bands_, &gateBands_, &decorationHolders_})
    for (auto& r : *list)
      if (auto* o = r.get()) scene().Destroy(o);
  levels_.clear();
  gates_.clear();
  bands_.clear();
  gateBands_.clear();
  decorationHolders_.clear();
  gateLocationPositions_.clear();
}

// Rebuilds the map from the content: old pieces go, the geometry is computed for all bands, then
// each band's pieces are cloned and placed. Returns the scroll height and puts the number of
// scroll items in _count. The new clones get their lock state and stars here, but the path lines
// wait for UpdateLevels.
float UIMainMenu::InitLevels(int& _count) {
  _count = 0;
  for (auto* t : {background.get(), backgroundGate.get(), uiLevelElement.get()})
    if (t) t->SetActive(false);
  ClearMap();
  Data& data = GameUI::Current().content();
  const std::vector<int> shown = ShownPositions(data);
  std::vector<mapgeo::BandInput> in;
  for (size_t g = 0; g < shown.size(); ++g) {
    const Data::Location* loc = data.locations[shown[g]];
    mapgeo::BandInput b;
    // A null level counts as locked but keeps its slot, so the flags stay in step with the
    // location's levels.
    for (const auto& l : loc->levels) b.levelUnlocked.push_back(l && l->unlocked);
    b.unlocked = loc->unlocked;
    // The last band has no location after it and leaves the next fields at their defaults.
    if (g + 1 < shown.size()) {
      const Data::Location* next = data.locations[shown[g + 1]];
      b.nextName = next->name;
      b.nextUnlocked = next->unlocked;
    }
    in.push_back(std::move(b));
  }
  layout_ = mapgeo::BuildMapLayout(in, canvasWidth);
  engine::GameObject* holder = Holder();
  for (size_t g = 0; g < shown.size(); ++g) {
    const mapgeo::Band& band = layout_.bands[g];
    // With fewer records than bands, the later bands keep the templates' pictures and get no
    // decorations.
    const LocationBackground* look = g < locationBackgrounds.size() ? &locationBackgrounds[g] : nullptr;
    if (auto* t = background.get()) {
      auto* o = engine::UIClone(t, holder);
      o->SetActive(true);
      Place(o, band.position);
      if (auto* r = o->GetComponent<engine::RectTransform>()) r->SetSizeDeltaOnly(band.size);
      if (look) SetSprite(o, look->backgroundImage);
      bands_.emplace_back(o);
    }
    if (auto* t = backgroundGate.get()) {
      auto* o = engine::UIClone(t, holder);
      o->SetActive(true);
      Place(o, band.gateBandPosition);
      // Only the width follows the band; the height stays the template's.
      if (auto* r = o->GetComponent<engine::RectTransform>()) r->SetSizeDeltaOnly({band.size.x, r->sizeDelta().y});
      if (auto* text = o->Find("Text")) text->SetActive(band.gateTextShown);
      if (look) SetSprite(o, look->gateImage);
      gateBands_.emplace_back(o);
    }
    // Without a template a null is still added to the list below, so gate indices keep matching
    // band indices.
    engine::GameObject* gate = uiGate.get() ? engine::UIClone(uiGate.get(), holder) : nullptr;
    if (gate) {
      gate->SetActive(band.gateVisible);
      Place(gate, band.gatePosition);
      // The gate is as wide as its band and cuts what lies beyond (its open door, slid aside):
      // a window wider than the band shows a margin beside the map, and the door stays off it.
      if (auto* r = gate->GetComponent<engine::RectTransform>()) r->SetSizeDeltaOnly({band.size.x, r->sizeDelta().y});
      if (auto* c = gate->GetComponent<UIGate>()) {
        c->map = this;
        c->levelCounter = band.levelCounter;
        if (auto* t = c->starCountText.get()) t->SetText("0/0");
        if (auto* t = c->nameText.get()) {
          if (band.gateName.empty()) t->SetText("");
          else t->SetTerm(band.gateName);  // location names are terms, so they translate
        }
        if (auto* lock = c->lockImage.get()) lock->SetActive(band.lockShown);
        // The door is shifted along x only and keeps the height it has in the template.
        if (auto* door = c->gateImage.get()) Place(door, {band.gateImageX, PositionOf(door).y});
      }
    }
    gates_.emplace_back(gate);
    gateLocationPositions_.push_back(shown[g]);
    auto* decorations = scene().CreateObject("levelElementsHolder", holder);
    decorations->AddComponent<engine::RectTransform>();
    decorationHolders_.emplace_back(decorations);
    const Data::Location* loc = data.locations[shown[g]];
    for (size_t i = 0; i < loc->levels.size(); ++i) {
      // Index of the button over the whole map, counted across bands, as used by the layout's
      // button positions.
      const int k = mapgeo::ButtonIndex(layout_, static_cast<int>(g), static_cast<int>(i));
      const Data::Level* level = loc->levels[i].get();
      engine::GameObject* o = uiLevel.get() ? engine::UIClone(uiLevel.get(), holder) : nullptr;
      // Added before the check below, even when null, so that levels_[k] and layout_.buttons[k]
      // stay the same button. RefreshButton(k) at the end of the loop also needs the entry to be
      // there.
      levels_.emplace_back(o);
      if (!o || !level) continue;
      o->SetActive(true);
      Place(o, layout_.buttons[static_cast<size_t>(k)]);
      if (auto* b = o->GetComponent<UILevel>()) {
        // The level number restarts in each location, while the label shows the map-wide number.
        // If the first location has 10 levels, the third level of the second gets levelNumber 3,
        // mapIndex 12 and the label "13".
        b->levelNumber = static_cast<int>(i) + 1;
        b->mapIndex = k;
        b->levelId = level->uid;
        b->locationId = loc->id;
        b->sublocationId = level->sublocationId;
        b->levelIndex = level->index;
        b->originalPositon = layout_.buttons[static_cast<size_t>(k)];
        if (auto* t = b->numberText.get()) t->SetText(std::to_string(k + 1));
        if (auto* img = b->levelImage.get())
          img->color = level->type == levelType::PirateWorld ? GameUI::Current().pirateWorldDialogueColor
                                                              : engine::Vec4(1, 1, 1, 1);
      }
      RefreshButton(k);
    }
    // Comes after the band's buttons, because each decoration is linked to one of them.
    PlaceDecorations(g, decorations);
  }
  // Needs all bands' pieces to exist, since it numbers them across the whole map.
  LayerMapContent();
  _count = layout_.scrollItems;
  return layout_.scrollHeight;
}

// Decorations are picked with the global random generator, so they can differ from one build to
// the next. Nothing is placed without a template or without a look record for the band.
void UIMainMenu::PlaceDecorations(size_t _band, engine::GameObject* _holder) {
  engine::GameObject* tmpl = uiLevelElement.get();
  if (!tmpl || _band >= locationBackgrounds.size()) return;
  const LocationBackground& look = locationBackgrounds[_band];
  engine::Random& rng = engine::Random::Global();
  // The planner gets the lengths of both sprite lists, so that the sprite index it returns fits
  // the list chosen by `small` below.
  const auto plan = mapgeo::PlanDecorations(
      layout_, static_cast<int>(_band), static_cast<int>(look.smallBbackgroundElementImages.size()),
      static_cast<int>(look.backgroundElementImages.size()), [&rng](int lo, int hi) { return rng.Range(lo, hi); },
      [&rng] { return rng.Value(); });
  for (const mapgeo::Decoration& d : plan) {
    auto* o = engine::UIClone(tmpl, _holder);
    o->SetActive(true);
    const auto& list = d.small ? look.smallBbackgroundElementImages : look.backgroundElementImages;
    SetSprite(o, list[static_cast<size_t>(d.sprite)]);
    Place(o, d.position);
    // Mirrors by a negative x scale. Taking the absolute value first gives -0.8 for both 0.8 and
    // -0.8, so a template that is already flipped is not turned back.
    if (d.mirrored) o->SetLocalScale({-std::fabs(o->localScale().x), o->localScale().y, o->localScale().z});
    // A button holds one decoration; if several name the same button, the last one stays linked.
    if (UILevel* b = Button(d.button)) b->decoration.Reset(o);
  }
}

// Drawing order inside the map: the bands first, then the gate bands (each overlaps the next band),
// then the decorations, then the path lines, then buttons, gates and the rest (the gates above
// the buttons, the arrow on top).
void UIMainMenu::LayerMapContent() {
  int next = 0;
  for (auto* list : {&bands_, &gateBands_})
    for (auto& r : *list)
      if (auto* o = r.get()) o->SetSiblingIndex(next++);
  for (auto& r : decorationHolders_)
    if (auto* o = r.get()) o->SetSiblingIndex(next++);
  for (engine::Polyline* line : {lockedLineRenderer.get(), unlockedLineRenderer.get()})
    if (line) line->gameObject()->SetSiblingIndex(next++);
  for (auto& r : gates_)
    if (auto* o = r.get()) o->SetSiblingIndex(1 << 30);
}

// Takes the lock state, kind and stars from the content on each call, looked up by the button's
// level id. It can be called at any time after the content changes; a missing button or level is
// skipped.
void UIMainMenu::RefreshButton(int _k) {
  UILevel* b = Button(_k);
  Data& data = GameUI::Current().content();
  const Data::Level* level = b ? data.GetLevel(b->levelId) : nullptr;
  if (!level) return;
  // Locked wins over the kind: a locked level shows the locked picture whatever its type, and only
  // an unlocked one turns pink when it is not a single jump.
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
  // The range may have become shorter than the current offset, so the offset is clamped again
  // after the new range is set.
  uiScroll->offset = uiScroll->Clamp(uiScroll->offset);
}

// Takes one flag per button in map order. The flags split the buttons into an open and a locked
// path, each drawn by its own line.
void UIMainMenu::RefreshPaths(const std::vector<bool>& _unlocked) {
  mapgeo::BuildPaths(layout_.buttons, _unlocked, layout_.unlockedPath, layout_.lockedPath);
  std::vector<int> open, locked;
  mapgeo::PathIndices(_unlocked, open, locked);
  SetLine(unlockedLineRenderer.get(), mapgeo::PathLine(layout_, open));
  SetLine(lockedLineRenderer.get(), mapgeo::PathLine(layout_, locked));
}

// Brings the whole map in line with the content without rebuilding it: scroll range, buttons,
// drawing order, selection, paths, then the arrow. The arrow comes last because it needs the final
// selection.
void UIMainMenu::UpdateLevels() {
  Data& data = GameUI::Current().content();
  // Scroll height from the current lock state of the shown locations.
  const std::vector<int> shown = ShownPositions(data);
  layout_.scrollHeight = 0;
  layout_.scrollItems = 0;
  // Bounded by the bands as well, because the layout was built from the locations shown at that
  // time.
  for (size_t g = 0; g < shown.size() && g < layout_.bands.size(); ++g) {
    const Data::Location* loc = data.locations[shown[g]];
    if (!loc->unlocked) continue;
    // The height is overwritten, not summed, so the last unlocked location sets it, while the
    // items add up. With gates at y 1000 and 2000 and 10 and 12 levels, both unlocked, the height
    // is the top offset + 2000 + half the gap, and the items are 22.
    layout_.scrollHeight = lockedGateTopOffset + layout_.bands[g].gatePosition.y + locationGap * 0.5f;
    layout_.scrollItems += static_cast<int>(loc->levels.size());
  }
  ApplyScrollRange();
  std::vector<bool> unlocked;
  for (int k = 0; k < static_cast<int>(levels_.size()); ++k) {
    RefreshButton(k);
    const UILevel* b = Button(k);
    const Data::Level* level = b ? data.GetLevel(b->levelId) : nullptr;
    // A missing button or level counts as locked, so there is still one flag per button.
    unlocked.push_back(level && level->unlocked);
  }
  // Raises each unlocked button that is last on the map or followed by a locked one. Flags 1, 1,
  // 0, 1 raise buttons 1 and 3.
  for (int k = 0; k < static_cast<int>(unlocked.size()); ++k)
    if (unlocked[static_cast<size_t>(k)] && (k + 1 == static_cast<int>(unlocked.size()) || !unlocked[static_cast<size_t>(k + 1)]))
      if (auto* o = levels_[static_cast<size_t>(k)].get()) o->SetSiblingIndex(1 << 30);
  // The buttons just raised would now cover the gates, so the gates go on top again.
  for (auto& r : gates_)
    if (auto* o = r.get()) o->SetSiblingIndex(1 << 30);
  const int pick = mapgeo::SelectOnRefresh(selectedLevelIndex, unlocked);
  // A glide is started only when the selection really changes, so a plain refresh does not pull
  // the map away from where the player scrolled.
  if (pick != selectedLevelIndex) {
    selectedLevelIndex = pick;
    snapToSelected = true;
  }
  RefreshPaths(unlocked);
  PlaceArrow();
}

void UIMainMenu::PlaceArrow() {
  // With no selection (-1) the arrow stays where it is.
  if (selectedLevelIndex < 0 || selectedLevelIndex >= static_cast<int>(layout_.buttons.size())) return;
  const engine::Vec2 p = layout_.buttons[static_cast<size_t>(selectedLevelIndex)];
  Place(arrowImage.get(), {p.x, p.y + mapgeo::kArrowAbove});
}

// Applies the unlock rule and plays the opening of each level it returns. Each one takes over the
// selection, so the last level in the list that has a button ends up selected.
void UIMainMenu::UnlockLevels() {
  Data& data = GameUI::Current().content();
  for (Data::Level* l : data.ApplyLevelUnlockRule())
    if (l) PlayUnlockLevelAnimation(l->uid);
}

// Applies the gate rule, writes each gate's star count, such as "12/20", and starts the openings.
// Returns true if a gate opened; Start and OnEnable then skip their own UpdateLevels and
// UnlockLevels, because the opening takes care of both.
bool UIMainMenu::UpdateGates() {
  Data& data = GameUI::Current().content();
  bool any = false;
  for (const Data::GateResult& r : data.ApplyGateRule()) {
    for (size_t g = 0; g < gateLocationPositions_.size(); ++g)
      if (gateLocationPositions_[g] == r.locationPosition)
        if (UIGate* gate = Gate(static_cast<int>(g)); gate && gate->starCountText)
          gate->starCountText->SetText(std::to_string(r.runningStars) + "/" + std::to_string(r.starGateCount));
    if (r.opened) {
      any = true;
      PlayUnlockLocationAnimation(r.openedLocationId);
    }
  }
  return any;
}

// Takes a location id, not a position or a band index. A location that is not on the map is left
// untouched here.
void UIMainMenu::PlayUnlockLocationAnimation(int _locationId) {
  engine::log::Debug("PlayUnlockLocationAnimation: {}", _locationId);
  Data& data = GameUI::Current().content();
  for (size_t g = 0; g < gateLocationPositions_.size(); ++g) {
    Data::Location* loc = data.locations[gateLocationPositions_[g]];
    if (!loc || loc->id != _locationId) continue;
    // Set before UpdateLevels runs below, which counts only unlocked locations in the scroll
    // range.
    loc->unlocked = true;
    // The first band has no gate in front of it, so there is nothing to play.
    if (g == 0) return;
    if (UIGate* gate = Gate(static_cast<int>(g) - 1)) {
      gate->PlayUnlockAnim();
      // The buttons, the selection and the scroll range take in the opened location at once, so
      // the glide to it is not cut short; the level unlocks follow the opening.
      UpdateLevels();
    } else {
      // A gate template without its component: open at once.
      if (uiScroll) uiScroll->selectedItemIndex = layout_.bands[g - 1].levelCounter;
      snapToSelected = true;
      ShowGateGiftDialogue();
      // The refresh goes first, because it may choose a selection of its own; the level unlocks
      // after it have the last word.
      UpdateLevels();
      UnlockLevels();
    }
    return;
  }
}

void UIMainMenu::PlayUnlockLevelAnimation(const std::string& _levelUid) {
  const int k = MapIndexOf(_levelUid);
  UILevel* b = Button(k);
  if (!b) return;
  selectedLevelIndex = k;
  const engine::Vec2 p = layout_.buttons[static_cast<size_t>(k)];
  // The target is the arrow's place above this button, the same point that PlaceArrow computes for
  // the selected level.
  b->PlayUnlockAnim({p.x, p.y + mapgeo::kArrowAbove});
}

// The scroller's callback: moves the map to the offset and keeps active only the buttons and gates
// that fall within the window.
void UIMainMenu::UpdateItems() {
  if (!uiScroll) return;
  const float offset = uiScroll->offset;
  // Only a real levels holder is moved. The screen itself, which Holder() falls back to, must not
  // scroll.
  if (auto* h = levelsHolder.get()) Place(h, {PositionOf(h).x, offset});
  const float h = canvasHeight;
  for (size_t k = 0; k < levels_.size() && k < layout_.buttons.size(); ++k)
    if (auto* o = levels_[k].get()) o->SetActive(mapgeo::ItemVisible(layout_.buttons[k].y, offset, h));
  // An opening gate stays live while scrolled away, so its opening always runs to the end.
  for (size_t g = 0; g + 1 < gates_.size(); ++g)
    if (auto* o = gates_[g].get()) {
      const UIGate* gate = o->GetComponent<UIGate>();
      o->SetActive((gate && gate->animating()) || mapgeo::ItemVisible(layout_.bands[g].gatePosition.y, offset, h));
    }
}

// Builds the map once, then applies the rules to it. The map has to exist before UpdateGates and
// UnlockLevels, which look up its gates and buttons to play the openings.
void UIMainMenu::Start() {
  if (auto* t = uiLevel.get()) t->SetActive(false);
  if (auto* t = uiGate.get()) t->SetActive(false);
  if (auto* t = uiLevelElement.get()) t->SetActive(false);
  if (auto* h = levelsHolder.get()) Place(h, {0, 0});
  int n = 0;
  const float height = InitLevels(n);
  // An empty map has no items, so the division is guarded.
  const float itemHeight = n > 0 ? height / static_cast<float>(n) : 0.0f;
  if (uiScroll)
    uiScroll->Init(false, false, n, {200.0f, itemHeight}, [this] { UpdateItems(); },
                   {canvasHeight / 2.3f, -0.25f * canvasHeight});
  const bool opened = UpdateGates();
  if (!opened) {
    UpdateLevels();
    UnlockLevels();
  }
  // An opening gate has aimed the scroller at the first level behind it: keep that target.
  if (uiScroll && selectedLevelIndex >= 0 && !opened) uiScroll->selectedItemIndex = selectedLevelIndex;
  const GameUI& ui = GameUI::Current();
  if (auto* o = freeGift.get()) o->SetActive(ui.profile().tutorialBackflipFinished);
  if (auto* t = buttonGroupText.get()) t->SetText("Group:\n" + ui.host().InterstitialsLogicGroup());
  // The starting point for OnEnable, which plays the star's flight only when the count differs
  // from this one.
  previousUnlockedStarsCount_ = GameUI::Current().content().GetUnlockedStarsCount();
  UpdateStarRoadButtons();
  UpdatePirateWorldButtons();
  UpdateStarterPackButton();
  ShowShopButtons();
  UpdatePrizeMachineButton();
  // Set after everything is built, because OnEnable returns early until then and would otherwise
  // work on an empty map.
  initialised = true;
  StartRoutine(HideLoadingScreenLater());
}

// The first showing waits two seconds of real time before the loading screen goes; later showings
// hide it directly from OnEnable.
engine::Routine UIMainMenu::HideLoadingScreenLater() {
  co_await engine::WaitForSecondsRealtime(2.0f);
  HideLoadingScreen();
}

void UIMainMenu::HideLoadingScreen() {
  GameUI& ui = GameUI::Current();
  if (auto* o = ui.UILoadingScreen.get()) o->SetActive(false);
}

// The steps down to the `initialised` check run on each showing, also before Start has built the
// map. The rest refreshes an existing map and repeats the gate and level rules, since a play may
// have earned stars in the meantime.
void UIMainMenu::OnEnable() {
  GameUI& ui = GameUI::Current();
  PlayerProfile& profile = ui.profile();
  const bool debug = ui.host().DebugOn();
  for (auto& r : debugButtons)
    if (auto* o = r.get(); o && !debug) o->SetActive(false);
  // The map covers the level: no racer is left flying or falling behind it (Home in mid-flight).
  PlayContext& play = ui.play();
  if (GamePlayer* local = play.localRacer) local->DeletePlayer();
  for (GamePlayer* cpu : play.cpuRacers) cpu->DeletePlayer();
  ui.adverts().PreloadAds(0.1f);
  if (!initialised) return;
  if (uiScroll) uiScroll->canScroll = true;
  if (!UpdateGates()) {
    UpdateLevels();
    UnlockLevels();
  }
  Data& data = GameUI::Current().content();
  const int stars = data.GetUnlockedStarsCount();
  // The flight waits for the spin tutorial and for a changed star count; in the other case the
  // star road's buttons are just refreshed.
  if (profile.tutorialSpinFinished && stars != previousUnlockedStarsCount_) {
    // Makes sure there is a selected level when the map has buttons, so that the arrow can be
    // placed before the flight.
    if (selectedLevelIndex < 0 && !levels_.empty()) selectedLevelIndex = 0;
    PlaceArrow();
    FlyStarToStarRoad();
  } else {
    PlaceArrow();
    UpdateStarRoadButtons();
  }
  // Stored in both cases, so the same gain is not played again on the next showing.
  previousUnlockedStarsCount_ = stars;
  UpdatePirateWorldButtons();
  if (!profile.tutorialFinished && !data.tutorialLevelId1.empty() &&
      data.IsLevelCompleted(data.tutorialLevelId1)) {
    profile.tutorialFinished = true;
    profile.firstRun = false;
    // Energy is raised to the base amount but never lowered: with a base of 20, a count of 3
    // becomes 20 and 25 stays 25.
    SetBalance(profile, currency::Energy, balanceReason::TutorialEnd, std::max(profile.energyCount, static_cast<int>(PlayerProfile::baseEnergy)));
  }
  // Before the spin tutorial, the character deck shows once the first location has opened up.
  if (!profile.tutorialSpinFinished && data.GetUnlockedLevelCount(0) > 3) ui.deck().Show();
  UpdatePrizeMachineButton();
  if (auto* o = freeGift.get()) o->SetActive(profile.tutorialBackflipFinished);
  ShowShopButtons();
  profile.SaveBase();
  // Comes after the save, so that it reads the state that save left behind.
  TellSaveTrouble();
  HideLoadingScreen();
  if (profile.interstitialShown && !profile.packEnabled && !profile.packPurchased) ui.economy().OfferStarterPack();
  UpdateStarterPackButton();
}

void UIMainMenu::Update() {
  if (!uiScroll) return;
  // A held pointer ends the glide for good, not just while it is held; it resumes only when
  // something sets snapToSelected again.
  if (uiScroll->input && uiScroll->input->PointerHeld()) {
    snapToSelected = false;
  } else if (snapToSelected) {
    const int index = uiScroll->selectedItemIndex;
    if (index >= 0 && index < static_cast<int>(layout_.buttons.size())) {
      // The offset moves the holder, so a button at y 1500 is reached at offset -1500.
      const float target = -layout_.buttons[static_cast<size_t>(index)].y;
      // Covers a share of the remaining distance each frame, so the glide slows down as it
      // arrives. At 0.016 s the share is 0.048, or 48 px of 1000. The clamp stops a frame longer
      // than a third of a second from overshooting the target.
      const float t = std::clamp(time().unscaledDeltaTime * 3.0f, 0.0f, 1.0f);
      uiScroll->offset = uiScroll->Clamp(uiScroll->offset + (target - uiScroll->offset) * t);
    }
  }
  // Repeated each frame because UpdateLevels moves buttons and gates to the end of the order,
  // which would put them above the arrow.
  if (auto* a = arrowImage.get()) a->SetSiblingIndex(1 << 30);
  UpdateFreeGiftButton();
  UpdateStarterPackButton();
}

namespace {
const char* SaveTroubleTerm(SaveTrouble _trouble) {
  switch (_trouble) {
    case SaveTrouble::None: return "";
    case SaveTrouble::WrongKeys: return "save_trouble_keys";
    case SaveTrouble::Unwritable: return "save_trouble_store";
    case SaveTrouble::SaveFailed: return "save_trouble_failed";
  }
  // Reached only by a value outside the enumerators; it is told as a failed save.
  return "save_trouble_failed";
}
}  // namespace

// Shows a trouble once for as long as it lasts. The last state is stored even when it is None, so
// a trouble that returns is told again: failed, failed, none, failed opens the dialog twice.
void UIMainMenu::TellSaveTrouble() {
  GameUI& ui = GameUI::Current();
  const SaveTrouble trouble = ui.profile().saveTrouble();
  if (trouble != SaveTrouble::None && trouble != toldSaveTrouble_) {
    // The text is set before the dialog is shown, so it does not open with an earlier message.
    ui.SetInfo("progress_not_saved", SaveTroubleTerm(trouble), true);
    GameUI::ShowDialog(ui.UIInfo.get());
  }
  toldSaveTrouble_ = trouble;
}
