/*
 * Derives rectangles from anchors, pivot and sizeDelta, and keeps an object's localPosition in
 * step with its anchored position. Sizes flow downwards: rect() asks ParentRect(), which asks the
 * parent's rect(), until a Canvas supplies its own. Anchored positions are computed from
 * localPosition and AnchorReference(), except while a tree sits under a cloning holder, when the
 * wanted value waits in pendingAnchored_ for Resolve(). Setters that move the anchor references of
 * an element or its children restore the anchored positions afterwards.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/UIFields.h"

namespace engine {

UIRect UIRect::Intersect(const UIRect& o) const {
  Vec2 lo = glm::max(min, o.min);
  Vec2 hi = glm::min(max(), o.max());
  // Rectangles that don't meet give a zero size instead of a negative one: 0..10 and 20..30 give
  // lo 20, hi 10, size 0.
  return UIRect{lo, glm::max(hi - lo, Vec2(0))};
}

Mat4 LocalMatrix(const GameObject& obj) {
  Mat4 m = glm::translate(Mat4(1.0f), obj.localPosition());
  m = m * glm::mat4_cast(obj.localRotation());
  return glm::scale(m, obj.localScale());
}

// Inside means on the same side of all four edges; the first edge with a clear sign sets the
// winding to match.
bool QuadContains(const std::array<Vec2, 4>& q, const Vec2& p) {
  float sign = 0.0f;
  for (int i = 0; i < 4; ++i) {
    Vec2 a = q[i], b = q[(i + 1) % 4];
    float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    float edge = (b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y);
    if (edge <= 1e-12f) return false;  // degenerate (zero scale)
    // The cross product is edge length times distance, so the tolerance scales with the edge: on
    // an edge 100 long, points within 0.0001 count as on its line, and the other edges decide.
    if (std::fabs(cross) <= 1e-6f * edge) continue;  // on this edge's line
    if (sign == 0.0f) sign = cross > 0 ? 1.0f : -1.0f;
    else if ((cross > 0) != (sign > 0)) return false;
  }
  return true;
}

UIRect QuadBounds(const std::array<Vec2, 4>& q) {
  Vec2 lo = q[0], hi = q[0];
  for (const auto& p : q) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return UIRect{lo, hi - lo};
}

namespace {
// Only the topmost ancestor's name counts. It must match the holder's name in UIClone, or
// positions would be measured against the wrong parent.
bool InPlace(const GameObject* o) {
  while (o->parent()) o = o->parent();
  return o->name() != "__instantiate";  // the holder templates build under
}
}  // namespace

Canvas* CanvasLookup::Find(const GameObject* from) const {
  const Scene& s = from->scene();
  const bool stale = hierarchySeen_ != s.hierarchyVersion() || componentsSeen_ != s.componentsVersion();
  // A remembered "no canvas" is a valid answer too; only a canvas that was found and has since
  // gone forces a new lookup while the versions match.
  if (!stale && (!found_ || canvas_)) return canvas_.get();
  Canvas* c = from->GetComponentInParent<Canvas>();
  canvas_.Reset(c);
  found_ = c != nullptr;
  hierarchySeen_ = s.hierarchyVersion();
  componentsSeen_ = s.componentsVersion();
  return c;
}

void RectTransform::MarkLayoutDirty() const {
  if (Canvas* c = canvas()) c->MarkLayoutDirty();
}

UIRect RectTransform::ParentRect() const {
  GameObject* p = gameObject()->parent();
  if (!p) {
    if (auto* c = gameObject()->GetComponent<Canvas>()) return c->rect();
    return UIRect{};
  }
  // On a parent with both components the canvas wins. With neither, the rectangle is empty, so
  // anchors add nothing and sizeDelta alone is the size.
  if (auto* c = p->GetComponent<Canvas>()) return c->rect();
  if (auto* r = p->GetComponent<RectTransform>()) return r->rect();
  return UIRect{};
}

UIRect RectTransform::rect() const {
  if (auto* c = gameObject()->GetComponent<Canvas>()) return c->rect();
  return RectIn(ParentRect());
}

// Example: a parent 800 wide with anchors 0 and 1 and sizeDelta -20 gives width 780; with pivot
// 0.5 it runs from -390 to 390.
UIRect RectTransform::RectIn(const UIRect& p) const {
  Vec2 aMin = p.min + anchorMin_ * p.size;
  Vec2 aMax = p.min + anchorMax_ * p.size;
  Vec2 size = (aMax - aMin) + sizeDelta_;
  return UIRect{-pivot_ * size, size};
}

// Example: parent x from -400 to 400 and anchors 0.25 and 0.75 put the anchors at -200 and 200;
// pivot 0.5 gives 0, pivot 0 gives -200.
Vec2 RectTransform::AnchorReference() const {
  if (gameObject()->GetComponent<Canvas>()) return Vec2(0);
  UIRect p = ParentRect();
  Vec2 aMin = p.min + anchorMin_ * p.size;
  Vec2 aMax = p.min + anchorMax_ * p.size;
  return aMin + (aMax - aMin) * pivot_;
}

void RectTransform::Resolve() const {
  if (!pending_ || !InPlace(gameObject())) return;
  pending_ = false;
  Vec2 p = AnchorReference() + pendingAnchored_;
  gameObject()->SetLocalPosition({p.x, p.y, gameObject()->localPosition().z});
}

Vec2 RectTransform::anchoredPosition() const {
  Resolve();
  // Still under the holder: localPosition doesn't reflect the waiting value yet.
  if (pending_) return pendingAnchored_;
  const Vec3& lp = gameObject()->localPosition();
  return Vec2(lp.x, lp.y) - AnchorReference();
}

void RectTransform::SetAnchoredPosition(const Vec2& a) {
  if (!InPlace(gameObject())) {
    pending_ = true;
    pendingAnchored_ = a;
    return;
  }
  // Drops a value still waiting from the layout, which a later Resolve() would otherwise put over
  // this one.
  pending_ = false;
  PlaceAnchored(a);
  // Only a layout group's own children are placed by it, and then it puts them back.
  if (GameObject* parent = gameObject()->parent())
    if (parent->GetComponent<LayoutGroup>()) MarkLayoutDirty();
}

void RectTransform::PlaceAnchored(const Vec2& a) {
  Vec2 p = AnchorReference() + a;
  gameObject()->SetLocalPosition({p.x, p.y, gameObject()->localPosition().z});
}

void RectTransform::SetAnchoredX(float x) { SetAnchoredPosition(Vec2(x, anchoredPosition().y)); }
void RectTransform::SetAnchoredY(float y) { SetAnchoredPosition(Vec2(anchoredPosition().x, y)); }

// Positions must be read before `change`, since it moves the references they are measured from.
// Example: a child anchored at the right edge with x -10 goes from local 40 to 90 when its centred
// parent widens from 100 to 200. Restoring order doesn't matter, as references depend on
// rectangles and not on positions. `change` must not destroy an element of the tree, because raw
// pointers are held across it.
void RectTransform::KeepAnchoredPositions(GameObject* root, const std::function<void()>& change) {
  std::vector<std::pair<RectTransform*, Vec2>> saved;
  if (root)
    for (auto* r : root->GetComponentsInChildren<RectTransform>(true)) saved.emplace_back(r, r->anchoredPosition());
  change();
  for (auto& [r, a] : saved) r->SetAnchoredPosition(a);
}

void RectTransform::SetSizeDelta(const Vec2& delta) {
  KeepAnchoredPositions(gameObject(), [&] { sizeDelta_ = delta; });
  MarkLayoutDirty();
}

void RectTransform::SetSizeDeltaOnly(const Vec2& delta) {
  sizeDelta_ = delta;
  MarkLayoutDirty();
}

void RectTransform::SetSize(const Vec2& size) {
  UIRect p = ParentRect();
  // Inverts RectIn: under a parent 800 wide, anchors 0.25 and 0.75 span 400, so a width of 300
  // needs sizeDelta -100.
  SetSizeDelta(size - (anchorMax_ - anchorMin_) * p.size);
}

void RectTransform::SetAnchors(const Vec2& min, const Vec2& max) {
  KeepAnchoredPositions(gameObject(), [&] {
    anchorMin_ = min;
    anchorMax_ = max;
  });
  MarkLayoutDirty();
}

void RectTransform::SetPivot(const Vec2& p) {
  // The pivot shifts this rectangle's min, and with it the references of the children, so they
  // need restoring as well.
  KeepAnchoredPositions(gameObject(), [&] { pivot_ = p; });
  MarkLayoutDirty();
}

Mat4 RectTransform::CanvasMatrix() const {
  const GameObject* o = gameObject();
  if (o->GetComponent<Canvas>()) return Mat4(1.0f);
  Mat4 m = LocalMatrix(*o);
  // Each ancestor multiplies from the left, so the innermost transform applies first. The canvas's
  // own transform stays out, as canvas space is the target.
  for (const GameObject* p = o->parent(); p && !p->GetComponent<Canvas>(); p = p->parent()) m = LocalMatrix(*p) * m;
  return m;
}

std::array<Vec2, 4> RectTransform::CanvasCorners() const {
  // CanvasMatrix reads localPosition directly, so a waiting position has to be placed first.
  Resolve();
  UIRect r = rect();
  Mat4 m = CanvasMatrix();
  auto at = [&](float x, float y) {
    Vec4 p = m * Vec4(x, y, 0, 1);
    return Vec2(p.x, p.y);
  };
  Vec2 lo = r.min, hi = r.max();
  return {at(lo.x, lo.y), at(lo.x, hi.y), at(hi.x, hi.y), at(hi.x, lo.y)};
}

std::array<Vec2, 4> RectTransform::ScreenCorners() const {
  auto q = CanvasCorners();
  if (auto* c = canvas())
    for (auto& p : q) p = c->CanvasToScreen(p);
  return q;
}

void RectTransform::ReadFields(const FieldReader& f) {
  anchorMin_ = ReadVec2(f, "anchorMin", anchorMin_);
  anchorMax_ = ReadVec2(f, "anchorMax", anchorMax_);
  if (f.Has("anchor")) anchorMin_ = anchorMax_ = ReadVec2(f, "anchor", anchorMin_);
  pivot_ = ReadVec2(f, "pivot", pivot_);
  sizeDelta_ = ReadVec2(f, "sizeDelta", sizeDelta_);
  // Comes last because Resolve() needs the anchors and pivot read above.
  if (f.Has("anchoredPosition")) {
    pending_ = true;
    pendingAnchored_ = ReadVec2(f, "anchoredPosition", Vec2(0));
    Resolve();
  }
}

}  // namespace engine
