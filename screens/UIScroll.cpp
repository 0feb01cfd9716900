/*
 * Sets up a scroll list and each frame hands pointer input and unscaled time to Step, calling the
 * owner's delegate when Step returns true.
 */
#include "screens/UIScroll.h"

#include "engine/scene/FieldReader.h"
#include "engine/time/Time.h"
#include "screens/ScreenState.h"

void UIScroll::ReadFields(const engine::FieldReader& f) {
  horizontal = f.Bool("horizontal", horizontal);
  snap = f.Bool("snap", snap);
}

void UIScroll::Init(bool _horizontal, bool _snap, int _itemsCount, const engine::Vec2& _buttonSize,
                    std::function<void()> _updateDelegate, const engine::Vec2& _extraOffset) {
  horizontal = _horizontal;
  snap = _snap;
  itemsCount = _itemsCount;
  buttonSize = _buttonSize;
  updateDelegate_ = std::move(_updateDelegate);
  extraOffset = _extraOffset;
  canScroll = true;
  // An offset kept from an earlier Init is clamped after the new sizes are in place.
  offset = Clamp(offset);
}

void UIScroll::Start() { dragAmount = 0.01f; }

void UIScroll::Update() {
  ScrollPointer p;
  if (input) {
    p.pressed = input->PointerPressed();
    p.released = input->PointerReleased();
    p.held = input->PointerHeld();
    p.position = input->PointerPosition();
  }
  if (Step(p, screenstate::screenScale, time().unscaledDeltaTime) && updateDelegate_) updateDelegate_();
}

// A drag cut short by hiding does not resume on the next showing.
void UIScroll::OnDisable() { dragging = false; }
