/*
 * Converts positions between screen pixels, viewport and canvas units, and decides when the layout
 * groups run. Conversions rest on scaleFactor(), which compares screenSize_ with the reference
 * resolution. Changes set layoutDirty_ on this canvas and the ones above it, and Refresh() turns
 * that flag into passes of ApplyLayouts(). LateUpdate() starts this on an outermost canvas only.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/ui/LayoutGroup.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/UIFields.h"

namespace engine {

// Sizes are raised to at least one pixel a side, which keeps the divisions and logarithms of
// scaleFactor() finite. An unchanged size returns early and so causes no layout pass.
void Canvas::SetScreenSize(const Vec2& pixels) {
  Vec2 px = glm::max(pixels, Vec2(1.0f));
  if (px == screenSize_) return;
  RectTransform::KeepAnchoredPositions(gameObject(), [&] { screenSize_ = px; });
  MarkLayoutDirty();
}

float Canvas::scaleFactor() const {
  Vec2 ref = glm::max(referenceResolution, Vec2(1.0f));
  if (screenMatch == ScreenMatch::Expand) return std::min(screenSize_.x / ref.x, screenSize_.y / ref.y);
  // Blending logarithms gives a geometric mean. With a 1080 x 1920 reference and a 2160 x 1920
  // screen the ratios are 2 and 1, their logs 1 and 0, so a match of 0.5 yields 2^0.5, about 1.41,
  // where Expand would yield 1.
  float logW = std::log2(screenSize_.x / ref.x);
  float logH = std::log2(screenSize_.y / ref.y);
  float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  return std::pow(2.0f, logW + (logH - logW) * m);
}

Vec2 Canvas::size() const { return screenSize_ / scaleFactor(); }

Vec2 Canvas::ScreenToCanvas(const Vec2& s) const {
  float k = scaleFactor();
  // Only y flips, as pixels run down and canvas units up: at scale 1 on a 1080 x 1920 screen,
  // pixel (0, 0) becomes (-540, 960).
  return Vec2((s.x - screenSize_.x * 0.5f) / k, (screenSize_.y * 0.5f - s.y) / k);
}

Vec2 Canvas::CanvasToScreen(const Vec2& c) const {
  float k = scaleFactor();
  return Vec2(c.x * k + screenSize_.x * 0.5f, screenSize_.y * 0.5f - c.y * k);
}

Vec2 Canvas::ViewportToCanvas(const Vec2& v) const {
  Vec2 s = size();
  return Vec2(v.x * s.x - s.x * 0.5f, v.y * s.y - s.y * 0.5f);
}

Vec2 Canvas::CanvasToViewport(const Vec2& c) const {
  Vec2 s = size();
  return Vec2((c.x + s.x * 0.5f) / s.x, (c.y + s.y * 0.5f) / s.y);
}

Vec2 Canvas::WorldToCanvas(const Vec3& world) const {
  Vec3 p = gameObject()->InverseTransformPoint(world);
  return Vec2(p.x, p.y);
}

namespace {
constexpr int kMaxLayoutPasses = 4;  // a pass that changes no size ends it; nesting needs few
}  // namespace

void Canvas::MarkLayoutDirty() {
  layoutDirty_ = true;
  if (GameObject* up = gameObject()->parent())
    if (Canvas* c = outer_.Find(up)) c->MarkLayoutDirty();
}

void Canvas::ApplyLayouts() {
  std::vector<LayoutGroup*>& groups = layoutGroups_;
  gameObject()->GetComponentsInChildren(groups, false);
  // Inner groups first so fitted heights are known, then outer ones first to place them.
  for (auto it = groups.rbegin(); it != groups.rend(); ++it)
    if ((*it)->enabled()) (*it)->Apply();
  for (auto* g : groups)
    if (g->enabled()) g->Apply();
  ++layoutPasses_;
}

void Canvas::Refresh() {
  if (hierarchySeen_ != scene().hierarchyVersion()) {
    hierarchySeen_ = scene().hierarchyVersion();
    layoutDirty_ = true;
  }
  for (int pass = 0; layoutDirty_ && pass < kMaxLayoutPasses; ++pass) {
    // Cleared before the pass, since clearing it afterwards would lose the marks made by resizes
    // during it. If the last allowed pass marks it again, the flag stays set and the next
    // Refresh() carries on.
    layoutDirty_ = false;  // a pass that resizes something marks it again
    ApplyLayouts();
  }
}

void Canvas::LateUpdate() {
  GameObject* up = gameObject()->parent();
  // A nested canvas leaves the work to the outer one, which MarkLayoutDirty() has marked as well.
  if (!up || !outer_.Find(up)) Refresh();
}

std::string Canvas::LayoutDrift() {
  Refresh();
  struct Was {
    RectTransform* rect;
    Vec3 position;
    Vec2 sizeDelta;
  };
  std::vector<Was> was;
  for (auto* r : gameObject()->GetComponentsInChildren<RectTransform>(false))
    was.push_back({r, r->gameObject()->localPosition(), r->sizeDelta()});
  // Called directly because Refresh() would skip a canvas that is not dirty. The flag is then
  // cleared, so the check leaves no layout work behind.
  ApplyLayouts();
  layoutDirty_ = false;
  for (const Was& w : was)
    if (w.rect->gameObject()->localPosition() != w.position || w.rect->sizeDelta() != w.sizeDelta)
      return w.rect->gameObject()->Path();
  return {};
}

void Canvas::Awake() {
  if (auto* es = scene().GetSystem<UIEventSystem>()) SetScreenSize(es->screenSize());
}

void Canvas::ReadFields(const FieldReader& f) {
  referenceResolution = ReadVec2(f, "referenceResolution", referenceResolution);
  screenMatch = static_cast<ScreenMatch>(
      ReadChoice(f, "screenMatch", {"WidthOrHeight", "Expand"}, static_cast<int>(screenMatch)));
  matchWidthOrHeight = f.Float("matchWidthOrHeight", matchWidthOrHeight);
  sortOrder = f.Int("sortOrder", sortOrder);
  // Until SetScreenSize() is called the screen equals the reference, which makes the scale 1 for
  // any reference of at least one pixel a side.
  screenSize_ = referenceResolution;
}

void CanvasGroup::ReadFields(const FieldReader& f) {
  alpha = f.Float("alpha", alpha);
  interactable = f.Bool("interactable", interactable);
  blocksRaycasts = f.Bool("blocksRaycasts", blocksRaycasts);
  ignoreParentGroups = f.Bool("ignoreParentGroups", ignoreParentGroups);
}

GroupState GroupStateOf(const GameObject* obj) {
  GroupState s;
  for (const GameObject* o = obj; o; o = o->parent()) {
    bool stop = false;
    for (auto* g : o->GetComponents<CanvasGroup>()) {
      if (!g->enabled()) continue;
      s.alpha *= g->alpha;
      s.interactable = s.interactable && g->interactable;
      s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
      // The climb stops only after all groups on this object have counted, so ignoreParentGroups
      // cuts off ancestors, not neighbours on the same object. The nearest canvas ends it too,
      // with its own groups included.
      stop = stop || g->ignoreParentGroups;
    }
    if (stop || o->GetComponent<Canvas>()) break;
  }
  return s;
}

}  // namespace engine
