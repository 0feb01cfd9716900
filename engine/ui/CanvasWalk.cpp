/*
 * Fills the record that the walk in CanvasWalk.h hands to its visitor for each object.
 * FillElement() combines the parent's record with the object's own components, so a parent has to
 * be filled first. After the visit ClipChildren() narrows a masking element's record in place, and
 * its children then inherit that clip.
 */
#include "engine/ui/CanvasWalk.h"

#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"

namespace engine {

std::array<Vec2, 4> CanvasElement::CanvasQuad() const {
  const UIRect& r = localRect;
  Vec2 c[4] = {r.min, {r.min.x, r.max().y}, r.max(), {r.max().x, r.min.y}};
  std::array<Vec2, 4> q;
  for (int i = 0; i < 4; ++i) {
    Vec4 p = toCanvas * Vec4(c[i], 0, 1);
    q[i] = Vec2(p.x, p.y);
  }
  return q;
}

namespace detail {

// WalkFrom holds references to shallower levels while deeper ones are added here. That works
// because a deque's emplace_back leaves references to existing elements valid; a vector could move
// them.
CanvasElement& ElementStack::At(size_t depth) {
  while (levels.size() <= depth) levels.emplace_back();
  CanvasElement& e = levels[depth];
  // As new, with the lists' room kept.
  std::vector<Graphic*> graphics = std::move(e.graphics);
  std::vector<Button*> buttons = std::move(e.buttons);
  graphics.clear();
  buttons.clear();
  e = CanvasElement{};
  e.graphics = std::move(graphics);
  e.buttons = std::move(buttons);
  return e;
}

ElementStack& SharedElements() {
  static ElementStack stack;  // the interface runs on the main thread
  return stack;
}

void FillElement(GameObject* obj, const CanvasElement* parent, Canvas& canvas, CanvasElement& e) {
  e.object = obj;
  if (parent) {
    e.clipped = parent->clipped;
    e.clip = parent->clip;
    e.group = parent->group;
  }
  bool ignoreParents = false, hasGroup = false;
  GroupState own;
  for (const auto& sp : obj->components()) {
    if (sp->IsDestroyed()) continue;
    auto* ui = ComponentCast<UIBehaviour>(sp.get());
    if (!ui) continue;
    switch (ui->uiKind()) {
      case UIKind::RectTransform:
        // The first RectTransform wins if there are several.
        if (!e.rect) e.rect = static_cast<RectTransform*>(ui);
        break;
      case UIKind::Graphic:
        if (ui->enabled()) e.graphics.push_back(static_cast<Graphic*>(ui));
        break;
      case UIKind::Button:
        // Buttons are listed even when disabled, unlike graphics, so a visitor has to check that
        // itself.
        e.buttons.push_back(static_cast<Button*>(ui));
        break;
      case UIKind::CanvasGroup: {
        auto* cg = static_cast<CanvasGroup*>(ui);
        if (!cg->enabled()) break;
        hasGroup = true;
        own.alpha *= cg->alpha;
        own.interactable = own.interactable && cg->interactable;
        own.blocksRaycasts = own.blocksRaycasts && cg->blocksRaycasts;
        ignoreParents = ignoreParents || cg->ignoreParentGroups;
        break;
      }
      case UIKind::Canvas:
        e.isCanvas = true;
        break;
      case UIKind::RectMask:
        e.masks = e.masks || ui->enabled();
        break;
      case UIKind::Other:
        break;
    }
  }
  // The object's own groups are combined first, because ignoreParentGroups on any enabled one
  // replaces the inherited state as a whole. With a parent alpha of 0.5 and an own alpha of 0.8
  // the result is 0.4, or 0.8 when parents are ignored.
  if (hasGroup) {
    if (ignoreParents) {
      e.group = own;
    } else {
      e.group.alpha *= own.alpha;
      e.group.interactable = e.group.interactable && own.interactable;
      e.group.blocksRaycasts = e.group.blocksRaycasts && own.blocksRaycasts;
    }
  }
  // The walk's canvas object is the origin of canvas space; a nested canvas lays out as an
  // element of its parent.
  bool root = obj == canvas.gameObject();
  if (e.rect) {
    // Has to come before the rectangle and LocalMatrix() are read, so that both see the settled
    // position.
    e.rect->SettlePosition();
    if (root) e.localRect = canvas.rect();
    else if (parent && parent->rect) e.localRect = e.rect->RectIn(parent->localRect);
    else e.localRect = e.rect->rect();
  }
  e.toCanvas = root || !parent ? Mat4(1.0f) : parent->toCanvas * LocalMatrix(*obj);
  if (root) e.isCanvas = true;
}

void ClipChildren(CanvasElement& e) {
  if (!e.rect) return;
  // The clip is an axis-aligned rectangle in canvas space, so a rotated mask clips to the bounds
  // of its quad. Intersecting with the inherited clip means a nested mask can only narrow it.
  UIRect b = QuadBounds(e.CanvasQuad());
  e.clip = e.clipped ? e.clip.Intersect(b) : b;
  e.clipped = true;
}

}  // namespace detail

}  // namespace engine
