#pragma once
// The rectangle of a canvas element, laid out in its parent's rectangle by anchors and a pivot.
//
// Space: canvas units, x right, y up. An element's local space has its pivot at the origin, so
// its rect() runs from -pivot * size. The object's localPosition (x, y) is where its pivot sits
// in the parent's local space; the anchored position is that point measured from the anchor
// reference (the point between the anchors at the pivot's fraction). Either can be set; they
// stay consistent, and resizing a canvas or a parent keeps every anchored position.
// Rotation and scale come from the object's transform (negative and zero scales are allowed).
//
// The rect's fields change only through its setters, which tell the canvas that its layouts need
// applying again (see Canvas::Refresh); so does the element turning active or inactive. An
// anchored move tells it only where a layout group places the element, as only then does the
// layout put it back.
#include <array>
#include <functional>

#include "engine/core/Math.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class Canvas;

// The nearest canvas at or above an object, looked up again only once the scene's hierarchy or
// its components changed (or the canvas found was destroyed).
class CanvasLookup {
 public:
  CanvasLookup() = default;
  CanvasLookup(const CanvasLookup&) {}  // a copy sits elsewhere: it looks for itself
  CanvasLookup& operator=(const CanvasLookup&) { return *this; }
  Canvas* Find(const GameObject* from) const;

 private:
  mutable Ref<Canvas> canvas_;
  mutable bool found_ = false;
  mutable uint64_t hierarchySeen_ = ~uint64_t{0};
  mutable uint64_t componentsSeen_ = ~uint64_t{0};
};

struct UIRect {
  Vec2 min{0, 0};
  Vec2 size{0, 0};
  Vec2 max() const { return min + size; }
  Vec2 center() const { return min + size * 0.5f; }
  bool Contains(const Vec2& p) const { return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y; }
  UIRect Intersect(const UIRect& o) const;
};

class RectTransform : public UIBehaviour {
 public:
  ZD_UI_CLONEABLE(RectTransform)
  UIKind uiKind() const override { return UIKind::RectTransform; }

  const Vec2& anchorMin() const { return anchorMin_; }
  const Vec2& anchorMax() const { return anchorMax_; }
  const Vec2& pivot() const { return pivot_; }
  const Vec2& sizeDelta() const { return sizeDelta_; }

  Vec2 anchoredPosition() const;
  void SetAnchoredPosition(const Vec2& p);
  void SetAnchoredX(float x);
  void SetAnchoredY(float y);

  UIRect rect() const;  ///< own rectangle in own local space (pivot at the origin)
  UIRect RectIn(const UIRect& parentRect) const;  ///< the same, given the parent's rectangle
  Vec2 size() const { return rect().size; }
  // Changes the size; children keep their anchored positions.
  void SetSizeDelta(const Vec2& delta);
  // Changes the size alone: children keep their local positions (measured from this pivot).
  void SetSizeDeltaOnly(const Vec2& delta);
  // The sizeDelta that gives this size under the current anchors.
  void SetSize(const Vec2& size);
  void SetAnchors(const Vec2& min, const Vec2& max);  ///< keeps the anchored position
  void SetPivot(const Vec2& p);                        ///< keeps the anchored position

  UIRect ParentRect() const;     ///< the parent's rectangle (the canvas for a top element)
  Vec2 AnchorReference() const;  ///< in the parent's local space
  Mat4 CanvasMatrix() const;     ///< own local space -> canvas space
  // Corners in canvas space: bottom-left, top-left, top-right, bottom-right.
  std::array<Vec2, 4> CanvasCorners() const;
  // Corners in screen pixels (top-left origin, y down), in the same order; none without a canvas.
  std::array<Vec2, 4> ScreenCorners() const;
  Canvas* canvas() const { return canvas_.Find(gameObject()); }  ///< the nearest canvas at or above
  // Tells the canvas above that its layouts need applying again (nothing without a canvas).
  void MarkLayoutDirty() const;

  // Runs `change` and then puts every element below `root` (and `root`) back at its anchored
  // position: what a resize of the canvas or of a parent needs.
  static void KeepAnchoredPositions(GameObject* root, const std::function<void()>& change);

  // Places an anchored position read from a layout file once the element is in its tree.
  void SettlePosition() const {
    if (pending_) Resolve();
  }

  void ReadFields(const FieldReader& f) override;
  void Awake() override { Resolve(); }
  void OnEnable() override { MarkLayoutDirty(); }
  void OnDisable() override { MarkLayoutDirty(); }

 private:
  void Resolve() const;
  void PlaceAnchored(const Vec2& anchored);
  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 sizeDelta_{100.0f, 100.0f};
  CanvasLookup canvas_;
  mutable bool pending_ = false;
  mutable Vec2 pendingAnchored_{0, 0};
};

// Local matrix of an object's transform (translation, rotation, scale).
Mat4 LocalMatrix(const GameObject& obj);
// True when `p` lies inside the quad (in either winding); a degenerate quad contains nothing.
bool QuadContains(const std::array<Vec2, 4>& quad, const Vec2& p);
// Axis-aligned bounds of a quad.
UIRect QuadBounds(const std::array<Vec2, 4>& quad);

}  // namespace engine
