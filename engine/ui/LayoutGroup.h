#pragma once
// Layout groups place their active children (those with a RectTransform) inside their own
// rectangle. Children keep their own pivots; a group that fits its content sets its own height.
// Groups apply when their canvas is refreshed (its late update, before a hit test or a render
// list) after something they read changed. Code that changes a group's fields afterwards calls
// MarkLayoutDirty.
#include "engine/ui/RectTransform.h"

namespace engine {

enum class HorizontalAlign { Left, Center, Right };

class LayoutGroup : public UIBehaviour {
 public:
  Vec4 padding{0, 0, 0, 0};  ///< left, right, top, bottom
  HorizontalAlign childAlignment = HorizontalAlign::Left;
  bool fitHeight = false;  ///< set own height to the content's

  virtual void Apply() = 0;
  void MarkLayoutDirty() const;
  void OnEnable() override { MarkLayoutDirty(); }
  void OnDisable() override { MarkLayoutDirty(); }
  void ReadFields(const FieldReader& f) override;

 protected:
  // The children it places (active, with a rectangle), in order; valid until the next call.
  const std::vector<RectTransform*>& LaidOutChildren() const;
  // Places `child` so that its rectangle's top-left corner is at `topLeft` (parent local).
  static void PlaceTopLeft(RectTransform* child, const Vec2& topLeft);
  void FitHeight(float contentHeight);

 private:
  mutable std::vector<RectTransform*> laidOut_;  // LaidOutChildren's, kept for its room
};

// A stack from the top down.
class VerticalLayout : public LayoutGroup {
 public:
  ZD_UI_CLONEABLE(VerticalLayout)
  float spacing = 0.0f;
  bool controlChildWidth = false;  ///< children take the inner width
  void Apply() override;
  void ReadFields(const FieldReader& f) override;
};

// Cells of a fixed size, row by row from the top left; children take the cell size.
class GridLayout : public LayoutGroup {
 public:
  ZD_UI_CLONEABLE(GridLayout)
  int columns = 2;
  Vec2 cellSize{100, 100};
  Vec2 spacing{0, 0};
  void Apply() override;
  void ReadFields(const FieldReader& f) override;
};

}  // namespace engine
