#pragma once
// A button: clicks when pressed and released on it while interactable; its target graphic is
// tinted by state. Pointer down and up are reported whether or not it is interactable (press
// feedback plays on a disabled button too).
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Button : public UIBehaviour, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
 public:
  ZD_UI_CLONEABLE(Button)
  UIKind uiKind() const override { return UIKind::Button; }

  bool interactable = true;
  bool tintTransition = true;
  Vec4 normalColor{1, 1, 1, 1};
  Vec4 pressedColor{0.78f, 0.78f, 0.78f, 1};
  Vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  Ref<Graphic> targetGraphic;  ///< the Image on the same object unless the layout names one

  UIEvent<> onClick;
  UIEvent<> onPointerDown;
  UIEvent<> onPointerUp;

  // Interactable itself and under no non-interactable group.
  bool IsInteractable() const;
  bool IsPressed() const { return pressed_; }
  Vec4 CurrentTint() const;
  // A click from code (does nothing when not interactable).
  void Click();

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerClick(PointerEventData& e) override;
  void OnDisable() override { pressed_ = false; }
  void Awake() override;
  void ReadFields(const FieldReader& f) override;
  void RemapReferences(const CloneMap& map) override { targetGraphic.Reset(map.Map(targetGraphic.get())); }

 private:
  bool pressed_ = false;
};

}  // namespace engine
