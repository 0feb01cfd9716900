#pragma once
// Interface-free drag, fling and snap of the scroller, one step a frame. The scroller component
// feeds it the pointer and the frame time; tests drive it directly.
#include "engine/core/Math.h"

struct ScrollPointer {
  bool pressed = false;   ///< went down this frame
  bool released = false;  ///< went up this frame
  bool held = false;      ///< is down now
  engine::Vec2 position{0, 0};  ///< screen pixels
};

struct ScrollPhysics {
  engine::Vec2 buttonSize{1, 1};
  int itemsCount = 0;
  int selectedItemIndex = -1;
  engine::Vec2 extraOffset{0, 0};
  bool horizontal = true;
  bool snap = true;
  bool moveSnap = false;
  bool canScroll = true;
  float offset = 0.0f;
  float velocity = 0.0f;
  // Pointer travel of the last drag, screen pixels. It holds until the next press, so the click
  // that ends a drag still sees how far the pointer went, however slowly it moved.
  float dragAmount = 0.0f;
  bool dragging = false;

  static constexpr float kFriction = 0.85f;
  static constexpr float kStopSpeed = 3.0f;   ///< a fling below this (units a frame) stops
  static constexpr float kSnapRate = 6.0f;    ///< fraction of the way to the target per second

  float Size() const { return horizontal ? buttonSize.x : buttonSize.y; }
  // The scroll range. Without items (or items too few to fill the extra offsets) the range is the
  // single point at its upper end, the start.
  float Min() const;
  float Max() const { return extraOffset.y; }
  float Clamp(float _v) const;
  // Where snapping leads: the selected item, or the start without a valid selection.
  float SnapTarget() const;

  // One frame. Returns whether the scrolled view needs a refresh (the update callback).
  bool Step(const ScrollPointer& _p, float _screenScale, float _unscaledDt);

 private:
  engine::Vec2 last_{0, 0};
  float oldOffset_ = -3.4e38f;
};
