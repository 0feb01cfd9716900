#pragma once
// The root of a canvas tree. Its rectangle is the screen in canvas units: the reference
// resolution (1080 x 1920, portrait) scaled to the screen. Matching width or height, it matches
// the screen's width (0), its height (1) or a blend between (in log space); expanding, it takes the
// smaller of the two ratios, so the whole reference rectangle fits on screen and the canvas grows
// past it along the longer side (elements anchored to an edge follow that edge, centred ones stay
// in the middle). The canvas sits at the origin of canvas space with its centre there. Canvases
// draw in ascending sort order; the highest is hit first.
//
// Screen positions are window pixels, origin at the top left, y down (as engine/input gives
// them); viewport positions run from (0, 0) at the bottom left to (1, 1) at the top right.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class LayoutGroup;

class Canvas : public UIBehaviour {
 public:
  ZD_UI_CLONEABLE(Canvas)
  UIKind uiKind() const override { return UIKind::Canvas; }

  enum class ScreenMatch { WidthOrHeight, Expand };

  Vec2 referenceResolution{1080.0f, 1920.0f};
  ScreenMatch screenMatch = ScreenMatch::WidthOrHeight;
  float matchWidthOrHeight = 0.0f;  ///< 0 fits the width, 1 the height (when matching width or height)
  int sortOrder = 0;

  Vec2 screenSize() const { return screenSize_; }
  // Resizes the canvas; every element keeps its anchored position.
  void SetScreenSize(const Vec2& pixels);
  float scaleFactor() const;  ///< screen pixels per canvas unit
  Vec2 size() const;          ///< canvas units
  UIRect rect() const { return UIRect{-size() * 0.5f, size()}; }

  Vec2 ScreenToCanvas(const Vec2& screen) const;
  Vec2 CanvasToScreen(const Vec2& canvas) const;
  // The viewport point as canvas units: (vx * w - w / 2, vy * h - h / 2), and back.
  Vec2 ViewportToCanvas(const Vec2& viewport) const;
  Vec2 CanvasToViewport(const Vec2& canvas) const;
  // A world position (of an element or any object) in this canvas's space.
  Vec2 WorldToCanvas(const Vec3& world) const;

  // Applies the layout groups (inner ones first for their fitted sizes, then outer ones first)
  // when something they read changed since the last time: a rect's fields, an element turning
  // active or inactive, a move of an element a group places, the screen size, an object changing
  // parent or place among its siblings anywhere in the scene. Passes repeat while one changes a
  // size (at most a few). A root canvas does it in its late update, and the hit test and the
  // render list before they read the tree. Positions from layout files settle as elements are
  // walked or asked for.
  void Refresh();
  // A change to what the layouts read (the rects call it; so must code that changes a layout
  // group's own fields). A nested canvas passes it to the canvas above.
  void MarkLayoutDirty();
  bool layoutDirty() const { return layoutDirty_; }
  int layoutPasses() const { return layoutPasses_; }  ///< passes applied since creation
  // For tests: on a canvas whose layouts are settled, applies them once more and names the first
  // element that moved or changed size (its path), or none: a change that marked nothing.
  std::string LayoutDrift();

  void ReadFields(const FieldReader& f) override;
  void Awake() override;  ///< takes the screen size of the scene's event system
  void LateUpdate() override;

 private:
  void ApplyLayouts();
  Vec2 screenSize_{1080.0f, 1920.0f};
  bool layoutDirty_ = true;
  int layoutPasses_ = 0;
  uint64_t hierarchySeen_ = ~uint64_t{0};
  CanvasLookup outer_;  // the canvas above, for a nested one
  std::vector<LayoutGroup*> layoutGroups_;  // Refresh's, kept for its room
};

// Group alpha and interaction for a subtree. Alphas multiply down the tree; a non-interactable
// or non-blocking group makes its whole subtree so.
class CanvasGroup : public UIBehaviour {
 public:
  ZD_UI_CLONEABLE(CanvasGroup)
  UIKind uiKind() const override { return UIKind::CanvasGroup; }
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;
  void ReadFields(const FieldReader& f) override;
};

// Clips the drawing and the hits of its descendants to its rectangle (scrolled content).
class RectMask : public UIBehaviour {
 public:
  ZD_UI_CLONEABLE(RectMask)
  UIKind uiKind() const override { return UIKind::RectMask; }
};

// What the groups above an object (and on it) say, honouring ignoreParentGroups.
struct GroupState {
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
};
GroupState GroupStateOf(const GameObject* obj);

}  // namespace engine
