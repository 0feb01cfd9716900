/*
 * Moves a scroll offset one frame at a time: it follows a drag, glides on after release, then
 * eases to the selected item. Every change of offset passes through Clamp.
 */
#include "screens/ScrollPhysics.h"

#include <algorithm>
#include <cmath>

float ScrollPhysics::Min() const {
  const int n = std::max(itemsCount, 1);
  // Offsets run negative: five items of size 100 reach -400 plus extraOffset.x. The min below
  // keeps the range valid for std::clamp.
  const float low = Size() * static_cast<float>(1 - n) + extraOffset.x;
  return std::min(low, Max());
}

float ScrollPhysics::Clamp(float _v) const { return std::clamp(_v, Min(), Max()); }

float ScrollPhysics::SnapTarget() const {
  if (selectedItemIndex < 0 || itemsCount <= 0) return Max();
  const int index = std::min(selectedItemIndex, itemsCount - 1);
  return Clamp(-Size() * static_cast<float>(index));
}

bool ScrollPhysics::Step(const ScrollPointer& _p, float _screenScale, float _unscaledDt) {
  bool refresh = false;
  if (_p.pressed && canScroll) {
    moveSnap = false;
    last_ = _p.position;
    dragging = true;
    // Catching a list that is still gliding keeps the earlier drag distance.
    if (std::fabs(velocity) < 1.0f) dragAmount = 0.0f;
  }
  const float scale = _screenScale > 0 ? _screenScale : 1.0f;
  if (_p.released) {
    dragging = false;
    refresh = true;
  } else if (_p.held) {
    moveSnap = false;
    if (dragging) {
      float d = horizontal ? last_.x - _p.position.x : _p.position.y - last_.y;
      // Summed before the division, so dragAmount is in unscaled pointer units, unlike offset and
      // velocity.
      dragAmount += std::fabs(d);
      d /= scale;
      offset = Clamp(offset - d);
      velocity = d;
      last_ = _p.position;
    }
    refresh = true;
  } else if (std::fabs(velocity) > 0.01f) {
    velocity *= kFriction;
    if (std::fabs(velocity) < kStopSpeed) velocity = 0.0f;
    const float next = offset - velocity;
    // Ends the glide at either limit.
    if (next < Min() || next > Max()) velocity = 0.0f;
    offset = Clamp(next);
    refresh = true;
  } else {
    if (snap || moveSnap) {
      const float t = std::clamp(_unscaledDt * kSnapRate, 0.0f, 1.0f);
      offset = Clamp(offset + (SnapTarget() - offset) * t);
    }
    if (offset != oldOffset_) refresh = true;
  }
  oldOffset_ = offset;
  return refresh;
}
