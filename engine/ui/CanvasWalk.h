#pragma once
// One depth-first walk over a canvas tree in draw order, carrying what each element inherits:
// its matrix to canvas space, its parent's rectangle, the clip of the masks above it and the
// state of its groups. The render list and the hit test both walk with it.
#include <deque>
#include <vector>

#include "engine/ui/Canvas.h"

namespace engine {

class Graphic;
class Button;

struct CanvasElement {
  GameObject* object = nullptr;
  RectTransform* rect = nullptr;  ///< none for objects without one (they draw nothing)
  bool isCanvas = false;
  bool masks = false;    ///< has an enabled RectMask
  Mat4 toCanvas{1.0f};   ///< own local space -> canvas space
  UIRect localRect;      ///< own rectangle (the canvas's for the canvas object)
  bool clipped = false;  ///< a mask above clips this element
  UIRect clip;           ///< canvas space, when clipped
  GroupState group;
  std::vector<Graphic*> graphics;  ///< enabled ones, in component order
  std::vector<Button*> buttons;
  std::array<Vec2, 4> CanvasQuad() const;  ///< corners of localRect in canvas space
};

namespace detail {
void FillElement(GameObject* obj, const CanvasElement* parent, Canvas& canvas, CanvasElement& out);
void ClipChildren(CanvasElement& e);
// One element per depth of the tree, reused from walk to walk so their lists keep their room (a
// walk started inside another gets its own).
struct ElementStack {
  std::deque<CanvasElement> levels;
  bool busy = false;
  CanvasElement& At(size_t depth);
};
ElementStack& SharedElements();
template <typename F>
void WalkFrom(GameObject* obj, const CanvasElement* parent, Canvas& canvas, F& visit, ElementStack& stack,
              size_t depth) {
  if (!obj->activeInHierarchy()) return;
  CanvasElement& e = stack.At(depth);
  FillElement(obj, parent, canvas, e);
  visit(static_cast<const CanvasElement&>(e));
  if (e.masks) ClipChildren(e);  // the mask clips its children, not itself
  for (auto* ch : obj->children()) WalkFrom(ch, &e, canvas, visit, stack, depth + 1);
}
}  // namespace detail

// Calls `visit(const CanvasElement&)` for every active object below (and on) the canvas's
// object, parents first, siblings in order. The element lives for the call only.
template <typename F>
void WalkCanvas(Canvas& canvas, F&& visit) {
  detail::ElementStack& shared = detail::SharedElements();
  if (shared.busy) {
    detail::ElementStack own;
    detail::WalkFrom(canvas.gameObject(), nullptr, canvas, visit, own, 0);
    return;
  }
  shared.busy = true;
  struct Release {
    detail::ElementStack& s;
    ~Release() { s.busy = false; }
  } release{shared};
  detail::WalkFrom(canvas.gameObject(), nullptr, canvas, visit, shared, 0);
}

}  // namespace engine
