#pragma once
// The tuning panel: four sliders for gravity and the spin, aiming and inertia speeds of the
// game state. The values are live only; the panel saves nothing.
//
// Layout block: {"type": "UIDebug", "gravitySlider": "...", "gravityValueText": "...",
//   "airSpinSpeedSlider": "...", "airSpinSpeedValueText": "...", "aimingSpeedSlider": "...",
//   "aimingSpeedValueText": "...", "inertiaSpeedSlider": "...", "inertiaSpeedValueText": "...",
//   "versionText": "..."}
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine

class UIDebug : public engine::Component {
 public:
  engine::Vec4 selectedColor{1, 0.85f, 0.2f, 1};
  engine::Ref<engine::Slider> gravitySlider, airSpinSpeedSlider, aimingSpeedSlider, inertiaSpeedSlider;
  engine::Ref<engine::Text> gravityValueText, airSpinSpeedValueText, aimingSpeedValueText, inertiaSpeedValueText;
  engine::Ref<engine::Text> versionText;
  int jakeCounter = 0;

  void Init();
  void ButtonClose();
  void ButtonReset();
  void OnGravityValueChange(engine::Slider& _slider);
  void OnAirSpinSpeedValueChange(engine::Slider& _slider);
  void OnAimingSpeedValueChange(engine::Slider& _slider);
  void OnInertiaSpeedValueChange(engine::Slider& _slider);

  // The nearest multiple of `_step`, halves to even.
  static float Quantize(float _value, float _step);

  void ReadFields(const engine::FieldReader& f) override;
  void Awake() override;
  void Start() override;

 private:
  float OnSpeedChange(engine::Slider& _slider, engine::Text* _label);
};
