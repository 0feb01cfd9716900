/*
 * Turns a list of canvas commands into batched triangles and draws them in list order. `Render`
 * builds the list from the scene's canvases and hands it to `Draw`; there quads, texts and lines
 * all end in `AddQuad`, which fills the vertex, index and batch lists until `Flush` uploads and
 * draws them. A model is rendered by the scene renderer instead, so the pending batches are
 * flushed before it. The batches hold plain texture pointers, which must stay valid until that
 * flush. `Init` has to succeed before anything is drawn.
 */
#include "engine/render/CanvasRenderer.h"
#include "engine/render/RenderWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/render/SceneRenderer.h"
#include "engine/render/Shaders.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIEventSystem.h"

namespace engine {

namespace {
// Red goes into the lowest byte, so that on a little-endian machine the bytes lie in memory as r,
// g, b, a, the order the vertex attribute reads. Channels are clamped first: (1, 0.5, 0, 1) gives
// 255, 128, 0, 255, packed as 0xff0080ff.
uint32_t Pack(const Vec4& c) {
  auto b = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return b(c.r) | (b(c.g) << 8) | (b(c.b) << 16) | (b(c.a) << 24);
}
// Two disabled clips match whatever their rectangles hold. The comparison is exact; a tiny
// difference only costs one more batch.
bool SameClip(const ClipRect& a, const ClipRect& b) {
  return a.enabled == b.enabled && (!a.enabled || (a.min == b.min && a.size == b.size));
}
}  // namespace

CanvasRenderer::CanvasRenderer(std::string spriteDirectory, std::string fontDirectory)
    : sprites_(std::move(spriteDirectory)), texts_(std::move(fontDirectory)) {}

bool CanvasRenderer::Init(std::string* error) {
  if (!program_.Build(shaders::kCanvasVertex, shaders::kCanvasFragment, error)) return false;
  uTargetSize_ = program_.Location("uTargetSize");
  uTexture_ = program_.Location("uTexture");
  return true;
}

void CanvasRenderer::AddQuad(const std::array<Vec2, 4>& corners, const std::array<Vec2, 4>& uvs, const Vec4& color,
                             const gpu::Texture* texture, const ClipRect& clip) {
  // Only the last batch can be extended. Joining an earlier one would draw this quad below things
  // listed before it, so textures A, A, B, A under one clip make three batches.
  if (batches_.empty() || batches_.back().texture != texture || !SameClip(batches_.back().clip, clip))
    batches_.push_back(Batch{texture, clip, indices_.size(), 0});
  uint32_t base = static_cast<uint32_t>(vertices_.size());
  uint32_t rgba = Pack(color);
  for (int i = 0; i < 4; ++i) vertices_.push_back(gpu::Vertex2D{corners[i], uvs[i], rgba});
  // The corners run round the quad, and both triangles share the diagonal from corner 0 to corner
  // 2. The second quad of a flush has base 4 and adds 4, 5, 6, 4, 6, 7.
  indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  batches_.back().indexCount += 6;
  ++stats_.quads;
}

void CanvasRenderer::AddText(const TextCommand& t) {
  // The text's rectangle as an origin (top-left) and axes (right, down) in pixels.
  Vec2 origin = t.corners[1];
  Vec2 xAxis = t.corners[2] - t.corners[1], yAxis = t.corners[0] - t.corners[1];
  float w = glm::length(xAxis), h = glm::length(yAxis);
  // A collapsed rectangle leaves here, before its edges are divided by their lengths.
  if (w <= 0 || h <= 0) return;
  xAxis /= w;
  yAxis /= h;
  TextImage body = texts_.Get(t.font, t.fontSize, t.text, w, t.alignment);
  if (!body.texture) return;
  // The alignment value is read as row * 3 + column, and each step moves the text by half the
  // spare space. With w 200 and a body 80 wide, columns 0, 1 and 2 start at 0, 60 and 120. Text
  // larger than its rectangle gives a negative start, so centred text overhangs both sides
  // equally.
  int column = static_cast<int>(t.alignment) % 3, row = static_cast<int>(t.alignment) / 3;
  Vec2 at((w - body.size.x) * 0.5f * static_cast<float>(column), (h - body.size.y) * 0.5f * static_cast<float>(row));
  at = glm::round(at);  // whole pixels keep the glyphs sharp
  auto place = [&](const TextImage& img, const Vec4& color) {
    // Both images start from the body's aligned position and add their own offset, so the
    // outline's size plays no part in the alignment.
    Vec2 p = at + img.offset;
    Vec2 tl = origin + xAxis * p.x + yAxis * p.y;
    Vec2 dx = xAxis * img.size.x, dy = yAxis * img.size.y;
    // Text textures keep their rows from the top: v = 0 is the top.
    AddQuad({tl + dy, tl, tl + dx, tl + dx + dy}, {Vec2(0, 1), Vec2(0, 0), Vec2(1, 0), Vec2(1, 1)}, color, img.texture,
            t.clip);
  };
  // The outline is queued first so that the body is drawn over it.
  if (t.outline && t.outlineWidth > 0) {
    TextImage edge = texts_.Get(t.font, t.fontSize, t.text, w, t.alignment, t.outlineWidth);
    if (edge.texture) place(edge, t.outlineColor);
  }
  place(body, t.color);
}

void CanvasRenderer::AddLine(const LineCommand& l) {
  const gpu::Texture* white = &sprites_.White();
  // Lines thinner than one pixel are drawn one pixel wide.
  const float half = std::max(l.width, 1.0f) * 0.5f;
  for (size_t i = 0; i + 1 < l.points.size(); ++i) {
    Vec2 a = l.points[i], b = l.points[i + 1];
    Vec2 d = b - a;
    float len = glm::length(d);
    // Points that coincide give no direction to normalise, so their segment is skipped.
    if (len <= 1e-4f) continue;
    d /= len;
    // Inner joints overlap by half the width so bends show no gap.
    if (i > 0) a -= d * half;
    // Only ends that meet another segment are lengthened; the line's first and last points stay
    // where they were given.
    if (i + 2 < l.points.size()) b += d * half;
    Vec2 n(-d.y * half, d.x * half);
    AddQuad({a - n, a + n, b + n, b - n}, {Vec2(0), Vec2(0), Vec2(0), Vec2(0)}, l.color, white, l.clip);
  }
}

// Set again for every flush, because the scene renderer may have changed the OpenGL state while
// drawing a model in between.
void CanvasRenderer::BeginState() {
  gpu::BindFramebuffer(framebuffer_);
  gpu::SetViewport(0, 0, width_, height_);
  gpu::SetDepth(false, false);
  gpu::SetCull(gpu::Cull::Off);
  gpu::SetBlend(gpu::Blend::Premultiplied);
  program_.Use();
  gpu::Program::Set(uTargetSize_, Vec2(static_cast<float>(width_), static_cast<float>(height_)));
  gpu::Program::Set(uTexture_, 0);
}

void CanvasRenderer::Flush() {
  if (!batches_.empty()) {
    BeginState();
    stream_.Upload(vertices_, indices_);
    stream_.Bind();
    for (const Batch& b : batches_) {
      if (b.indexCount == 0) continue;
      if (b.clip.enabled) {
        // The rectangle is widened to whole pixels so that partly covered ones are kept, then
        // flipped, as clips measure y from the top and the scissor from the bottom. At height 600,
        // a clip from y 100.5 to 200 becomes rows 100 to 200, which is scissor y 400 and height
        // 100.
        int x0 = static_cast<int>(std::floor(b.clip.min.x)), y0 = static_cast<int>(std::floor(b.clip.min.y));
        int x1 = static_cast<int>(std::ceil(b.clip.min.x + b.clip.size.x));
        int y1 = static_cast<int>(std::ceil(b.clip.min.y + b.clip.size.y));
        gpu::SetScissor(true, x0, height_ - y1, x1 - x0, y1 - y0);
      } else {
        gpu::SetScissor(false);
      }
      b.texture->Bind(0);
      stream_.DrawBound(b.firstIndex, b.indexCount);
      ++stats_.batches;
    }
    gpu::SetScissor(false);
  }
  // New vertices are numbered from 0 again, so all three lists have to be emptied together.
  vertices_.clear();
  indices_.clear();
  batches_.clear();
}

void CanvasRenderer::DrawModel(const ModelCommand& m, Scene& scene, SceneRenderer& sceneRenderer) {
  GameObject* target = m.target.get();
  if (!target) return;
  Flush();
  // A rotated rectangle is replaced by the upright box around its corners, since a viewport cannot
  // be rotated.
  Vec2 lo = m.corners[0], hi = m.corners[0];
  for (const Vec2& c : m.corners) {
    lo = glm::min(lo, c);
    hi = glm::max(hi, c);
  }
  if (m.clip.enabled) {
    lo = glm::max(lo, m.clip.min);
    hi = glm::min(hi, m.clip.min + m.clip.size);
  }
  int x = static_cast<int>(std::floor(lo.x)), w = static_cast<int>(std::ceil(hi.x)) - x;
  int top = static_cast<int>(std::floor(lo.y)), h = static_cast<int>(std::ceil(hi.y)) - top;
  if (w <= 0 || h <= 0) return;
  ViewSetup v;
  v.eye = target->position() + m.cameraPosition;
  v.rotation = EulerDegrees(m.cameraRotation);
  v.orthographic = m.orthographic;
  v.orthographicSize = m.orthographicSize;
  v.fieldOfView = m.fieldOfView;
  v.nearClip = m.nearClip;
  v.farClip = m.farClip;
  // With a clear alpha of 0 only depth is cleared, so the canvas already drawn stays visible
  // behind the model.
  v.clear = m.clearColor.a > 0 ? CameraClear::SolidColor : CameraClear::DepthOnly;
  v.background = m.clearColor;
  v.shadows = false;
  v.subtree = target;
  // The viewport's y counts from the bottom: at height 600, a box with top 100 and h 200 starts at
  // 300.
  sceneRenderer.RenderView(scene, v, framebuffer_, x, height_ - (top + h), w, h);
}

void CanvasRenderer::Draw(const std::vector<DrawCommand>& commands, Scene& scene, SceneRenderer& sceneRenderer,
                          unsigned framebuffer, int width, int height) {
  // The target and its size are stored before the loop because `Flush` and `DrawModel` read them
  // from the members.
  stats_ = CanvasStats{};
  framebuffer_ = framebuffer;
  width_ = width;
  height_ = height;
  stats_.commands = static_cast<int>(commands.size());
  for (const DrawCommand& cmd : commands) {
    if (const auto* q = std::get_if<QuadCommand>(&cmd)) {
      const gpu::Texture* tex = nullptr;
      std::array<Vec2, 4> uvs = q->uvs;
      if (q->renderTarget) {
        tex = sceneRenderer.RenderTarget(q->texture);
        if (!tex) continue;  // its camera has not drawn yet
      } else {
        tex = &sprites_.Get(q->texture);
        for (Vec2& uv : uvs) uv.y = 1.0f - uv.y;  // sprite rows are stored from the top
      }
      AddQuad(q->corners, uvs, q->color, tex, q->clip);
    } else if (const auto* t = std::get_if<TextCommand>(&cmd)) {
      AddText(*t);
    } else if (const auto* l = std::get_if<LineCommand>(&cmd)) {
      AddLine(*l);
    } else if (const auto* m = std::get_if<ModelCommand>(&cmd)) {
      DrawModel(*m, scene, sceneRenderer);
    }
  }
  Flush();
  // Runs after the last flush, when no batch points at a text texture any more.
  texts_.EndFrame();
}

void CanvasRenderer::Render(Scene& scene, SceneRenderer& sceneRenderer, unsigned framebuffer, int width, int height) {
  stats_ = CanvasStats{};
  std::vector<Canvas*> canvases = UIEventSystem::SortedCanvases(scene);
  if (canvases.empty()) return;
  UIEventSystem& events = UIEventSystem::Of(scene);
  Vec2 size(static_cast<float>(width), static_cast<float>(height));
  // Has to come before the lists are built, so that they use the layout for this size.
  if (events.screenSize() != size) events.SetScreenSize(size);
  commands_.clear();
  sprites_.SetTextureLimit(RenderWorld::Of(scene).settings.textureLimit);
  SpriteInfo info = [this](const std::string& sprite, SpriteMeta& out) { return sprites_.Meta(sprite, out); };
  // Each canvas appends to the same list, so later canvases in the sorted order are drawn over
  // earlier ones.
  for (Canvas* c : canvases) CanvasRenderList::BuildCanvas(*c, commands_, info);
  Draw(commands_, scene, sceneRenderer, framebuffer, width, height);
}

}  // namespace engine
