#pragma once
// A slider: a value between min and max, set by pressing or dragging along the element. The
// fill and handle rectangles (when given) follow the value through their anchors.
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public UIBehaviour, public IPointerDownHandler, public IDragHandler {
 public:
  ZD_UI_CLONEABLE(Slider)

  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  bool interactable = true;
  SliderDirection direction = SliderDirection::LeftToRight;
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  UIEvent<float> onValueChanged;

  float value() const { return value_; }
  // Clamps (and rounds for whole numbers); notifies when the value changed.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;
  void SetNormalizedValue(float n);
  bool IsInteractable() const;

  void OnPointerDown(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void Awake() override { UpdateVisuals(); }
  void ReadFields(const FieldReader& f) override;
  void RemapReferences(const CloneMap& map) override;

 private:
  float Clean(float v) const;
  void SetFromPointer(const PointerEventData& e);
  void UpdateVisuals();
  float value_ = 0.0f;
};

}  // namespace engine
