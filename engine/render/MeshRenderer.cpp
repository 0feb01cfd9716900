/*
 * Keeps a renderer's shape, either a primitive description or a given mesh, and decides whether it
 * draws by itself or through a static batch. Each setter clears what the other relies on, so
 * mesh() looks up a primitive only while a description is held; ReadFields ends in one of the same
 * setters. Enabling tells the batch that holds the renderer, or else lists the renderer in the
 * scene's RenderWorld.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Log.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/StaticBatch.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/GameObject.h"

namespace engine {

MeshRenderer::MeshRenderer() { SetPrimitive(PrimitiveDesc{}); }

void MeshRenderer::SetPrimitive(const PrimitiveDesc& desc) {
  primitive_ = desc;
  mesh_.reset();
}

const std::shared_ptr<const MeshData>& MeshRenderer::mesh() const {
  // Stays null after SetMesh was given a null pointer, since no description is left to look up;
  // SceneRenderer::Gather skips such a renderer.
  if (!mesh_ && primitive_) mesh_ = PrimitiveMesh(*primitive_);
  return mesh_;
}

void MeshRenderer::SetMesh(MeshData mesh) { SetMesh(std::make_shared<const MeshData>(std::move(mesh))); }

void MeshRenderer::SetMesh(std::shared_ptr<const MeshData> mesh) {
  primitive_.reset();
  mesh_ = std::move(mesh);
}

void MeshRenderer::ReadFields(const FieldReader& f) {
  color = f.Color("color", color);
  emission = Vec3(f.Color("emission", Vec4(emission, 1.0f)));
  specular = f.Float("specular", specular);
  castShadows = f.Bool("castShadows", castShadows);
  receiveShadows = f.Bool("receiveShadows", receiveShadows);
  doubleSided = f.Bool("doubleSided", doubleSided);

  if (f.Has("vertices")) {
    if (f.Has("shape")) f.Fail("shape", "give either a shape or vertices and triangles, not both");
    std::vector<int> tris = f.Ints("triangles");
    std::vector<uint32_t> indices;
    indices.reserve(tris.size());
    for (int t : tris) {
      if (t < 0) f.Fail("triangles", "negative vertex index");
      indices.push_back(static_cast<uint32_t>(t));
    }
    std::string error;
    MeshData mesh = BuildTriangleMesh(f.Vectors("vertices"), indices, &error);
    if (!error.empty()) f.Fail("triangles", error);
    SetMesh(std::move(mesh));
    return;
  }
  PrimitiveDesc d = primitive_.value_or(PrimitiveDesc{});
  if (f.Has("shape")) {
    std::string name = f.String("shape", "box");
    if (!ParsePrimitiveShape(name, d.shape))
      f.Fail("shape", "unknown shape '" + name + "' (box, sphere, capsule, cylinder, cone, plane, wedge, torus)");
  }
  // A plane read without a size becomes 10 by 10 in x and z, even if the renderer had another size
  // before, because the next line takes this value as its fallback.
  if (d.shape == PrimitiveShape::Plane && !f.Has("size")) d.size = Vec3(10, 0, 10);
  d.size = f.Vector3("size", d.size);
  d.radius = f.Float("radius", d.radius);
  d.height = f.Float("height", d.height);
  d.tubeRadius = f.Float("tubeRadius", d.tubeRadius);
  d.direction = f.Int("direction", d.direction);
  if (d.direction < 0 || d.direction > 2) f.Fail("direction", "expected 0 (x), 1 (y) or 2 (z)");
  d.segments = f.Int("segments", d.segments);
  if (d.segments < 3 || d.segments > 256) f.Fail("segments", "expected 3 to 256");
  d.center = f.Vector3("center", d.center);
  SetPrimitive(d);
}

StaticBatch* MeshRenderer::batch() const { return batch_.get(); }

void MeshRenderer::SetDrawnInBatch(StaticBatch* batch) {
  batch_.Reset(batch);
  // Being listed and batched at once would draw the mesh twice. A disabled renderer that leaves
  // its batch is not listed here; OnEnable does that later.
  if (batch) RenderWorld::Of(scene()).Remove(this);
  else if (IsActiveAndEnabled()) RenderWorld::Of(scene()).Add(this);
}

void MeshRenderer::OnEnable() {
  if (StaticBatch* b = batch_.get()) {
    b->RendererChanged();
    return;
  }
  // A renderer new to static scenery draws itself until the batch has merged it too.
  RenderWorld::Of(scene()).Add(this);
  if (auto* b = gameObject()->GetComponentInParent<StaticBatch>()) b->RendererChanged();
}

void MeshRenderer::OnDisable() {
  if (StaticBatch* b = batch_.get()) b->RendererChanged();
  // A batched renderer is normally not listed, and removing one that is not listed does nothing.
  RenderWorld::Of(scene()).Remove(this);
}

}  // namespace engine
