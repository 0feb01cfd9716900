#pragma once
// The drag-and-fling scroller of the world map, the star road and the character screen. The
// motion itself is ScrollPhysics; this component feeds it the pointer each frame and calls the
// update callback when the scrolled view needs a refresh.
//
// Layout block (all optional): {"type": "UIScroll", "horizontal": true, "snap": true}
#include <functional>

#include "engine/core/Math.h"
#include "engine/input/Input.h"
#include "engine/scene/Component.h"
#include "screens/ScrollPhysics.h"

class UIScroll : public engine::Component, public ScrollPhysics {
 public:
  int previousItemIndex = -1;
  // Where the pointer is read (the game's input unless a test gives its own).
  const engine::Input* input = &engine::Input::Global();

  // Sets the axis, snapping, items and their size, the callback and the extra offsets; keeps the
  // offset inside the new range.
  void Init(bool _horizontal, bool _snap, int _itemsCount, const engine::Vec2& _buttonSize,
            std::function<void()> _updateDelegate, const engine::Vec2& _extraOffset);
  // Glides to an item (a negative index glides to the start).
  void MoveTo(int _index) {
    moveSnap = true;
    selectedItemIndex = _index;
  }

  void ReadFields(const engine::FieldReader& f) override;
  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  std::function<void()> updateDelegate_;
};
