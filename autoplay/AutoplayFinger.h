#pragma once
// The bot's finger on the interface. It finds where a press reaches an element (the centre of
// its rectangle on the screen, when the topmost element there is it or inside it), and it taps,
// drags and holds through the game's input, frame by frame, so a gesture goes where a player's
// touch goes: the interface's event system, the scrollers and the racer all read it.
//
// Positions are screen pixels of the interface's event system (top-left origin, y down).
#include <optional>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Input;
class Scene;
}  // namespace engine

class AutoplayFinger {
 public:
  AutoplayFinger(engine::Scene& scene, engine::Input& input);

  engine::Vec2 ScreenSize() const;
  // The centre of the element's rectangle on the screen; none without a rectangle on a canvas.
  std::optional<engine::Vec2> Centre(engine::GameObject* _target) const;
  // Where a press reaches the element: its centre, when the element is active, the centre lies
  // on the screen and the press there goes to the element's own click handler.
  std::optional<engine::Vec2> Reach(engine::GameObject* _target) const;
  // The object whose click handler a press at the point goes to (none: the press reaches the play).
  engine::GameObject* ClickTargetAt(const engine::Vec2& _point) const;
  // The point nearest `_preferred` (of a coarse grid) where nothing of the interface is hit.
  engine::Vec2 FreePoint(const engine::Vec2& _preferred) const;

  // Gestures. Each takes the pointer for some frames; Step feeds this frame's part of it.
  bool Busy() const { return gesture_ != Gesture::None; }
  bool Held() const { return held_; }
  void Tap(const engine::Vec2& _at);  ///< down this frame, up the next
  // Down at `_from`, moving in a straight line to `_to` over `_frames` frames, a still frame (so
  // nothing flings on), then up.
  void Drag(const engine::Vec2& _from, const engine::Vec2& _to, int _frames);
  void Press(const engine::Vec2& _at);  ///< down and held until Release
  void Release();
  // Call once a frame after the input's BeginFrame and before the frame runs.
  void Step();

 private:
  enum class Gesture { None, TapDown, TapUp, Drag, Hold, ReleaseHeld };
  engine::Scene& scene_;
  engine::Input& input_;
  Gesture gesture_ = Gesture::None;
  engine::Vec2 at_{0, 0}, from_{0, 0}, to_{0, 0};
  int frame_ = 0, frames_ = 0;
  bool held_ = false;
};
