/*
 * Keeps a value within a range and shows it by moving the anchors of the fill and handle. A press
 * or drag is converted to a fraction along the element, then to a value that SetValue cleans,
 * stores, draws and reports, in that order. Each write to value_ goes through Clean, but changing
 * the public range fields neither cleans the value again nor redraws it.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Canvas.h"
#include "engine/ui/UIFields.h"

namespace engine {

float Slider::Clean(float v) const {
  // The range may be given backwards, and std::clamp requires its low bound not to exceed the high
  // one.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  return v;
}

void Slider::SetValue(float v) {
  float c = Clean(v);
  // Compared after cleaning, so dragging within one whole step stays silent: 3.2 and 3.4 both
  // become 3.
  if (c == value_) return;
  value_ = c;
  UpdateVisuals();
  onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float v) {
  value_ = Clean(v);
  UpdateVisuals();
}

// Also works for a backwards range: min 10, max 0 and value 7.5 give -2.5 / -10 = 0.25. The clamp
// covers a range changed after the value was stored.
float Slider::normalizedValue() const {
  if (maxValue == minValue) return 0.0f;
  return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float n) { SetValue(minValue + (maxValue - minValue) * std::clamp(n, 0.0f, 1.0f)); }

bool Slider::IsInteractable() const {
  return interactable && IsActiveAndEnabled() && GroupStateOf(gameObject()).interactable;
}

void Slider::SetFromPointer(const PointerEventData& e) {
  auto* rt = gameObject()->GetComponent<RectTransform>();
  auto* canvas = rt ? rt->canvas() : nullptr;
  if (!rt || !canvas || !IsInteractable()) return;
  Mat4 m = rt->CanvasMatrix();
  // An element scaled to zero has no inverse matrix, so the pointer can't be mapped into it.
  if (std::fabs(glm::determinant(m)) < 1e-12f) return;
  Vec2 c = canvas->ScreenToCanvas(e.position);
  Vec4 local = glm::inverse(m) * Vec4(c, 0, 1);
  UIRect r = rt->rect();
  bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
  // Measured from the rectangle's min, as the local origin is the pivot: width 200, pivot 0.5 and
  // local x 50 give 150 / 200 = 0.75, or 0.25 when reversed. Points beyond the ends are clamped in
  // SetNormalizedValue.
  float along = horizontal ? (r.size.x > 0 ? (local.x - r.min.x) / r.size.x : 0.0f)
                           : (r.size.y > 0 ? (local.y - r.min.y) / r.size.y : 0.0f);
  if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) along = 1.0f - along;
  SetNormalizedValue(along);
}

void Slider::OnPointerDown(PointerEventData& e) { SetFromPointer(e); }
void Slider::OnDrag(PointerEventData& e) { SetFromPointer(e); }

void Slider::UpdateVisuals() {
  float n = normalizedValue();
  bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
  bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
  int axis = horizontal ? 0 : 1;
  if (auto* fill = fillRect.get()) {
    // The fill is stretched fully across the other axis, replacing its anchors there; at n 0.25 it
    // covers 0..0.25, or 0.75..1 when reversed.
    Vec2 lo(0, 0), hi(1, 1);
    if (reversed) lo[axis] = 1.0f - n;
    else hi[axis] = n;
    fill->SetAnchors(lo, hi);
  }
  if (auto* handle = handleRect.get()) {
    // Unlike the fill, the handle keeps its own anchors on the other axis.
    Vec2 lo = handle->anchorMin(), hi = handle->anchorMax();
    lo[axis] = hi[axis] = reversed ? 1.0f - n : n;
    handle->SetAnchors(lo, hi);
  }
}

void Slider::ReadFields(const FieldReader& f) {
  minValue = f.Float("minValue", minValue);
  maxValue = f.Float("maxValue", maxValue);
  wholeNumbers = f.Bool("wholeNumbers", wholeNumbers);
  interactable = f.Bool("interactable", interactable);
  direction = static_cast<SliderDirection>(ReadChoice(
      f, "direction", {"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"}, static_cast<int>(direction)));
  if (f.Has("fillRect")) fillRect.Reset(f.ComponentRef<RectTransform>("fillRect"));
  if (f.Has("handleRect")) handleRect.Reset(f.ComponentRef<RectTransform>("handleRect"));
  // Read after the range and wholeNumbers, which Clean uses. Nothing is drawn or reported here;
  // Awake draws it.
  value_ = Clean(f.Float("value", value_));
}

// Without this a cloned slider would go on moving the original's fill and handle.
void Slider::RemapReferences(const CloneMap& map) {
  fillRect.Reset(map.Map(fillRect.get()));
  handleRect.Reset(map.Map(handleRect.get()));
}

}  // namespace engine
