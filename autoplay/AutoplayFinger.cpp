/*
 * Turns requests for taps, drags and holds into pointer events, and works out where on the
 * interface a press would land. A gesture call only records points and a state; Step then sends at
 * most one pointer event per call, so nothing reaches the input until Step runs. A new gesture
 * overwrites the one in progress, so callers check Busy first. The position queries leave the
 * gesture state alone and ask the scene's event system afresh on each call.
 */
#include "autoplay/AutoplayFinger.h"

#include <cmath>
#include <limits>

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEventSystem.h"

AutoplayFinger::AutoplayFinger(engine::Scene& scene, engine::Input& input) : scene_(scene), input_(input) {}

engine::Vec2 AutoplayFinger::ScreenSize() const { return engine::UIEventSystem::Of(scene_).screenSize(); }

std::optional<engine::Vec2> AutoplayFinger::Centre(engine::GameObject* _target) const {
  auto* rect = _target ? _target->GetComponent<engine::RectTransform>() : nullptr;
  if (!rect || !rect->canvas()) return std::nullopt;
  // Layout positions settle as the canvas is walked: a ray cast brings every canvas up to date.
  engine::UIEventSystem::Of(scene_).RaycastAll({-1.0f, -1.0f});
  // Averaging the four corners gives the middle even when the rectangle is rotated, and the corner
  // order does not matter.
  const auto q = rect->ScreenCorners();
  return (q[0] + q[1] + q[2] + q[3]) * 0.25f;
}

engine::GameObject* AutoplayFinger::ClickTargetAt(const engine::Vec2& _point) const {
  const engine::UIHit hit = engine::UIEventSystem::Of(scene_).Raycast(_point);
  // The event system's own rule: the nearest object at or above the hit, within its canvas,
  // with a click handler that is active and enabled.
  for (engine::GameObject* o = hit.object; o; o = o->parent()) {
    for (auto* c : o->GetComponents<engine::Component>())
      if (c->IsActiveAndEnabled() && dynamic_cast<engine::IPointerClickHandler*>(c)) return o;
    // The canvas object's own handlers have been checked by now, so the climb stops without trying
    // its parents.
    if (o->GetComponent<engine::Canvas>()) break;
  }
  return nullptr;
}

std::optional<engine::Vec2> AutoplayFinger::Reach(engine::GameObject* _target) const {
  if (!_target || !_target->activeInHierarchy()) return std::nullopt;
  const auto centre = Centre(_target);
  if (!centre) return std::nullopt;
  const engine::Vec2 size = ScreenSize();
  if (centre->x < 1 || centre->y < 1 || centre->x > size.x - 1 || centre->y > size.y - 1) return std::nullopt;
  // A label without a handler inside a button still resolves to the button, but an overlapping
  // element or a child with its own handler makes the target unreachable.
  if (ClickTargetAt(*centre) != _target) return std::nullopt;
  return centre;
}

engine::Vec2 AutoplayFinger::FreePoint(const engine::Vec2& _preferred) const {
  auto& events = engine::UIEventSystem::Of(scene_);
  if (!events.IsPointerOverUIObject(_preferred)) return _preferred;
  const engine::Vec2 size = ScreenSize();
  engine::Vec2 best = _preferred;
  float bestDistance = std::numeric_limits<float>::max();
  constexpr int kSteps = 16;
  for (int i = 1; i < kSteps; ++i)
    for (int j = 1; j < kSteps; ++j) {
      // The screen's edges are left out: at a width of 1600 the columns run from 100 to 1500.
      const engine::Vec2 p(size.x * static_cast<float>(i) / kSteps, size.y * static_cast<float>(j) / kSteps);
      const float d = glm::length(p - _preferred);
      if (d < bestDistance && !events.IsPointerOverUIObject(p)) {
        best = p;
        bestDistance = d;
      }
    }
  // With every grid point covered this is still the preferred point, so a result is no proof of a
  // free spot.
  return best;
}

void AutoplayFinger::Tap(const engine::Vec2& _at) {
  at_ = _at;
  gesture_ = Gesture::TapDown;
}

void AutoplayFinger::Drag(const engine::Vec2& _from, const engine::Vec2& _to, int _frames) {
  from_ = _from;
  to_ = _to;
  // At least one move frame keeps the division in Step from being by zero.
  frames_ = _frames < 1 ? 1 : _frames;
  frame_ = 0;
  gesture_ = Gesture::Drag;
}

void AutoplayFinger::Press(const engine::Vec2& _at) {
  at_ = _at;
  gesture_ = Gesture::Hold;
  frame_ = 0;
}

void AutoplayFinger::Release() {
  if (held_) gesture_ = Gesture::ReleaseHeld;
}

void AutoplayFinger::Step() {
  switch (gesture_) {
    case Gesture::None: break;
    case Gesture::TapDown:
      input_.OnPointerDown(at_.x, at_.y);
      held_ = true;
      gesture_ = Gesture::TapUp;
      break;
    case Gesture::TapUp:
      input_.OnPointerUp(at_.x, at_.y);
      held_ = false;
      gesture_ = Gesture::None;
      break;
    case Gesture::Drag:
      if (frame_ == 0) {
        input_.OnPointerDown(from_.x, from_.y);
        held_ = true;
      } else if (frame_ <= frames_) {
        // With 4 frames the moves land at 25, 50, 75 and 100 percent of the way, then the up comes
        // on the seventh Step.
        const engine::Vec2 p = from_ + (to_ - from_) * (static_cast<float>(frame_) / static_cast<float>(frames_));
        input_.OnPointerMove(p.x, p.y);
      } else if (frame_ == frames_ + 2) {
        // One still frame before the release: the scroller's speed is then 0 and it stops there.
        input_.OnPointerUp(to_.x, to_.y);
        held_ = false;
        gesture_ = Gesture::None;
      }
      ++frame_;
      break;
    case Gesture::Hold:
      // The down is sent once; later calls send nothing and the gesture stays busy until Release.
      if (frame_++ == 0) {
        input_.OnPointerDown(at_.x, at_.y);
        held_ = true;
      }
      break;
    case Gesture::ReleaseHeld:
      input_.OnPointerUp(at_.x, at_.y);
      held_ = false;
      gesture_ = Gesture::None;
      break;
  }
}
