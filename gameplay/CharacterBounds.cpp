#include "gameplay/CharacterBounds.h"

#include <functional>

#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "gameplay/GamePlayerCharacter.h"

void WorldBox::Add(const engine::Vec3& p) {
  if (empty) {
    min = max = p;
    empty = false;
    return;
  }
  min = glm::min(min, p);
  max = glm::max(max, p);
}

void WorldBox::Corners(engine::Vec3 (&out)[8]) const {
  for (int i = 0; i < 8; ++i)
    out[i] = engine::Vec3(i & 1 ? max.x : min.x, i & 2 ? max.y : min.y, i & 4 ? max.z : min.z);
}

namespace {

void AddMesh(const engine::GameObject& o, const engine::MeshRenderer& r, WorldBox& box) {
  std::shared_ptr<const engine::MeshData> mesh = r.mesh();
  if (!mesh && r.primitive()) mesh = engine::PrimitiveMesh(*r.primitive());
  if (!mesh) return;
  WorldBox local;
  local.Add(mesh->boundsMin);
  local.Add(mesh->boundsMax);
  engine::Vec3 corners[8];
  local.Corners(corners);
  for (const auto& c : corners) box.Add(o.TransformPoint(c));
}

}  // namespace

WorldBox DrawnBounds(const engine::GameObject& root) {
  WorldBox box;
  std::function<void(const engine::GameObject&)> walk = [&](const engine::GameObject& o) {
    if (!o.activeInHierarchy()) return;
    if (auto* r = o.GetComponent<engine::MeshRenderer>(); r && r->enabled()) AddMesh(o, *r, box);
    for (const engine::GameObject* c : o.children()) walk(*c);
  };
  walk(root);
  return box;
}

engine::GameObject& RagdollPelvis(const GamePlayerCharacter& character) {
  if (const engine::Puppet* p = character.pmaster.get(); p && p->muscleCount() > 0)
    if (engine::GameObject* pelvis = p->muscles().front().gameObject()) return *pelvis;
  engine::GameObject* hips = character.hips ? character.hips.get() : character.body.get();
  assert(hips && "a bound character has a body");
  return *hips;
}
