/*
 * Flattens the canvases of a scene into one list of draw commands in screen pixels. For each
 * canvas the layout is settled first; then each walked element has its clip, tint and group alpha
 * resolved, and its graphics are turned into quads, text, lines or model views. Commands are
 * appended as they are met, so list order is draw order. The list holds finished values, so later
 * changes to a graphic need a new build.
 */
#include "engine/ui/CanvasRenderList.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasWalk.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ParticleEmitter.h"
#include "engine/ui/UIEventSystem.h"

namespace engine {

namespace {

// Holds references to the canvas, the output and the sprite lookup, so it must not outlive the
// BuildCanvas call that makes it.
struct Walk {
  Canvas& canvas;
  std::vector<DrawCommand>& out;
  const SpriteInfo& sprites;

  // The matrix leads from the element's space to canvas space, where z is dropped.
  Vec2 ToScreen(const Mat4& m, const Vec2& local) const {
    Vec4 p = m * Vec4(local, 0, 1);
    return canvas.CanvasToScreen(Vec2(p.x, p.y));
  }

  ClipRect ScreenClip(bool clipped, const UIRect& canvasClip) const {
    ClipRect c;
    if (!clipped) return c;
    Vec2 a = canvas.CanvasToScreen(Vec2(canvasClip.min.x, canvasClip.max().y));  // top-left
    Vec2 b = canvas.CanvasToScreen(Vec2(canvasClip.max().x, canvasClip.min.y));
    c.enabled = true;
    c.min = a;
    // An empty clip can come out with a negative size. It becomes zero while the clip stays
    // enabled, so it hides the content instead of letting it through.
    c.size = glm::max(b - a, Vec2(0));
    return c;
  }

  // A quad over the local rectangle part [lo, hi] with texture coordinates [uvLo, uvHi].
  QuadCommand Quad(const Mat4& m, Vec2 lo, Vec2 hi, Vec2 uvLo, Vec2 uvHi) const {
    QuadCommand q;
    // Corners run bottom left, top left, top right, bottom right in local space, and the texture
    // coordinates below must keep that order.
    q.corners = {ToScreen(m, lo), ToScreen(m, {lo.x, hi.y}), ToScreen(m, hi), ToScreen(m, {hi.x, lo.y})};
    q.uvs = {uvLo, Vec2(uvLo.x, uvHi.y), uvHi, Vec2(uvHi.x, uvLo.y)};
    return q;
  }

  void ImageQuads(const Image& img, const Mat4& m, const UIRect& r, const Vec4& color, const ClipRect& clip) {
    // The rectangle is read as x, y, width, height; the texture offset moves its start and leaves
    // its size alone.
    Vec2 uv0(img.uvRect.x + img.textureOffset.x, img.uvRect.y + img.textureOffset.y);
    Vec2 uvSize(img.uvRect.z, img.uvRect.w);
    auto uvAt = [&](Vec2 f) { return uv0 + f * uvSize; };  // f: fraction of the rectangle
    auto emit = [&](QuadCommand q) {
      q.color = color;
      q.texture = img.sprite;
      q.clip = clip;
      q.source = img.gameObject();
      out.push_back(std::move(q));
    };
    Vec2 lo = r.min, hi = r.max();
    auto at = [&](Vec2 f) { return lo + f * (hi - lo); };

    if (img.type == ImageType::Filled) {
      float fill = std::clamp(img.fillAmount, 0.0f, 1.0f);
      // Also keeps the sweep below from being zero, which the radial code divides by.
      if (fill <= 0.0f) return;
      if (img.fillMethod == FillMethod::Horizontal || img.fillMethod == FillMethod::Vertical) {
        int axis = img.fillMethod == FillMethod::Horizontal ? 0 : 1;
        Vec2 f0(0, 0), f1(1, 1);
        // Origin 1 fills from the far end: a fill of 0.3 covers 0.7 to 1, otherwise 0 to 0.3.
        // Texture coordinates are cut by the same fractions, so the image is revealed, not
        // squeezed.
        if (img.fillOrigin == 1) f0[axis] = 1.0f - fill;
        else f1[axis] = fill;
        emit(Quad(m, at(f0), at(f1), uvAt(f0), uvAt(f1)));
        return;
      }
      // Radial: a fan from the centre sweeping fill * 360 degrees from the origin direction.
      static const float kStart[4] = {-90.0f, 0.0f, 90.0f, 180.0f};  // bottom, right, top, left
      float start = kStart[std::clamp(img.fillOrigin, 0, 3)] * kDeg2Rad;
      // Angles grow counter-clockwise with y up, so a clockwise fill sweeps negatively.
      float sweep = fill * 2.0f * kPi * (img.fillClockwise ? -1.0f : 1.0f);
      auto edge = [](float a) {
        Vec2 d(std::cos(a), std::sin(a));
        // Scales the ray until its larger component reaches 0.5: at 45 degrees this gives the
        // corner (1, 1). Angles live in fractions of the rectangle, so corners sit at 45 degrees
        // even when it is not square.
        float k = 0.5f / std::max(std::fabs(d.x), std::fabs(d.y));
        return Vec2(0.5f) + d * k;  // where the ray meets the rectangle, as fractions
      };
      std::vector<float> angles{start};
      // Add the rectangle's corners (at 45 + 90k degrees) that lie inside the sweep.
      for (int k = -8; k <= 8; ++k) {
        float c = (45.0f + 90.0f * k) * kDeg2Rad;
        float rel = (c - start) / sweep;
        if (rel > 0.0f && rel < 1.0f) angles.push_back(c);
      }
      angles.push_back(start + sweep);
      // Both ends stay in place, and the corners between them are ordered along the sweep, which
      // for a clockwise fill means falling angles.
      std::sort(angles.begin() + 1, angles.end() - 1,
                [&](float a, float b) { return (a - start) / sweep < (b - start) / sweep; });
      Vec2 centre(0.5f);
      for (size_t i = 0; i + 1 < angles.size(); ++i) {
        Vec2 a = edge(angles[i]), b = edge(angles[i + 1]);
        QuadCommand q;
        // The last corner is repeated, so each quad is a triangle of the fan.
        q.corners = {ToScreen(m, at(centre)), ToScreen(m, at(a)), ToScreen(m, at(b)), ToScreen(m, at(b))};
        q.uvs = {uvAt(centre), uvAt(a), uvAt(b), uvAt(b)};
        emit(std::move(q));
      }
      return;
    }

    SpriteMeta meta;
    // A missing lookup, an unknown sprite, a size of zero or a sprite without borders falls
    // through to the plain quad at the end.
    if (img.type == ImageType::Sliced && sprites && sprites(img.sprite, meta) && meta.size.x > 0 && meta.size.y > 0 &&
        glm::any(glm::greaterThan(meta.border, Vec4(0)))) {
      // Nine slices: borders keep their size, the middle stretches.
      float xs[4] = {lo.x, lo.x + meta.border.x, hi.x - meta.border.z, hi.x};
      float ys[4] = {lo.y, lo.y + meta.border.y, hi.y - meta.border.w, hi.y};
      // Borders wider than the rectangle meet in the middle: for a width of 10 with borders of 8
      // and 8, the inner edges 8 and 2 both become 5, and the empty centre column is skipped
      // below.
      if (xs[1] > xs[2]) xs[1] = xs[2] = (lo.x + hi.x) * 0.5f;
      if (ys[1] > ys[2]) ys[1] = ys[2] = (lo.y + hi.y) * 0.5f;
      // The same borders as fractions of the sprite: 16 of 64 gives 0.25. They do not shrink with
      // the rectangle, so a narrow image squeezes its borders.
      float us[4] = {0, meta.border.x / meta.size.x, 1 - meta.border.z / meta.size.x, 1};
      float vs[4] = {0, meta.border.y / meta.size.y, 1 - meta.border.w / meta.size.y, 1};
      for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
          if (xs[x + 1] - xs[x] <= 0 || ys[y + 1] - ys[y] <= 0) continue;
          emit(Quad(m, {xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}, uvAt({us[x], vs[y]}), uvAt({us[x + 1], vs[y + 1]})));
        }
      return;
    }
    emit(Quad(m, lo, hi, uvAt({0, 0}), uvAt({1, 1})));
  }

  void Visit(const CanvasElement& e) {
    // Graphics placed on the canvas object itself are not drawn.
    if (!e.rect || e.graphics.empty() || e.isCanvas) return;
    ClipRect sc = ScreenClip(e.clipped, e.clip);
    for (auto* g : e.graphics) {
      Vec4 color = g->color;
      // Tints multiply, so two buttons naming the same graphic both affect it.
      for (auto* b : e.buttons)
        if (b->targetGraphic.get() == g) color *= b->CurrentTint();
      color.a *= e.group.alpha;
      // A fully transparent graphic emits nothing, which for text includes its outline.
      if (color.a <= 0.0f) continue;
      Draw(*g, e.toCanvas, e.localRect, color, sc);
    }
  }

  void Draw(Graphic& g, const Mat4& m, const UIRect& r, const Vec4& color, const ClipRect& clip) {
    if (auto* img = dynamic_cast<Image*>(&g)) {
      ImageQuads(*img, m, r, color, clip);
    } else if (auto* raw = dynamic_cast<RawImage*>(&g)) {
      Vec2 uv0(raw->uvRect.x, raw->uvRect.y), uv1 = uv0 + Vec2(raw->uvRect.z, raw->uvRect.w);
      QuadCommand q = Quad(m, r.min, r.max(), uv0, uv1);
      q.color = color;
      q.texture = raw->texture;
      q.renderTarget = true;
      q.clip = clip;
      q.source = raw->gameObject();
      out.push_back(std::move(q));
    } else if (auto* text = dynamic_cast<Text*>(&g)) {
      TextCommand t;
      t.corners = {ToScreen(m, r.min), ToScreen(m, {r.min.x, r.max().y}), ToScreen(m, r.max()),
                   ToScreen(m, {r.max().x, r.min.y})};
      t.text = text->Displayed();
      t.font = text->font;
      // The second matrix column is the local y axis, so its length is the element's vertical
      // scale. A scale factor of 1.5 and a y scale of 2 turn font size 20 into 60.
      float k = canvas.scaleFactor() * glm::length(Vec3(m[1]));  // vertical scale
      t.fontSize = text->fontSize * k;
      t.color = color;
      t.alignment = text->alignment;
      t.outline = text->outline;
      t.outlineColor = text->outlineColor;
      // The final alpha already contains the text's own, so dividing that out leaves the tint and
      // group part. Text alpha 0.5 in a group of 0.5 gives 0.25 / 0.5, and an opaque outline ends
      // at 0.5. The floor avoids dividing by zero.
      t.outlineColor.a *= color.a / std::max(1e-6f, text->color.a);
      t.outlineWidth = text->outlineWidth * k;
      t.clip = clip;
      t.source = text->gameObject();
      if (!t.text.empty()) out.push_back(std::move(t));
    } else if (auto* line = dynamic_cast<Polyline*>(&g)) {
      if (line->points.size() < 2) return;
      LineCommand l;
      for (const auto& p : line->points) l.points.push_back(ToScreen(m, p));
      // Line width follows the local x scale, while text follows y.
      l.width = line->width * canvas.scaleFactor() * glm::length(Vec3(m[0]));
      l.color = color;
      l.clip = clip;
      l.source = line->gameObject();
      out.push_back(std::move(l));
    } else if (auto* ps = dynamic_cast<ParticleEmitter*>(&g)) {
      for (const auto& p : ps->particles()) {
        float h = ps->SizeOf(p) * 0.5f;
        QuadCommand q = Quad(m, p.position - Vec2(h), p.position + Vec2(h), {0, 0}, {1, 1});
        Vec4 c = ps->ColorOf(p);
        // Particles bring their own colour, so just the alpha ratio from tint and group is
        // applied, worked out as for the text outline.
        c.a *= color.a / std::max(1e-6f, ps->color.a);
        q.color = c;
        q.texture = ps->sprite;
        q.clip = clip;
        q.source = ps->gameObject();
        if (q.color.a > 0.0f) out.push_back(std::move(q));
      }
    } else if (auto* mv = dynamic_cast<ModelView*>(&g)) {
      ModelCommand c;
      c.corners = {ToScreen(m, r.min), ToScreen(m, {r.min.x, r.max().y}), ToScreen(m, r.max()),
                   ToScreen(m, {r.max().x, r.min.y})};
      c.target = mv->target;
      // Must be read before the target is replaced by the view's own object on the next line, or
      // it would come out false.
      c.ownChildren = !mv->target;
      if (c.ownChildren) c.target.Reset(mv->gameObject());
      float k = canvas.scaleFactor();
      Vec2 half = canvas.screenSize() * 0.5f;
      // Repeats CanvasToScreen as a matrix, scaling before moving to the screen centre. At scale 2
      // on a 1080 x 1920 screen, canvas point (10, 10) lands on (560, 940). Scaling z too keeps
      // depth in proportion.
      Mat4 toScreen(1.0f);
      toScreen = glm::translate(toScreen, Vec3(half.x, half.y, 0));
      toScreen = glm::scale(toScreen, Vec3(k, -k, k));
      c.localToScreen = toScreen * m;
      c.cameraPosition = mv->cameraPosition;
      c.cameraRotation = mv->cameraRotation;
      c.fieldOfView = mv->fieldOfView;
      c.orthographic = mv->orthographic;
      c.orthographicSize = mv->orthographicSize;
      c.nearClip = mv->nearClip;
      c.farClip = mv->farClip;
      c.clearColor = mv->clearColor;
      c.color = color;
      c.clip = clip;
      c.source = mv->gameObject();
      out.push_back(std::move(c));
    }
  }
};

}  // namespace

void CanvasRenderList::BuildCanvas(Canvas& canvas, std::vector<DrawCommand>& out, const SpriteInfo& sprites) {
  // Runs before the walk so that fitted sizes and group positions are settled when corners are
  // computed.
  canvas.Refresh();
  Walk w{canvas, out, sprites};
  WalkCanvas(canvas, [&](const CanvasElement& e) { w.Visit(e); });
}

std::vector<DrawCommand> CanvasRenderList::Build(Scene& scene, const SpriteInfo& sprites) {
  std::vector<DrawCommand> out;
  if (auto* es = scene.GetSystem<UIEventSystem>()) es->SetScreenSize(es->screenSize());
  // Later canvases append after earlier ones and so draw over them.
  for (auto* c : UIEventSystem::SortedCanvases(scene)) BuildCanvas(*c, out, sprites);
  return out;
}

}  // namespace engine
