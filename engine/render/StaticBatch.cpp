/*
 * Merges the mesh renderers below a root into a few larger meshes and switches the originals' own
 * drawing off. Enabling the batch registers it with the RenderWorld; Combine then collects the
 * candidates with Mergeable, returns early if they are those of the last merge, and otherwise
 * undoes that merge with Release and builds a new one. `merged_` and `batches_` record what was
 * done, so that Release can undo it.
 */
#include "engine/render/StaticBatch.h"

#include <cassert>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// What must be the same for two renderers to share a draw.
struct Look {
  // The colours and numbers are compared exactly, so even a tiny difference in colour puts two
  // renderers into separate draws.
  Vec4 color;
  Vec3 emission;
  float specular;
  bool castShadows, receiveShadows, doubleSided;
  int layer;
  // The cell of the ground plane holding the mesh's centre, in the root's space.
  int cellX, cellZ;
  bool operator==(const Look&) const = default;
};

struct Group {
  Look look;
  MeshData mesh;
};

// Adds a transformed copy of one mesh behind those already there; `from` needs a normal for each
// position. Normals go through the inverse transpose, so uneven scale keeps them perpendicular to
// the surface. Indices are shifted by the vertices present before: with 100 of them, triangle (0,
// 1, 2) becomes (100, 101, 102), or (100, 102, 101) when mirrored.
void Append(MeshData& into, const MeshData& from, const Mat4& toRoot) {
  const glm::mat3 m3(toRoot);
  const glm::mat3 normals = glm::transpose(glm::inverse(m3));
  const bool mirrored = glm::determinant(m3) < 0;
  const auto base = static_cast<uint32_t>(into.positions.size());
  for (size_t i = 0; i < from.positions.size(); ++i) {
    into.positions.push_back(Vec3(toRoot * Vec4(from.positions[i], 1.0f)));
    into.normals.push_back(glm::normalize(normals * from.normals[i]));
  }
  // A mirrored transform turns the triangles over: their corners go the other way round.
  for (size_t i = 0; i + 2 < from.indices.size(); i += 3) {
    into.indices.push_back(base + from.indices[i]);
    into.indices.push_back(base + from.indices[i + (mirrored ? 2 : 1)]);
    into.indices.push_back(base + from.indices[i + (mirrored ? 1 : 2)]);
  }
}

}  // namespace

void StaticBatch::OnEnable() { RenderWorld::Of(scene()).Add(this); }
void StaticBatch::OnDisable() { RenderWorld::Of(scene()).Remove(this); }
void StaticBatch::OnDestroy() { Release(); }

// Only registers the batch again; Combine later decides whether the set of renderers really
// differs.
void StaticBatch::RendererChanged() {
  if (IsActiveAndEnabled()) RenderWorld::Of(scene()).Add(this);
}

std::vector<MeshRenderer*> StaticBatch::Mergeable() const {
  std::vector<MeshRenderer*> out;
  for (MeshRenderer* r : gameObject()->GetComponentsInChildren<MeshRenderer>()) {
    const std::shared_ptr<const MeshData>& mesh = r->mesh();
    if (!r->IsActiveAndEnabled() || !mesh || mesh->indices.empty() || r->color.a < 0.999f) continue;
    bool ours = false;
    // The merged objects are children of the root with renderers of their own, so without this
    // test a second merge would take in its own output.
    for (const Ref<GameObject>& b : batches_) ours = ours || b.get() == r->gameObject();
    // Renderers already held by this batch must stay in the list, or the comparison in Combine
    // would see a change each time. Those of another batch are left to it.
    if (ours || (r->batch() && r->batch() != this) || r->gameObject()->GetComponentInParent<RectTransform>()) continue;
    out.push_back(r);
  }
  return out;
}

// The references may be empty by now if an object was destroyed elsewhere, so each is tested
// before use.
void StaticBatch::Release() {
  // The merged meshes go at once (a deactivated object draws nothing), the renderers draw
  // themselves again.
  for (Ref<GameObject>& b : batches_)
    if (GameObject* o = b.get()) {
      o->SetActive(false);
      scene().Destroy(o);
    }
  batches_.clear();
  for (Ref<MeshRenderer>& r : merged_)
    if (MeshRenderer* m = r.get()) m->SetDrawnInBatch(nullptr);
  merged_.clear();
}

int StaticBatch::Combine() {
  std::vector<MeshRenderer*> now = Mergeable();
  // `combined_` lets the first call through even when there is nothing to merge. Afterwards the
  // same renderers in the same order mean no work and a result of 0.
  bool same = combined_ && now.size() == merged_.size();
  for (size_t i = 0; same && i < now.size(); ++i) same = merged_[i].get() == now[i];
  if (same) return 0;
  Release();
  combined_ = true;
  GameObject& root = *gameObject();
  assert(cellSize > 0);
  // Vertices are stored relative to the root, since the merged objects become its children.
  const Mat4 rootFromWorld = glm::inverse(root.localToWorld());
  std::vector<Group> groups;
  for (MeshRenderer* r : now) {
    const MeshData& mesh = *r->mesh();
    GameObject* o = r->gameObject();
    const Mat4 toRoot = rootFromWorld * o->localToWorld();
    // The centre of the bounds picks the cell for the whole mesh; meshes are not cut at cell
    // borders. With cells of 60, x = 130 falls in cell 2 and x = -10 in cell -1; a plain cast
    // would put -10 in cell 0 together with +10.
    const Vec3 center(toRoot * Vec4((mesh.boundsMin + mesh.boundsMax) * 0.5f, 1.0f));
    const Look look{r->color,
                    r->emission,
                    r->specular,
                    r->castShadows,
                    r->receiveShadows,
                    r->doubleSided,
                    o->layer,
                    static_cast<int>(std::floor(center.x / cellSize)),
                    static_cast<int>(std::floor(center.z / cellSize))};
    Group* g = nullptr;
    for (Group& candidate : groups)
      if (candidate.look == look) g = &candidate;
    // Adding a group can move the others in memory, so `g` is looked up afresh for each renderer.
    if (!g) g = &groups.emplace_back(Group{look, {}});
    Append(g->mesh, mesh, toRoot);
    merged_.emplace_back(r);
  }
  for (Group& g : groups) {
    // The bounds have to be ready before the mesh is moved into its renderer below.
    g.mesh.ComputeBounds();
    GameObject* o = scene().CreateObject("Static batch", &root);
    o->layer = g.look.layer;
    auto* r = o->AddComponent<MeshRenderer>();
    r->color = g.look.color;
    r->emission = g.look.emission;
    r->specular = g.look.specular;
    r->castShadows = g.look.castShadows;
    r->receiveShadows = g.look.receiveShadows;
    r->doubleSided = g.look.doubleSided;
    r->SetMesh(std::move(g.mesh));
    batches_.emplace_back(o);
  }
  // `merged_` was filled in the order of `now`, which the comparison of the next call relies on.
  for (MeshRenderer* r : now) r->SetDrawnInBatch(this);
  log::Debug("static batch '{}': {} renderers in {} draws", root.name(), now.size(), groups.size());
  return static_cast<int>(now.size());
}

}  // namespace engine
