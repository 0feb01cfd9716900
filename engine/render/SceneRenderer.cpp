/*
 * Draws each camera's view of a scene with three shader programs: lit, depth only and sky. Render
 * merges static batches, gathers one Item per drawable renderer, then runs DrawView for cameras
 * with a render target and after them for the window's. DrawView sorts visible items into solid
 * and blended, lets ShadowPass fill the sun's depth map, then draws solids, sky and blended in
 * that order. The items, their sort keys and currentTarget_ are shared, so views are drawn one at
 * a time. Init comes first, and RenderView reuses the items of the last Render.
 */
#include "engine/render/SceneRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Shaders.h"
#include "engine/render/Skybox.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// The six planes of a view-projection's frustum (inside: dot(n, p) + d >= 0).
struct Frustum {
  std::array<Vec4, 6> planes;
  explicit Frustum(const Mat4& m) {
    // glm stores columns first, so a row is picked out of the four columns. A point is inside the
    // left plane when its clip x >= -w, which is dot(r3 + r0, p) >= 0; the other planes follow the
    // same pattern.
    auto row = [&](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    planes = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    // Dividing by the normal's length turns dot(n, p) + d into a distance in world units, which
    // Sees can compare with a radius.
    for (Vec4& p : planes) p /= std::max(glm::length(Vec3(p)), 1e-12f);
  }
  // Rejects a sphere only when it lies wholly outside one plane. One just beyond a corner of the
  // frustum may still pass, which costs a draw but loses nothing visible.
  bool Sees(const Vec3& c, float r) const {
    for (const Vec4& p : planes)
      if (glm::dot(Vec3(p), c) + p.w < -r) return false;
    return true;
  }
};

// lookAt needs an up vector that is not parallel to the direction, so a light pointing almost
// straight up or down gets z instead of y.
Vec3 OrthogonalUp(const Vec3& dir) { return std::fabs(dir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0); }

}  // namespace

SceneRenderer::SceneRenderer() = default;
SceneRenderer::~SceneRenderer() = default;

bool SceneRenderer::Init(std::string* error) {
  if (!lit_.Build(shaders::kLitVertex, shaders::kLitFragment, error)) return false;
  if (!depth_.Build(shaders::kDepthVertex, shaders::kDepthFragment, error)) return false;
  if (!sky_.Build(shaders::kSkyVertex, shaders::kSkyFragment, error)) return false;
  // The values fill LitLocations by position, and its fields are all ints: a name out of order
  // would still compile and send a value to the wrong uniform.
  lu_ = {lit_.Location("uModel"),          lit_.Location("uNormalMatrix"),  lit_.Location("uViewProj"),
         lit_.Location("uLightViewProj"),  lit_.Location("uColor"),         lit_.Location("uEmission"),
         lit_.Location("uSpecular"),       lit_.Location("uReceiveShadows"), lit_.Location("uToLight"),
         lit_.Location("uLightColor"),     lit_.Location("uAmbientSky"),    lit_.Location("uAmbientGround"),
         lit_.Location("uCameraPos"),      lit_.Location("uShadowMap"),     lit_.Location("uShadowStrength"),
         lit_.Location("uShadowTexel"),    lit_.Location("uFog"),           lit_.Location("uFogColor")};
  depthModel_ = depth_.Location("uModel");
  depthViewProj_ = depth_.Location("uViewProj");
  skyInvViewProj_ = sky_.Location("uInvViewProj");
  skyOrtho_ = sky_.Location("uOrthographic");
  skyTop_ = sky_.Location("uTop");
  skyHorizon_ = sky_.Location("uHorizon");
  skyBottom_ = sky_.Location("uBottom");
  return gpu::CheckError("SceneRenderer::Init");
}

gpu::MeshBuffer* SceneRenderer::MeshFor(const std::shared_ptr<const MeshData>& mesh) {
  // The key is the bare address and the source a weak pointer, so the cache keeps no mesh alive.
  // The buffer is held by pointer, so the address put in an Item stays the same when the map
  // grows.
  GpuMesh& g = meshes_[mesh.get()];
  if (!g.buffer || g.source.lock() != mesh) {
    // New, or a freed mesh's address taken by another.
    if (!g.buffer) g.buffer = std::make_unique<gpu::MeshBuffer>();
    g.buffer->Upload(*mesh);
    g.source = mesh;
  }
  return g.buffer.get();
}

void SceneRenderer::Gather(RenderWorld& world) {
  items_.clear();
  for (MeshRenderer* r : world.renderers()) {
    const std::shared_ptr<const MeshData>& mesh = r->mesh();
    if (!mesh || mesh->indices.empty()) continue;
    GameObject* o = r->gameObject();
    Item it;
    it.renderer = r;
    it.mesh = MeshFor(mesh);
    it.model = o->localToWorld();
    glm::mat3 m3(it.model);
    // A negative determinant means the transform mirrors the mesh and reverses its triangles'
    // winding; DrawItems then culls the opposite face.
    it.mirrored = glm::determinant(m3) < 0;
    // The inverse transpose keeps normals at right angles to the surface under uneven scale. With
    // scale (2, 1, 1), the normal (1, 1, 0) becomes (0.5, 1, 0) and the edge (1, -1, 0) becomes
    // (2, -1, 0), whose dot product is still 0.
    it.normalMatrix = glm::transpose(glm::inverse(m3));
    Vec3 c = (mesh->boundsMin + mesh->boundsMax) * 0.5f;
    Vec3 half = (mesh->boundsMax - mesh->boundsMin) * 0.5f;
    // The columns' lengths are the scales along the mesh's axes. The largest serves the whole
    // sphere: half extents (1, 1, 1) scaled by (1, 3, 1) give a radius of about 1.73 * 3 = 5.2.
    float scale = std::max({glm::length(m3[0]), glm::length(m3[1]), glm::length(m3[2])});
    it.center = Vec3(it.model * glm::vec4(c, 1.0f));
    it.radius = glm::length(half) * scale;
    it.sortKey = 0;
    it.inCanvas = o->GetComponentInParent<RectTransform>() != nullptr;
    items_.push_back(it);
  }
  // Every 60th call drops the GPU copies whose mesh is gone. The buffers just put into the items
  // stay, because their renderers still hold the meshes.
  if (++frame_ % 60 == 0)
    for (auto i = meshes_.begin(); i != meshes_.end();) i = i->second.source.expired() ? meshes_.erase(i) : std::next(i);
}

bool SceneRenderer::ShadowPass(const RenderWorld& world, const ViewSetup& view, float aspect, Mat4& lightViewProj) {
  const Light* sun = world.Sun();
  if (!view.shadows || !sun || !sun->shadows || sun->shadowStrength <= 0 || sun->shadowDistance <= 0) return false;
  Vec3 pos = view.eye, fwd = view.rotation * kForward, up = view.rotation * kUp, right = view.rotation * kRight;
  float nearD = view.nearClip, farD = std::min(sun->shadowDistance, view.farClip);
  if (farD <= nearD) return false;
  // Made when a sun first casts shadows (many plays have blob shadows only): the map is the
  // renderer's largest buffer.
  if (!shadowMap_.valid()) {
    shadowMap_.CreateShadowMap(shadowMapSize);
    if (!shadowFbo_.CreateDepthOnly(shadowMap_)) {
      // The texture is valid from here on, so creation is not tried again; shadowFailed_ is what
      // keeps later calls from using it, and the error is logged once.
      log::Error("shadow map framebuffer ({} px) incomplete: no sun shadows", shadowMapSize);
      shadowFailed_ = true;
    }
  }
  if (shadowFailed_) return false;
  // A sphere round the part of the view that gets shadows.
  std::array<Vec3, 8> corners;
  int k = 0;
  for (float d : {nearD, farD}) {
    // Half the view's height at distance d: a 60 degree field of view at d = 10 gives 10 * tan(30)
    // = 5.77. An orthographic view has the same height at both ends.
    float hh = view.orthographic ? view.orthographicSize : d * std::tan(glm::radians(view.fieldOfView) * 0.5f);
    float hw = hh * aspect;
    for (float sx : {-1.0f, 1.0f})
      for (float sy : {-1.0f, 1.0f}) corners[k++] = pos + fwd * d + right * (sx * hw) + up * (sy * hh);
  }
  Vec3 center(0);
  for (const Vec3& c : corners) center += c;
  center /= 8.0f;
  float radius = 0;
  for (const Vec3& c : corners) radius = std::max(radius, glm::length(c - center));
  // Rounding up keeps the texel size below from changing with small rounding differences between
  // frames, which would defeat the snapping.
  radius = std::ceil(radius);

  Vec3 dir = sun->direction();
  Vec3 lup = OrthogonalUp(dir);
  // Snap the centre to whole texels so the shadows do not crawl as the camera moves.
  Mat4 rot = glm::lookAt(Vec3(0), dir, lup);
  Vec3 lc = Vec3(rot * glm::vec4(center, 1.0f));
  float texel = 2.0f * radius / static_cast<float>(shadowMap_.width());
  // With a radius of 24 and a map 1024 wide, a texel is 48 / 1024 = 0.046875; an x of 1.0 is 21.33
  // texels and snaps to 21, or 0.984375.
  lc.x = std::floor(lc.x / texel) * texel;
  lc.y = std::floor(lc.y / texel) * texel;
  center = Vec3(glm::inverse(rot) * glm::vec4(lc, 1.0f));
  const float behind = 60.0f;  // casters between the sun and the shadowed part
  Mat4 lightView = glm::lookAt(center - dir * (radius + behind), center, lup);
  // The depth range ends at the sphere's far side. For a radius of 24 the light's eye sits 24 + 60
  // = 84 before the centre, and the far plane is at 48 + 60 = 108, which is 84 + 24.
  Mat4 proj = glm::ortho(-radius, radius, -radius, radius, 0.05f, 2.0f * radius + behind);
  lightViewProj = proj * lightView;

  Frustum frustum(lightViewProj);
  casters_.clear();
  // Casters are tested against the light's box, not the camera's frustum, since a mesh outside the
  // view can still throw a shadow into it.
  for (Item& it : items_)
    if (it.renderer->castShadows && !it.inCanvas && (view.cullingMask & (1u << (it.renderer->gameObject()->layer & 31))) &&
        frustum.Sees(it.center, it.radius))
      casters_.push_back(&it);
  // Puts items with the same mesh next to each other, so the loop below binds each mesh once.
  std::sort(casters_.begin(), casters_.end(), [](const Item* a, const Item* b) { return a->mesh < b->mesh; });

  gpu::BindFramebuffer(shadowFbo_.id());
  gpu::SetViewport(0, 0, shadowMap_.width(), shadowMap_.height());
  gpu::SetScissor(false);
  gpu::SetDepth(true, true);
  gpu::Clear(nullptr, true);
  gpu::SetBlend(gpu::Blend::Off);
  gpu::SetCull(gpu::Cull::Off);
  // Pushes the stored depth slightly away from the light, so that lit surfaces do not shadow
  // themselves through limited depth precision.
  gpu::SetPolygonOffset(true, 2.0f, 4.0f);
  depth_.Use();
  gpu::Program::Set(depthViewProj_, lightViewProj);
  const gpu::MeshBuffer* bound = nullptr;
  for (const Item* it : casters_) {
    if (it->mesh != bound) {
      it->mesh->Bind();
      bound = it->mesh;
    }
    gpu::Program::Set(depthModel_, it->model);
    it->mesh->DrawBound();
    ++stats_.drawCalls;
    stats_.triangles += it->mesh->indexCount() / 3;
  }
  gpu::SetPolygonOffset(false);
  return true;
}

void SceneRenderer::DrawSky(const ViewSetup& view, const Mat4& viewProj, const RenderWorld& world) {
  const SkyGradient& sky = view.sky ? *view.sky : world.settings.sky;
  // Depth is tested but not written: solid meshes drawn earlier can hide the sky, and the sky does
  // not block the blended meshes that follow.
  gpu::SetDepth(true, false);
  gpu::SetBlend(gpu::Blend::Off);
  gpu::SetCull(gpu::Cull::Off);
  sky_.Use();
  gpu::Program::Set(skyInvViewProj_, glm::inverse(viewProj));
  gpu::Program::Set(skyOrtho_, view.orthographic ? 1 : 0);
  gpu::Program::Set(skyTop_, sky.top);
  gpu::Program::Set(skyHorizon_, sky.horizon);
  gpu::Program::Set(skyBottom_, sky.bottom);
  fullScreen_.Draw();
}

void SceneRenderer::DrawItems(const std::vector<Item*>& items) {
  const gpu::MeshBuffer* bound = nullptr;
  // No cull mode has this value, so the first item always sets one, whatever the passes before
  // left behind.
  int cull = -1;
  for (const Item* it : items) {
    const MeshRenderer& r = *it->renderer;
    gpu::Cull want = r.doubleSided ? gpu::Cull::Off : (it->mirrored ? gpu::Cull::Front : gpu::Cull::Back);
    if (static_cast<int>(want) != cull) {
      gpu::SetCull(want);
      cull = static_cast<int>(want);
    }
    if (it->mesh != bound) {
      it->mesh->Bind();
      bound = it->mesh;
    }
    gpu::Program::Set(lu_.model, it->model);
    gpu::Program::Set(lu_.normalMatrix, it->normalMatrix);
    gpu::Program::Set(lu_.color, r.color);
    gpu::Program::Set(lu_.emission, r.emission);
    gpu::Program::Set(lu_.specular, r.specular);
    gpu::Program::Set(lu_.receive, r.receiveShadows ? 1 : 0);
    it->mesh->DrawBound();
    ++stats_.drawCalls;
    stats_.triangles += it->mesh->indexCount() / 3;
  }
}

void SceneRenderer::DrawView(RenderWorld& world, const ViewSetup& view, int x, int y, int width, int height) {
  ++stats_.cameras;
  const float aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
  const Mat4 viewProj = view.ProjectionMatrix(aspect) * view.ViewMatrix();

  // Culling first: the shadow pass binds its own framebuffer.
  Frustum frustum(viewProj);
  opaque_.clear();
  blended_.clear();
  const Vec3 eye = view.eye;
  for (Item& it : items_) {
    // A view with a subtree draws only that object and its descendants, in a canvas or not. Other
    // views leave out meshes under a RectTransform, which would otherwise appear in the world too.
    if (view.subtree) {
      const GameObject* o = it.renderer->gameObject();
      if (o != view.subtree && !o->IsChildOf(view.subtree)) continue;
    } else if (it.inCanvas) {
      continue;
    }
    // Each layer is one bit of the mask: layer 3 tests 1 << 3 = 8. The & 31 keeps the shift within
    // 32 bits.
    if (!(view.cullingMask & (1u << (it.renderer->gameObject()->layer & 31)))) continue;
    if (!frustum.Sees(it.center, it.radius)) {
      ++stats_.culled;
      continue;
    }
    Vec3 d = it.center - eye;
    // The squared distance sorts the same as the distance and needs no root. It holds for this
    // view only and is overwritten by the next.
    it.sortKey = glm::dot(d, d);
    if (it.renderer->color.a < 0.999f) blended_.push_back(&it);
    else opaque_.push_back(&it);
  }
  // Solid meshes near to far: what a nearer mesh hides fails the depth test before it is shaded.
  std::sort(opaque_.begin(), opaque_.end(), [](const Item* a, const Item* b) { return a->sortKey < b->sortKey; });
  // Blended meshes go far to near, because each one mixes with the colour already behind it.
  std::sort(blended_.begin(), blended_.end(), [](const Item* a, const Item* b) { return a->sortKey > b->sortKey; });

  Mat4 lightViewProj(1.0f);
  // A view without solid meshes skips the pass. When there is no pass the matrix stays the
  // identity and the shadow strength below is set to 0.
  bool shadows = !opaque_.empty() && ShadowPass(world, view, aspect, lightViewProj);
  // ShadowPass leaves the shadow framebuffer bound; the caller's target is restored here.
  gpu::BindFramebuffer(currentTarget_);

  gpu::SetViewport(x, y, width, height);
  gpu::SetScissor(true, x, y, width, height);
  switch (view.clear) {
    case CameraClear::Sky:  // the sky is drawn after the solid meshes
      gpu::Clear(nullptr, true);
      break;
    case CameraClear::SolidColor:
      gpu::Clear(&view.background, true);
      break;
    // Keeps the colours already there, so this camera's meshes appear on top of what earlier
    // cameras drew.
    case CameraClear::DepthOnly:
      gpu::Clear(nullptr, true);
      break;
    case CameraClear::Nothing:
      break;
  }

  const RenderSettings& s = world.settings;
  const Light* sun = world.Sun();
  lit_.Use();
  gpu::Program::Set(lu_.viewProj, viewProj);
  gpu::Program::Set(lu_.lightViewProj, lightViewProj);
  gpu::Program::Set(lu_.toLight, sun ? -sun->direction() : Vec3(0, 1, 0));
  gpu::Program::Set(lu_.lightColor, sun ? sun->color * sun->intensity : Vec3(0));
  // Without a sun the ambient light alone shows the colours as they are.
  gpu::Program::Set(lu_.ambientSky, sun ? s.ambientSky : Vec3(1));
  gpu::Program::Set(lu_.ambientGround, sun ? s.ambientGround : Vec3(1));
  gpu::Program::Set(lu_.cameraPos, eye);
  if (shadowMap_.valid()) shadowMap_.Bind(1);
  // The sampler takes the number of the texture unit, the same 1 the map was bound to above.
  gpu::Program::Set(lu_.shadowMap, 1);
  gpu::Program::Set(lu_.shadowStrength, shadows && sun ? std::clamp(sun->shadowStrength, 0.0f, 1.0f) : 0.0f);
  gpu::Program::Set(lu_.shadowTexel, 1.0f / static_cast<float>(shadowMapSize));
  gpu::Program::Set(lu_.fog, Vec3(s.fogStart, s.fogEnd, s.fog ? 1.0f : 0.0f));
  gpu::Program::Set(lu_.fogColor, s.fogColor);

  gpu::SetDepth(true, true);
  gpu::SetBlend(gpu::Blend::Off);
  DrawItems(opaque_);
  if (view.clear == CameraClear::Sky) {
    DrawSky(view, viewProj, world);
    // DrawSky switched programs. The uniforms set above are kept by the lit program, so making it
    // current again is enough for the blended meshes.
    lit_.Use();
  }
  if (!blended_.empty()) {
    // Blended meshes are still hidden by solid ones but write no depth, so they do not cut each
    // other out where they overlap.
    gpu::SetDepth(true, false);
    gpu::SetBlend(gpu::Blend::Alpha);
    DrawItems(blended_);
    gpu::SetDepth(true, true);
  }
  gpu::SetScissor(false);
}

void SceneRenderer::Render(Scene& scene, unsigned framebuffer, int width, int height) {
  stats_ = RenderStats{};
  RenderWorld& world = RenderWorld::Of(scene);
  // Must come before Gather, so that renderers added by combining are drawn in this same frame.
  world.CombineStaticBatches();
  Gather(world);
  cameras_.assign(world.cameras().begin(), world.cameras().end());
  // Few cameras: an insertion sort keeps equal depths in enabling order and allocates nothing.
  for (size_t i = 1; i < cameras_.size(); ++i)
    for (size_t j = i; j > 0 && cameras_[j]->depth < cameras_[j - 1]->depth; --j) std::swap(cameras_[j], cameras_[j - 1]);

  // Render targets first, so the window's cameras and the canvas can show them.
  for (const Camera* cam : cameras_) {
    if (cam->targetTexture.empty()) continue;
    int tw = std::max(cam->targetWidth, 1), th = std::max(cam->targetHeight, 1);
    Target& t = targets_[cam->targetTexture];
    if (!t.fbo || t.fbo->width() != tw || t.fbo->height() != th) {
      t.fbo = std::make_unique<gpu::Framebuffer>();
      if (!t.fbo->CreateColor(tw, th)) {
        log::Error("render target '{}' ({} x {}) could not be made", cam->targetTexture, tw, th);
        continue;
      }
      gpu::BindFramebuffer(t.fbo->id());
      // A new target starts out transparent over its full size, whatever part the camera's
      // viewport covers. In later frames only the camera's own clear applies.
      Vec4 clear(0);
      gpu::SetScissor(false);
      gpu::SetViewport(0, 0, tw, th);
      gpu::Clear(&clear, true);
    }
    currentTarget_ = t.fbo->id();
    const Vec4& r = cam->viewportRect;
    DrawView(world, ViewSetup::Of(*cam), static_cast<int>(r.x * tw), static_cast<int>(r.y * th), static_cast<int>(r.z * tw),
               static_cast<int>(r.w * th));
  }

  currentTarget_ = framebuffer;
  gpu::BindFramebuffer(framebuffer);
  bool any = false;
  for (const Camera* cam : cameras_) {
    if (!cam->targetTexture.empty()) continue;
    // Runs once, before the first window camera, and over the full window: DrawView clears no more
    // than its own rectangle, and some clear modes leave the colour alone.
    if (!any) {
      // Whatever no camera covers.
      gpu::SetScissor(false);
      gpu::SetViewport(0, 0, width, height);
      Vec4 c = world.settings.sky.horizon;
      gpu::Clear(&c, true);
      any = true;
    }
    const Vec4& r = cam->viewportRect;
    DrawView(world, ViewSetup::Of(*cam), static_cast<int>(std::lround(r.x * width)), static_cast<int>(std::lround(r.y * height)),
               static_cast<int>(std::lround(r.z * width)), static_cast<int>(std::lround(r.w * height)));
  }
  if (!any) {
    gpu::SetScissor(false);
    gpu::SetViewport(0, 0, width, height);
    Vec4 c = world.settings.sky.horizon;
    gpu::Clear(&c, true);
  }
}

void SceneRenderer::RenderView(Scene& scene, const ViewSetup& view, unsigned framebuffer, int x, int y, int width,
                               int height) {
  // Gathers nothing itself, so the renderers from the last Render must still exist. Its draws are
  // added to that frame's stats, which only Render resets.
  RenderWorld& world = RenderWorld::Of(scene);
  currentTarget_ = framebuffer;
  DrawView(world, view, x, y, width, height);
}

const gpu::Texture* SceneRenderer::RenderTarget(const std::string& name) const {
  auto it = targets_.find(name);
  // The texture belongs to the target and is replaced when the camera's target size changes, so
  // look it up again rather than keep the pointer across frames.
  return it == targets_.end() || !it->second.fbo ? nullptr : &it->second.fbo->color();
}

}  // namespace engine
