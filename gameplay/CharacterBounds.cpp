/*
 * Measures what a character draws and finds the object that stands for its hips. DrawnBounds walks
 * the object tree with a world pose carried from parent to child, and merges the corners of each
 * drawn mesh's own bounds into one world box. The result encloses turned boxes, not vertices, so
 * it can be larger than the meshes themselves.
 */
#include "gameplay/CharacterBounds.h"

#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "gameplay/GamePlayerCharacter.h"

void WorldBox::Add(const engine::Vec3& p) {
  // The first point replaces the zero corners, which would otherwise pull the world origin into
  // the box.
  if (empty) {
    min = max = p;
    empty = false;
    return;
  }
  min = glm::min(min, p);
  max = glm::max(max, p);
}

void WorldBox::Corners(engine::Vec3 (&out)[8]) const {
  // Bits 0, 1 and 2 of i choose max over min for x, y and z: i = 5 gives (max.x, min.y, max.z).
  for (int i = 0; i < 8; ++i)
    out[i] = engine::Vec3(i & 1 ? max.x : min.x, i & 2 ? max.y : min.y, i & 4 ? max.z : min.z);
}

namespace {

// An object's world pose, composed down the walk as GameObject composes it up the parents (the
// same operations in the same order, so the same values), instead of walking up for each point.
struct WorldPose {
  engine::Vec3 position;
  engine::Quat rotation;
  engine::Vec3 scale;

  static WorldPose Of(const engine::GameObject& o) { return {o.position(), o.rotation(), o.lossyScale()}; }
  WorldPose Child(const engine::GameObject& c) const {
    return {Point(c.localPosition()), rotation * c.localRotation(), scale * c.localScale()};
  }
  engine::Vec3 Point(const engine::Vec3& local) const { return position + rotation * (scale * local); }
};

void AddMesh(const WorldPose& at, const engine::MeshRenderer& r, WorldBox& box) {
  const std::shared_ptr<const engine::MeshData>& mesh = r.mesh();  // a primitive's is built when first asked for
  if (!mesh) return;
  WorldBox local;
  local.Add(mesh->boundsMin);
  local.Add(mesh->boundsMax);
  engine::Vec3 corners[8];
  local.Corners(corners);
  // Two corners would not do once the mesh is turned: (-1,-1) and (1,1) turned 45 degrees both
  // land on x = 0, though the square is then about 2.83 wide.
  for (const auto& c : corners) box.Add(at.Point(c));
}

void AddDrawn(const engine::GameObject& o, const WorldPose& at, WorldBox& box) {
  // An inactive object ends the walk for its whole branch, while a disabled renderer leaves out
  // just its own mesh.
  if (!o.activeInHierarchy()) return;
  if (auto* r = o.GetComponent<engine::MeshRenderer>(); r && r->enabled()) AddMesh(at, *r, box);
  for (const engine::GameObject* c : o.children()) AddDrawn(*c, at.Child(*c), box);
}

}  // namespace

WorldBox DrawnBounds(const engine::GameObject& root) {
  WorldBox box;
  AddDrawn(root, WorldPose::Of(root), box);
  return box;
}

engine::GameObject& RagdollPelvis(const GamePlayerCharacter& character) {
  if (const engine::Puppet* p = character.pmaster.get(); p && p->muscleCount() > 0)
    if (engine::GameObject* pelvis = p->muscles().front().gameObject()) return *pelvis;
  engine::GameObject* hips = character.hips ? character.hips.get() : character.body.get();
  assert(hips && "a bound character has a body");
  return *hips;
}
