#include "screens/UIDebug.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/GameState.h"
#include "screens/GameUI.h"

namespace {

std::string Gravity(float v) { return fmt::format("{:.2f} ", v); }
std::string Speed(float v) { return fmt::format("{:.1f} ", v); }

void Label(engine::Text* t, const std::string& s) {
  if (t) t->SetText(s);
}

}  // namespace

float UIDebug::Quantize(float _value, float _step) {
  return static_cast<float>(std::nearbyint(static_cast<double>(_value) / _step) * _step);
}

void UIDebug::ReadFields(const engine::FieldReader& f) {
  selectedColor = f.Color("selectedColor", selectedColor);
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
  GameState* gs = GameState::Instance();
  if (!gs) return;
  if (auto* s = gravitySlider.get()) s->SetValueWithoutNotify(gs->play.tuning.gravity);
  if (auto* s = airSpinSpeedSlider.get()) s->SetValueWithoutNotify(gs->airSpinSpeed);
  if (auto* s = aimingSpeedSlider.get()) s->SetValueWithoutNotify(gs->aimingSpeed);
  if (auto* s = inertiaSpeedSlider.get()) s->SetValueWithoutNotify(gs->inertiaSpeed);
  Label(gravityValueText.get(), Gravity(gs->play.tuning.gravity));
  Label(airSpinSpeedValueText.get(), Speed(gs->airSpinSpeed));
  Label(aimingSpeedValueText.get(), Speed(gs->aimingSpeed));
  Label(inertiaSpeedValueText.get(), Speed(gs->inertiaSpeed));
}

void UIDebug::OnGravityValueChange(engine::Slider& _slider) {
  const float v = Quantize(_slider.value(), 0.01f);
  _slider.SetValueWithoutNotify(v);
  if (GameState* gs = GameState::Instance()) gs->play.tuning.gravity = v;
  Label(gravityValueText.get(), Gravity(v));
  engine::PhysicsWorld::Of(scene()).SetGravity(engine::Vec3(0, v, 0));
}

float UIDebug::OnSpeedChange(engine::Slider& _slider, engine::Text* _label) {
  const float v = Quantize(_slider.value(), 0.1f);
  _slider.SetValueWithoutNotify(v);
  Label(_label, Speed(v));
  return v;
}

void UIDebug::OnAirSpinSpeedValueChange(engine::Slider& _slider) {
  const float v = OnSpeedChange(_slider, airSpinSpeedValueText.get());
  if (GameState* gs = GameState::Instance()) gs->airSpinSpeed = v;
}

void UIDebug::OnAimingSpeedValueChange(engine::Slider& _slider) {
  const float v = OnSpeedChange(_slider, aimingSpeedValueText.get());
  if (GameState* gs = GameState::Instance()) gs->aimingSpeed = v;
}

void UIDebug::OnInertiaSpeedValueChange(engine::Slider& _slider) {
  const float v = OnSpeedChange(_slider, inertiaSpeedValueText.get());
  if (GameState* gs = GameState::Instance()) gs->inertiaSpeed = v;
}

void UIDebug::ButtonReset() {
  if (GameState* gs = GameState::Instance()) gs->Reset();
  Init();
}

void UIDebug::ButtonClose() {
  jakeCounter = 0;
  scene().time().timeScale = 1.0f;
  if (GameUI* ui = GameUI::Instance())
    if (ui->links.resetPlayer) ui->links.resetPlayer();
  gameObject()->SetActive(false);
}
