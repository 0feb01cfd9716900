/*
 * Lets a tester change gravity and three speeds with sliders while the game runs. Init fills the
 * sliders and labels from the live values; after that a moved slider calls its handler, which
 * snaps the value to a step, puts it back on the slider, writes it to the play tuning or the
 * profile and updates the label. Writes to a slider go through SetValueWithoutNotify, so a handler
 * does not set itself off again.
 */
#include "screens/UIDebug.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "content/PlayerProfile.h"
#include "gameplay/PlayContext.h"
#include "screens/GameUI.h"
#include "screens/ScreenHost.h"

namespace {

// The decimals match the slider steps: two for gravity's 0.01, one for the speeds' 0.1. The text
// ends in a space.
std::string Gravity(float v) { return fmt::format("{:.2f} ", v); }
std::string Speed(float v) { return fmt::format("{:.1f} ", v); }

void Label(engine::Text* t, const std::string& s) {
  if (t) t->SetText(s);
}

}  // namespace

float UIDebug::Quantize(float _value, float _step) {
  // The division is done in double so that float error does not tip a value to the wrong step.
  // With step 0.01, -9.814 gives -981.4, rounds to -981 and returns -9.81. The step must not be
  // zero.
  return static_cast<float>(std::nearbyint(static_cast<double>(_value) / _step) * _step);
}

void UIDebug::ReadFields(const engine::FieldReader& f) {
  selectedColor = f.Color("selectedColor", selectedColor);
  // Sliders and labels are optional: a name absent from the layout leaves its reference empty, and
  // the code below skips it.
  auto slider = [&](const char* n, engine::Ref<engine::Slider>& out) {
    if (f.Has(n)) out.Reset(f.ComponentRef<engine::Slider>(n));
  };
  auto text = [&](const char* n, engine::Ref<engine::Text>& out) {
    if (f.Has(n)) out.Reset(f.ComponentRef<engine::Text>(n));
  };
  slider("gravitySlider", gravitySlider);
  slider("airSpinSpeedSlider", airSpinSpeedSlider);
  slider("aimingSpeedSlider", aimingSpeedSlider);
  slider("inertiaSpeedSlider", inertiaSpeedSlider);
  text("gravityValueText", gravityValueText);
  text("airSpinSpeedValueText", airSpinSpeedValueText);
  text("aimingSpeedValueText", aimingSpeedValueText);
  text("inertiaSpeedValueText", inertiaSpeedValueText);
  text("versionText", versionText);
}

void UIDebug::Awake() {
  auto bind = [this](engine::Ref<engine::Slider>& s, void (UIDebug::*handler)(engine::Slider&)) {
    // The value passed by the event is ignored. The handler gets the slider itself, since it has
    // to read the value and also write the snapped one back.
    if (engine::Slider* slider = s.get()) slider->onValueChanged.AddListener([this, slider, handler](float) {
        (this->*handler)(*slider);
      });
  };
  bind(gravitySlider, &UIDebug::OnGravityValueChange);
  bind(airSpinSpeedSlider, &UIDebug::OnAirSpinSpeedValueChange);
  bind(aimingSpeedSlider, &UIDebug::OnAimingSpeedValueChange);
  bind(inertiaSpeedSlider, &UIDebug::OnInertiaSpeedValueChange);
  auto button = [this](const char* name, void (UIDebug::*handler)()) {
    if (auto* o = gameObject()->FindInDescendants(name))
      if (auto* b = o->GetComponent<engine::Button>()) b->onClick.AddListener([this, handler] { (this->*handler)(); });
  };
  button("ButtonReset", &UIDebug::ButtonReset);
  button("ButtonClose", &UIDebug::ButtonClose);
}

void UIDebug::Start() {
  Label(versionText.get(), "v" + engine::DeviceInfo::Current().applicationVersion);
  Init();
}

void UIDebug::Init() {
  // Also run after a reset, so it must stay free of side effects. Setting the sliders silently
  // keeps the handlers from rounding the current values and writing them back: a gravity of
  // -9.8123 shows as -9.81 but stays as it is until the slider moves.
  const GameUI& ui = GameUI::Current();
  const float gravity = ui.play().tuning.gravity;
  const PlayerProfile& p = ui.profile();
  if (auto* s = gravitySlider.get()) s->SetValueWithoutNotify(gravity);
  if (auto* s = airSpinSpeedSlider.get()) s->SetValueWithoutNotify(p.airSpinSpeed);
  if (auto* s = aimingSpeedSlider.get()) s->SetValueWithoutNotify(p.aimingSpeed);
  if (auto* s = inertiaSpeedSlider.get()) s->SetValueWithoutNotify(p.inertiaSpeed);
  Label(gravityValueText.get(), Gravity(gravity));
  Label(airSpinSpeedValueText.get(), Speed(p.airSpinSpeed));
  Label(aimingSpeedValueText.get(), Speed(p.aimingSpeed));
  Label(inertiaSpeedValueText.get(), Speed(p.inertiaSpeed));
}

void UIDebug::OnGravityValueChange(engine::Slider& _slider) {
  const float v = Quantize(_slider.value(), 0.01f);
  _slider.SetValueWithoutNotify(v);
  // Gravity is held in two places: the tuning, which Init reads, and the physics world, which
  // moves the bodies. Both must get the same value.
  GameUI::Current().play().tuning.gravity = v;
  Label(gravityValueText.get(), Gravity(v));
  engine::PhysicsWorld::Of(scene()).SetGravity(engine::Vec3(0, v, 0));
}

// The part the three speed handlers share: snap, write back, label. It returns the snapped value,
// and the caller stores that one, so the profile and the label agree.
float UIDebug::OnSpeedChange(engine::Slider& _slider, engine::Text* _label) {
  const float v = Quantize(_slider.value(), 0.1f);
  _slider.SetValueWithoutNotify(v);
  Label(_label, Speed(v));
  return v;
}

void UIDebug::OnAirSpinSpeedValueChange(engine::Slider& _slider) {
  const float v = OnSpeedChange(_slider, airSpinSpeedValueText.get());
  GameUI::Current().profile().airSpinSpeed = v;
}

void UIDebug::OnAimingSpeedValueChange(engine::Slider& _slider) {
  const float v = OnSpeedChange(_slider, aimingSpeedValueText.get());
  GameUI::Current().profile().aimingSpeed = v;
}

void UIDebug::OnInertiaSpeedValueChange(engine::Slider& _slider) {
  const float v = OnSpeedChange(_slider, inertiaSpeedValueText.get());
  GameUI::Current().profile().inertiaSpeed = v;
}

void UIDebug::ButtonReset() {
  // The host restores the values first; Init then only reads them back into the panel.
  GameUI::Current().host().ResetTuning();
  Init();
}

void UIDebug::ButtonClose() {
  jakeCounter = 0;
  // Closing puts the clock at normal speed whatever it was before, resets the player and hides the
  // panel last.
  scene().time().timeScale = 1.0f;
  GameUI::Current().host().ResetPlayer();
  gameObject()->SetActive(false);
}
