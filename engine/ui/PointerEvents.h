#pragma once
// Pointer events of the canvas, sent by UIEventSystem to the components of the element under
// the pointer (or of its nearest parent that handles the event).
#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Canvas;

struct PointerEventData {
  Vec2 position{0, 0};       ///< screen pixels (top-left origin, y down)
  Vec2 delta{0, 0};          ///< screen pixels moved since the last event
  Vec2 pressPosition{0, 0};  ///< where the pointer went down
  GameObject* hit = nullptr;      ///< the element under the pointer now (may be none)
  GameObject* pressed = nullptr;  ///< the element that took the press
  Canvas* canvas = nullptr;       ///< the canvas the pressed element is on
  bool dragging = false;
  // The position in canvas units of `canvas` (or the pixels when none).
  Vec2 CanvasPosition() const;
  Vec2 CanvasDelta() const;
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
// A click: down and up on the same handler, without a drag taking the pointer away.
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
// A drag starts once the pointer moves past the drag threshold; from then on the press is the
// drag's (a button under it gets its pointer-up and no click).
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& e) {}
  virtual void OnDrag(PointerEventData& e) = 0;
  virtual void OnEndDrag(PointerEventData& e) {}
};

// A plain receiver of down, up and click for any element (press feedback, custom taps).
class PointerEvents : public UIBehaviour,
                      public IPointerDownHandler,
                      public IPointerUpHandler,
                      public IPointerClickHandler {
 public:
  ZD_UI_CLONEABLE(PointerEvents)
  UIEvent<PointerEventData&> onPointerDown, onPointerUp, onPointerClick;
  void OnPointerDown(PointerEventData& e) override { onPointerDown.Invoke(e); }
  void OnPointerUp(PointerEventData& e) override { onPointerUp.Invoke(e); }
  void OnPointerClick(PointerEventData& e) override { onPointerClick.Invoke(e); }
};

}  // namespace engine
