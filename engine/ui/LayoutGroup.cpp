/*
 * Arranges a group's active children in a stack or a grid by writing their sizes and local
 * positions. Each Apply() collects the children, fits the group's height if asked, and only then
 * reads its own rectangle, because placement starts from the top edge, which the fit may move.
 * Sizes are written only when they differ by more than a small tolerance, so repeated passes from
 * Canvas::Refresh() can come to rest.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/UIFields.h"

namespace engine {

void LayoutGroup::ReadFields(const FieldReader& f) {
  padding = ReadVec4(f, "padding", padding);
  childAlignment = static_cast<HorizontalAlign>(
      ReadChoice(f, "childAlignment", {"Left", "Center", "Right"}, static_cast<int>(childAlignment)));
  fitHeight = f.Bool("fitHeight", fitHeight);
}

void LayoutGroup::MarkLayoutDirty() const {
  if (auto* own = gameObject()->GetComponent<RectTransform>()) own->MarkLayoutDirty();
}

const std::vector<RectTransform*>& LayoutGroup::LaidOutChildren() const {
  laidOut_.clear();
  for (auto* ch : gameObject()->children())
    if (ch->activeSelf() && !ch->IsDestroyed())
      if (auto* r = ch->GetComponent<RectTransform>()) laidOut_.push_back(r);
  return laidOut_;
}

void LayoutGroup::PlaceTopLeft(RectTransform* child, const Vec2& topLeft) {
  child->anchoredPosition();  // settles a position still waiting from the layout file first
  UIRect r = child->rect();
  // The pivot sits -r.min from the rectangle's bottom-left corner.
  Vec2 pivotPos(topLeft.x - r.min.x, topLeft.y - r.size.y - r.min.y);
  GameObject* o = child->gameObject();
  o->SetLocalPosition({pivotPos.x, pivotPos.y, o->localPosition().z});
}

void LayoutGroup::FitHeight(float contentHeight) {
  auto* own = gameObject()->GetComponent<RectTransform>();
  if (!own) return;
  // Adds the top and bottom padding, so callers pass the height of the content alone.
  float want = contentHeight + padding.z + padding.w;
  if (std::fabs(own->size().y - want) > 1e-4f) own->SetSize(Vec2(own->size().x, want));
}

void VerticalLayout::Apply() {
  auto* own = gameObject()->GetComponent<RectTransform>();
  if (!own) return;
  const auto& kids = LaidOutChildren();
  if (fitHeight) {
    float total = 0.0f;
    // Spacing goes between children only: three of height 50 with spacing 10 total 170.
    for (size_t i = 0; i < kids.size(); ++i) total += kids[i]->size().y + (i ? spacing : 0.0f);
    FitHeight(total);
  }
  UIRect r = own->rect();
  float innerLeft = r.min.x + padding.x, innerRight = r.max().x - padding.y;
  // Padding wider than the group gives a width of zero rather than a negative size for the
  // children.
  float innerWidth = std::max(0.0f, innerRight - innerLeft);
  float y = r.max().y - padding.z;
  for (auto* k : kids) {
    if (controlChildWidth) {
      Vec2 s = k->size();
      if (std::fabs(s.x - innerWidth) > 1e-4f) k->SetSize(Vec2(innerWidth, s.y));
    }
    // Read again, since SetSize() above may have changed it and both alignment and the step down
    // depend on it.
    Vec2 s = k->size();
    float x = innerLeft;
    if (childAlignment == HorizontalAlign::Center) x = innerLeft + (innerWidth - s.x) * 0.5f;
    if (childAlignment == HorizontalAlign::Right) x = innerRight - s.x;
    PlaceTopLeft(k, Vec2(x, y));
    y -= s.y + spacing;
  }
}

void VerticalLayout::ReadFields(const FieldReader& f) {
  LayoutGroup::ReadFields(f);
  spacing = f.Float("spacing", spacing);
  controlChildWidth = f.Bool("controlChildWidth", controlChildWidth);
}

void GridLayout::Apply() {
  auto* own = gameObject()->GetComponent<RectTransform>();
  if (!own) return;
  const auto& kids = LaidOutChildren();
  int cols = std::max(1, columns);
  // Rounds up, so 5 children in 2 columns take 3 rows, and no children take none. With cells 100
  // high and spacing 10 those 3 rows need 320.
  int rows = static_cast<int>((kids.size() + cols - 1) / cols);
  if (fitHeight) FitHeight(rows > 0 ? rows * cellSize.y + (rows - 1) * spacing.y : 0.0f);
  UIRect r = own->rect();
  float innerLeft = r.min.x + padding.x, innerRight = r.max().x - padding.y;
  // With fewer children than columns, only the occupied columns are aligned. A partly filled last
  // row below full ones still starts at the grid's left edge.
  int usedCols = std::min<int>(cols, static_cast<int>(kids.size()));
  float gridWidth = usedCols * cellSize.x + std::max(0, usedCols - 1) * spacing.x;
  float left = innerLeft;
  if (childAlignment == HorizontalAlign::Center) left = innerLeft + (innerRight - innerLeft - gridWidth) * 0.5f;
  if (childAlignment == HorizontalAlign::Right) left = innerRight - gridWidth;
  float top = r.max().y - padding.z;
  for (size_t i = 0; i < kids.size(); ++i) {
    int c = static_cast<int>(i) % cols, row = static_cast<int>(i) / cols;
    // The size comes first because PlaceTopLeft() works from the child's current rectangle. With 2
    // columns, index 3 lands in column 1 of row 1.
    if (glm::any(glm::greaterThan(glm::abs(kids[i]->size() - cellSize), Vec2(1e-4f)))) kids[i]->SetSize(cellSize);
    PlaceTopLeft(kids[i], Vec2(left + c * (cellSize.x + spacing.x), top - row * (cellSize.y + spacing.y)));
  }
}

void GridLayout::ReadFields(const FieldReader& f) {
  LayoutGroup::ReadFields(f);
  columns = f.Int("columns", columns);
  cellSize = ReadVec2(f, "cellSize", cellSize);
  spacing = ReadVec2(f, "spacing", spacing);
}

}  // namespace engine
