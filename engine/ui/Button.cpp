/*
 * Turns pointer events into a pressed flag, a tint and click events. Pointer clicks and clicks
 * from code meet in Click, which tests interactability at that moment.
 */
#include "engine/ui/Button.h"

#include "engine/ui/Canvas.h"

namespace engine {

bool Button::IsInteractable() const {
  return interactable && IsActiveAndEnabled() && GroupStateOf(gameObject()).interactable;
}

Vec4 Button::CurrentTint() const {
  if (!tintTransition) return Vec4(1);
  // Tested before the pressed flag, so a button disabled while held shows the disabled colour.
  if (!IsInteractable()) return disabledColor;
  return pressed_ ? pressedColor : normalColor;
}

void Button::Click() {
  if (IsInteractable()) onClick.Invoke();
}

void Button::OnPointerDown(PointerEventData&) {
  pressed_ = true;
  onPointerDown.Invoke();
}

void Button::OnPointerUp(PointerEventData&) {
  pressed_ = false;
  onPointerUp.Invoke();
}

void Button::OnPointerClick(PointerEventData&) { Click(); }

void Button::Awake() {
  // A graphic that is already set is kept.
  if (!targetGraphic) targetGraphic.Reset(gameObject()->GetComponent<Image>());
}

void Button::ReadFields(const FieldReader& f) {
  interactable = f.Bool("interactable", interactable);
  tintTransition = f.Bool("tintTransition", tintTransition);
  normalColor = f.Color("normalColor", normalColor);
  pressedColor = f.Color("pressedColor", pressedColor);
  disabledColor = f.Color("disabledColor", disabledColor);
  // Guarded so that a layout without this field leaves the current reference alone.
  if (f.Has("targetGraphic")) targetGraphic.Reset(f.ComponentRef<Graphic>("targetGraphic"));
}

}  // namespace engine
