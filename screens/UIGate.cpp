/*
 * Plays a gate's opening on the map and puts the gate back to closed. PlayUnlockAnim notes where
 * the door stands and starts the clock; Update adds the frame's time and Apply sets lock and door
 * from the total elapsed time, so a slow frame skips ahead and nothing drifts. The pose marked
 * finished ends the run and calls the map for the gift dialogue and the refresh. The lock's
 * resting scale has to be read before a pose is written, since the poses and Reset build on it.
 */
#include "screens/UIGate.h"

#include "engine/scene/FieldReader.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/GameUI.h"
#include "screens/UIGateTimeline.h"
#include "screens/UIMainMenu.h"
#include "screens/UIScroll.h"
#include "services/SoundManager.h"

void UIGate::ReadFields(const engine::FieldReader& f) {
  if (f.Has("starCountText")) starCountText.Reset(f.ComponentRef<engine::Text>("starCountText"));
  if (f.Has("nameText")) nameText.Reset(f.ComponentRef<engine::Text>("nameText"));
  lockImage.Reset(f.Object("lockImage"));
  gateImage.Reset(f.Object("gateImage"));
  levelCounter = f.Int("levelCounter", levelCounter);
}

void UIGate::RemapReferences(const engine::CloneMap& m) {
  starCountText.Reset(m.Map(starCountText.get()));
  nameText.Reset(m.Map(nameText.get()));
  lockImage.Reset(m.Map(lockImage.get()));
  gateImage.Reset(m.Map(gateImage.get()));
}

UIMainMenu* UIGate::Map() const {
  if (map) return map;
  return GameUI::Current().mainMenu();
}

// Reads the resting scale once, as a later read could catch the lock in mid-swell. Without a lock
// the flag stays false and the scale stays 1.
void UIGate::TakeLockScale() {
  if (lockScaleTaken_) return;
  if (auto* lock = lockImage.get()) {
    lockIconScale_ = lock->localScale().x;
    lockScaleTaken_ = true;
  }
}

void UIGate::Start() { TakeLockScale(); }

float UIGate::DoorX() const {
  engine::GameObject* door = gateImage.get();
  if (!door) return gatetime::kDoorClosedX;
  if (auto* r = door->GetComponent<engine::RectTransform>()) return r->anchoredPosition().x;
  return door->localPosition().x;
}

void UIGate::SetDoorX(float _x) {
  engine::GameObject* door = gateImage.get();
  if (!door) return;
  if (auto* r = door->GetComponent<engine::RectTransform>()) r->SetAnchoredPosition({_x, r->anchoredPosition().y});
  else door->SetLocalPosition({_x, door->localPosition().y, door->localPosition().z});
}

void UIGate::PlayUnlockAnim() {
  TakeLockScale();
  if (UIMainMenu* m = Map()) {
    if (m->uiScroll) m->uiScroll->selectedItemIndex = levelCounter;
    m->snapToSelected = true;
  }
  SoundManager::Current().PlayClipAtPoint(SoundManager::Current().sfx_unlockWorld, gameObject()->position(), pitchVariance::None, 1.0f);
  gameObject()->SetActive(true);  // an opening gate runs even while scrolled out of view
  animating_ = true;
  elapsed_ = 0.0f;
  // The slide begins where the door is now, not at kDoorClosedX, so it does not jump on the first
  // frame.
  doorFromX_ = DoorX();
  Apply(0.0f);
}

void UIGate::Apply(float _t) {
  const gatetime::GatePose p = gatetime::GatePoseAt(_t, lockIconScale_, doorFromX_);
  if (auto* lock = lockImage.get()) {
    lock->SetActive(p.lockShown);
    lock->SetLocalScale(engine::Vec3(p.lockScale, p.lockScale, p.lockScale));
    lock->SetLocalRotation(engine::EulerDegrees(engine::Vec3(0, 0, p.lockAngle)));
  }
  SetDoorX(p.doorX);
  if (!p.finished) return;
  // Cleared before the map is called, so those calls find the gate no longer animating and the
  // next Update does not finish it twice.
  animating_ = false;
  if (UIMainMenu* m = Map()) {
    m->ShowGateGiftDialogue();
    m->UpdateLevels();
    m->UnlockLevels();
  }
}

void UIGate::Update() {
  if (!animating_) return;
  elapsed_ += time().deltaTime;
  Apply(elapsed_);
}

// Also ends an opening in mid-run, without the gift or the map refresh that Apply triggers at the
// end.
void UIGate::Reset() {
  animating_ = false;
  TakeLockScale();
  if (auto* lock = lockImage.get()) {
    lock->SetActive(true);
    lock->SetLocalScale(engine::Vec3(lockIconScale_, lockIconScale_, lockIconScale_));
    lock->SetLocalRotation(engine::Quat(1, 0, 0, 0));
  }
  SetDoorX(gatetime::kDoorClosedX);
}
