/*
 * Turns pointer and key events into edges that last one frame and levels that persist. BeginFrame
 * must run before the frame's events are fed, since it clears the edges those events set; the
 * queries read them afterwards. Both Find overloads check the pointer id, so an event with an id
 * out of range is dropped and a query for one reads false or zero.
 */
#include "engine/input/Input.h"

namespace engine {

const char* KeyName(Key key) {
  switch (key) {
    case Key::Back: return "Back";
    case Key::F11: return "F11";
    case Key::Space: return "Space";
    case Key::Enter: return "Enter";
    case Key::Left: return "Left";
    case Key::Right: return "Right";
    case Key::Up: return "Up";
    case Key::Down: return "Down";
    case Key::Count: break;
  }
  return "?";
}

Input::Pointer* Input::Find(int pointer) {
  return pointer >= 0 && pointer < kMaxPointers ? &pointers_[static_cast<size_t>(pointer)] : nullptr;
}
const Input::Pointer* Input::Find(int pointer) const {
  return pointer >= 0 && pointer < kMaxPointers ? &pointers_[static_cast<size_t>(pointer)] : nullptr;
}

void Input::BeginFrame() {
  for (auto& p : pointers_) {
    p.pressed = p.released = false;
    // Movement is measured from here, so each frame counts only its own.
    p.frameStart = p.position;
  }
  for (auto& k : keys_) k.down = k.up = false;
}

void Input::OnPointerDown(float x, float y, int pointer) {
  Pointer* p = Find(pointer);
  if (!p) return;
  p->position = {x, y};
  // A second down on a held pointer has already updated the position but raises no new press.
  if (p->held) return;
  p->held = p->pressed = true;
  // A finger last seen at (10, 10) that lands at (300, 200) reads no movement; sliding on to (310,
  // 200) in that frame reads (10, 0).
  p->frameStart = p->position;
}

void Input::OnPointerMove(float x, float y, int pointer) {
  if (Pointer* p = Find(pointer)) p->position = {x, y};
}

void Input::OnPointerUp(float x, float y, int pointer) {
  Pointer* p = Find(pointer);
  if (!p) return;
  p->position = {x, y};
  if (!p->held) return;
  p->held = false;
  p->released = true;
}

void Input::OnKey(Key key, bool down) {
  // Key::Count is the size of keys_, so this keeps the index in bounds.
  if (key >= Key::Count) return;
  KeyState& k = keys_[static_cast<size_t>(key)];
  if (down == k.held) return;  // a repeat, or an up without a down
  k.held = down;
  (down ? k.down : k.up) = true;
}

// Goes through the ordinary handlers so that the release edges get set. Keys that are not held
// need no test here, because OnKey ignores an up that changes nothing.
void Input::ReleaseAll() {
  for (int i = 0; i < kMaxPointers; ++i) {
    const Pointer& p = pointers_[static_cast<size_t>(i)];
    if (p.held) OnPointerUp(p.position.x, p.position.y, i);
  }
  for (size_t i = 0; i < keys_.size(); ++i) OnKey(static_cast<Key>(i), false);
}

bool Input::PointerPressed(int pointer) const {
  const Pointer* p = Find(pointer);
  return p && p->pressed;
}
bool Input::PointerHeld(int pointer) const {
  const Pointer* p = Find(pointer);
  return p && p->held;
}
bool Input::PointerReleased(int pointer) const {
  const Pointer* p = Find(pointer);
  return p && p->released;
}
Vec2 Input::PointerPosition(int pointer) const {
  const Pointer* p = Find(pointer);
  return p ? p->position : Vec2{0, 0};
}
Vec2 Input::PointerDelta(int pointer) const {
  const Pointer* p = Find(pointer);
  return p ? p->position - p->frameStart : Vec2{0, 0};
}

int Input::TouchCount() const {
  int n = 0;
  for (const auto& p : pointers_) n += p.held ? 1 : 0;
  return n;
}

bool Input::KeyDown(Key key) const { return key < Key::Count && keys_[static_cast<size_t>(key)].down; }
bool Input::KeyHeld(Key key) const { return key < Key::Count && keys_[static_cast<size_t>(key)].held; }
bool Input::KeyUp(Key key) const { return key < Key::Count && keys_[static_cast<size_t>(key)].up; }

Input& Input::Global() {
  static Input instance;
  return instance;
}

}  // namespace engine
