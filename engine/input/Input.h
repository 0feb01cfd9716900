#pragma once
// Pointer and key state for one frame. The window (or a test, or a bot) feeds events; the
// game reads edges (pressed or released this frame) and levels (held now).
//
// Pointers: 0 is the mouse or the first finger, 1..9 further fingers. "The pointer" without an
// id means pointer 0. Positions are window pixels, origin at the top left, y pointing down.
//
// Within a frame, a press and a release both count: down then up reads pressed, released and
// not held; up then down (a quick second tap) reads released, pressed and held. A down on a
// pointer already down, an up on one already up and key repeats change nothing.
// Main thread only.
#include "engine/core/Math.h"

#include <array>
#include <cstdint>

namespace engine {

enum class Key : uint8_t {
  Back,  ///< Escape on the desktop, the back key on phones
  F11,   ///< fullscreen toggle
  Space,
  Enter,
  Left,
  Right,
  Up,
  Down,
  Count
};

const char* KeyName(Key key);

class Input {
 public:
  static constexpr int kMaxPointers = 10;

  // Starts a frame: forgets the last frame's presses, releases and movement.
  void BeginFrame();

  void OnPointerDown(float x, float y, int pointer = 0);
  void OnPointerMove(float x, float y, int pointer = 0);
  void OnPointerUp(float x, float y, int pointer = 0);
  void OnKey(Key key, bool down);
  // Releases everything held (the window lost focus): each reads as released this frame.
  void ReleaseAll();

  bool PointerPressed(int pointer = 0) const;   ///< went down this frame
  bool PointerHeld(int pointer = 0) const;      ///< is down now
  bool PointerReleased(int pointer = 0) const;  ///< went up this frame
  Vec2 PointerPosition(int pointer = 0) const;  ///< last known position
  // Movement this frame; a press starts from the pressed position, so a new touch never jumps.
  Vec2 PointerDelta(int pointer = 0) const;
  int TouchCount() const;  ///< pointers down now

  bool KeyDown(Key key) const;  ///< went down this frame
  bool KeyHeld(Key key) const;  ///< is down now
  bool KeyUp(Key key) const;    ///< went up this frame

  // The input of the running game (fed by the window; tests make their own).
  static Input& Global();

 private:
  struct Pointer {
    bool held = false, pressed = false, released = false;
    Vec2 position{0, 0};
    Vec2 frameStart{0, 0};
  };
  struct KeyState {
    bool held = false, down = false, up = false;
  };
  Pointer* Find(int pointer);
  const Pointer* Find(int pointer) const;

  std::array<Pointer, kMaxPointers> pointers_{};
  std::array<KeyState, static_cast<size_t>(Key::Count)> keys_{};
};

}  // namespace engine
