/*
 * Runs one level button of the map: its stars, its press and its unlock animation. SetStars clones
 * the star template and UpdateStars places the clones, so a change of the completed count alone
 * needs only the latter. ButtonPressed finds the level by levelId and opens either the pop-up or
 * the locked dialogue. PlayUnlockAnim moves the map to the button, removes the lock and at last
 * presses the button itself when CanAutoOpen agrees.
 */
#include "screens/UILevel.h"

#include "content/Data.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIClone.h"
#include "engine/ui/UITweens.h"
#include "content/PlayerProfile.h"
#include "screens/ScreenState.h"
#include "screens/GameUI.h"
#include "screens/LevelRules.h"
#include "screens/UIDialogue.h"
#include "screens/UILevelPopup.h"
#include "screens/UIMainMenu.h"
#include "screens/UIScroll.h"

namespace {

UIMainMenu* Map() {
  return GameUI::Current().mainMenu();
}

}  // namespace

void UILevel::ReadFields(const engine::FieldReader& f) {
  if (f.Has("numberText")) numberText.Reset(f.ComponentRef<engine::Text>("numberText"));
  starHolder.Reset(f.Object("starHolder"));
  star.Reset(f.Object("star"));
  starFull = f.String("starFull", starFull);
  starEmpty = f.String("starEmpty", starEmpty);
  if (f.Has("levelImage")) levelImage.Reset(f.ComponentRef<engine::Image>("levelImage"));
  levelUnlockedImage = f.String("levelUnlockedImage", levelUnlockedImage);
  levelUnlockedImagePink = f.String("levelUnlockedImagePink", levelUnlockedImagePink);
  levelLockedImage = f.String("levelLockedImage", levelLockedImage);
  levelActiveImage = f.String("levelActiveImage", levelActiveImage);
  levelNumber = f.Int("levelNumber", levelNumber);
  levelIndex = f.Int("levelIndex", levelIndex);
  levelId = f.String("levelId", levelId);
  locationId = f.Int("locationId", locationId);
  sublocationId = f.Int("sublocationId", sublocationId);
  lockIcon.Reset(f.Object("lockIcon"));
  if (f.Has("thumbnail")) thumbnail.Reset(f.ComponentRef<engine::Image>("thumbnail"));
  if (f.Has("starImages")) starImages = f.Strings("starImages");
  decoration.Reset(f.Object("decoration"));
}

void UILevel::RemapReferences(const engine::CloneMap& map) {
  numberText.Reset(map.Map(numberText.get()));
  starHolder.Reset(map.Map(starHolder.get()));
  star.Reset(map.Map(star.get()));
  levelImage.Reset(map.Map(levelImage.get()));
  lockIcon.Reset(map.Map(lockIcon.get()));
  thumbnail.Reset(map.Map(thumbnail.get()));
  decoration.Reset(map.Map(decoration.get()));
  // Emptied without destroying: entries carried over from the button this one was cloned from
  // would be that button's stars, and SetStars would destroy them.
  stars_.clear();
}

// The layout may leave levelImage out, in which case the Image on the button's own object serves.
void UILevel::Awake() {
  if (!levelImage) levelImage.Reset(gameObject()->GetComponent<engine::Image>());
  if (auto* b = gameObject()->GetComponent<engine::Button>()) b->onClick.AddListener([this] { ButtonPressed(); });
}

// The lock's resting scale is taken here or in PlayUnlockAnim, whichever comes first; the flag
// keeps the second from reading a scale that a tween has changed. The star template is hidden, as
// only its clones are meant to be seen.
void UILevel::Start() {
  if (auto* lock = lockIcon.get(); lock && !lockScaleTaken_) {
    lockIconScale_ = lock->localScale().x;
    lockScaleTaken_ = true;
  }
  if (auto* s = star.get()) s->SetActive(false);
}

void UILevel::OnEnable() {
  if (auto* d = decoration.get()) d->SetActive(true);
}

void UILevel::OnDisable() {
  if (auto* d = decoration.get()) d->SetActive(false);
}

// Replaces the whole row, so it can be called again with another total. Without a template no star
// is made, but the completed count is still stored.
void UILevel::SetStars(int _total, int _completed) {
  for (auto& s : stars_)
    if (auto* o = s.get()) scene().Destroy(o);
  stars_.clear();
  engine::GameObject* holder = starHolder ? starHolder.get() : gameObject();
  if (auto* tmpl = star.get())
    for (int i = 0; i < _total; ++i) {
      engine::GameObject* copy = engine::UIClone(tmpl, holder);
      copy->SetName("Star" + std::to_string(i));
      // The template is inactive once Start has run, so each copy is switched on by hand.
      copy->SetActive(true);
      stars_.emplace_back(copy);
    }
  completedStarsCount = _completed;
  UpdateStars();
}

// Sprite, scale and place of each star depend on its index, the number of clones and
// completedStarsCount. A star that has been destroyed is skipped but still counts towards n, so
// the others keep their places.
void UILevel::UpdateStars() {
  const int n = static_cast<int>(stars_.size());
  for (int i = 0; i < n; ++i) {
    engine::GameObject* s = stars_[static_cast<size_t>(i)].get();
    if (!s) continue;
    const StarPose pose = StarPoseOf(i, n, completedStarsCount);
    if (auto* img = s->GetComponent<engine::Image>()) img->sprite = pose.full ? starFull : starEmpty;
    s->SetLocalScale(engine::Vec3(pose.scale, pose.scale, 1.0f));
    if (auto* r = s->GetComponent<engine::RectTransform>()) r->SetAnchoredPosition(pose.position);
    else s->SetLocalPosition(engine::Vec3(pose.position, 0.0f));
  }
}

void UILevel::ButtonPressed() {
  UIMainMenu* map = Map();
  // Only a drag above kDragLimit counts as scrolling the map: 12 px ends here, 10 px still opens
  // the pop-up.
  if (map && map->uiScroll && map->uiScroll->dragAmount > kDragLimit) return;
  SetMapScrolling(false);
  GameUI& ui = GameUI::Current();
  ui.PlayButtonSfx(true);
  Data& data = GameUI::Current().content();
  Data::Level* level = data.GetLevel(levelId);
  if (!level || !level->unlocked) {
    if (!level) engine::log::Error("UILevel: no level '{}'", levelId);
    ui.ShowLevelLockedDialogue();
    return;
  }
  UILevelPopup* popup = ui.levelPopup();
  if (!popup) return;
  // Prepare comes before the dialog is shown, because the pop-up's OnEnable looks the level up by
  // the id stored here.
  popup->Prepare(*this, *level);
  GameUI::ShowDialog(ui.UILevelPopup.get());
}

// Stores the selection on the map in any case, but goes on to play only for a tap on the button
// that the scroller already has selected.
void UILevel::ButtonSelected() {
  UIMainMenu* map = Map();
  if (!map) return;
  // The map's selection and its scroller count buttons over the whole map, not within a band.
  map->selectedLevelIndex = mapIndex;
  map->selectedLocationId = locationId;
  map->selectedSublocationId = sublocationId;
  const bool tap = !map->uiScroll || map->uiScroll->dragAmount < kDragLimit;
  const bool selected = map->uiScroll && mapIndex >= 0 && mapIndex == map->uiScroll->selectedItemIndex;
  if (!tap || !selected) return;
  Data& data = GameUI::Current().content();
  Data::Level* level = data.GetLevel(levelId);
  if (level && level->unlocked) {
    // levelNumber counts from 1 and Data's selection from 0: level 3 is stored as 2.
    data.selectedLevelIndex = levelNumber - 1;
    map->ButtonPlay();
  } else {
    GameUI::Current().ShowLevelLockedDialogue();
  }
}

bool UILevel::CanAutoOpen() {
  Data& data = GameUI::Current().content();
  GameUI& ui = GameUI::Current();
  // With three levels or fewer unlocked the spin tutorial does not matter; from the fourth on it
  // must be finished.
  if (!(data.GetUnlockedLevelCount(0) < 4 || ui.profile().tutorialSpinFinished)) return false;
  if (screenstate::current != gameState::MainMenu) return false;
  for (const auto* d : {&ui.UILevelPopup, &ui.UIStarRoad, &ui.UIGateGift, &ui.UIDailyFreeGift,
                        &ui.UINotEnoughBones, &ui.UIStarterPack})
    if (GameUI::IsOpen(*d)) return false;
  return true;
}

void UILevel::PlayUnlockAnim(const engine::Vec2& _target) {
  namespace tw = engine::tween;
  if (auto* t = numberText.get()) t->gameObject()->SetActive(true);
  UIMainMenu* map = Map();
  if (map) {
    if (map->uiScroll && mapIndex >= 0) map->uiScroll->selectedItemIndex = mapIndex;
    map->snapToSelected = true;
    if (auto* arrow = map->arrowImage.get())
      if (auto* r = arrow->GetComponent<engine::RectTransform>()) tw::AnchorPos(r, _target, 0.5f).SetDelay(0.5f);
  }
  if (auto* lock = lockIcon.get()) {
    if (!lockScaleTaken_) {
      lockIconScale_ = lock->localScale().x;
      lockScaleTaken_ = true;
    }
    tw::PunchRotation(lock, engine::Vec3(0, 0, 40), 0.8f, 20, 1.0f).SetDelay(1.2f);
    // Copied into the callback together with the lock, so the callback reads nothing from this
    // button. The scale is put back once the lock is hidden, ready for the next time it is shown.
    const float restore = lockIconScale_;
    tw::Scale(lock, 1.5f, 0.5f).SetDelay(2.0f).OnComplete([lock, restore] {
      lock->SetActive(false);
      lock->SetLocalScale(engine::Vec3(restore, restore, restore));
      if (UIMainMenu* m = Map()) m->UpdateLevels();
    });
  }
  // CanAutoOpen is asked when the delay ends, not when it starts, since another dialog may have
  // opened in those 3 s. The link ties the delay to this button, which the callback uses.
  tw::Delay(scene(), 3.0f, [this] {
    if (CanAutoOpen()) ButtonPressed();
  }).SetLink(this);
}
