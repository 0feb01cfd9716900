#pragma once
// The drag-and-fling scroller of the world map, the star road and the character screen.
//
// Placeholder for the world-map work: it holds the fields that the level buttons and the dialogs
// read and set (canScroll, dragAmount, selectedItemIndex, MoveTo). The scrolling itself (drag,
// fling, snapping, the range, Init and the per-frame step) is to be filled in with the map.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

class UIScroll : public engine::Component {
 public:
  engine::Vec2 buttonSize{1, 1};
  int itemsCount = 0;
  int selectedItemIndex = -1;
  int previousItemIndex = -1;
  float dragAmount = 0.0f;  ///< pointer travel of the current drag, screen pixels
  float offset = 0.0f;
  bool horizontal = true;
  bool snap = true;
  bool moveSnap = false;
  engine::Vec2 extraOffset{0, 0};
  bool canScroll = true;

  void MoveTo(int _index) {
    moveSnap = true;
    selectedItemIndex = _index;
  }
};
