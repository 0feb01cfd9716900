/*
 * Clones a subtree in two passes: CopyNode first recreates nodes and components while recording
 * each original and its copy, then the references are remapped. Two passes are needed because a
 * component may refer to a node that is copied later. The finished root moves from a temporary
 * holder to its real parent only after that.
 */
#include "engine/ui/UIClone.h"

#include <cxxabi.h>

#include <cstdlib>
#include <vector>

#include "engine/scene/FieldReader.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

namespace {

std::string TypeName(const Component& c) {
  int status = 0;
  const char* raw = typeid(c).name();
  char* d = abi::__cxa_demangle(raw, nullptr, nullptr, &status);
  std::string s = status == 0 && d ? d : raw;
  // The demangler allocates its result with malloc, so it is released with free, after s has taken
  // its copy.
  std::free(d);
  return s;
}

GameObject* CopyNode(Scene& scene, const GameObject* src, GameObject* parent, CloneMap& map,
                     std::vector<std::pair<UIBehaviour*, Component*>>& copies) {
  GameObject* dst = scene.CreateObject(src->name(), parent);
  dst->tag = src->tag;
  dst->layer = src->layer;
  dst->SetLocalPosition(src->localPosition());
  dst->SetLocalRotation(src->localRotation());
  dst->SetLocalScale(src->localScale());
  map.Add(src, dst);
  for (const auto& c : src->components()) {
    if (c->IsDestroyed()) continue;
    auto* ui = dynamic_cast<UIBehaviour*>(c.get());
    if (!ui)
      throw ContentError("cannot clone '" + src->Path() + "': component " + TypeName(*c) +
                         " is not a UIBehaviour");
    Component* copy = ui->CloneOnto(*dst);
    if (!copy)
      throw ContentError("cannot clone '" + src->Path() + "': component " + TypeName(*c) +
                         " has no ZD_UI_CLONEABLE");
    // UIBehaviour's copy constructor starts from a fresh Component, so the enabled state has to be
    // carried over separately.
    copy->SetEnabled(c->enabled());
    // The cast relies on CloneOnto having added a UIBehaviour, as ZD_UI_CLONEABLE does for types
    // derived from it.
    copies.emplace_back(static_cast<UIBehaviour*>(copy), c.get());
  }
  for (auto* ch : src->children())
    if (!ch->IsDestroyed()) CopyNode(scene, ch, dst, map, copies);
  if (!src->activeSelf()) dst->SetActive(false);
  return dst;
}

}  // namespace

GameObject* UIClone(const GameObject* original, GameObject* parent, bool worldPositionStays) {
  if (!original) return nullptr;
  Scene& scene = original->scene();
  // Build under an inactive holder so nothing wakes before every reference is mapped.
  GameObject* holder = scene.CreateObject("__instantiate", nullptr);
  // RectTransform recognises the holder by its name and defers anchored positions while the tree
  // is below it.
  holder->SetActive(false);
  CloneMap map;
  std::vector<std::pair<UIBehaviour*, Component*>> copies;
  GameObject* root = nullptr;
  try {
    root = CopyNode(scene, original, holder, map, copies);
  } catch (...) {
    // The half-built copy hangs under the holder and goes with it.
    scene.Destroy(holder);
    throw;
  }
  for (auto& [copy, src] : copies) copy->RemapReferences(map);
  if (worldPositionStays) {
    Vec3 wp = original->position();
    Quat wr = original->rotation();
    Vec3 ws = original->lossyScale();
    root->SetParent(parent, false);
    root->SetPosition(wp);
    root->SetRotation(wr);
    Vec3 ps = parent ? parent->lossyScale() : Vec3(1);
    Vec3 s = root->localScale();
    // Divides out the parent's scale: world 3 under a parent scaled 2 needs local 1.5. A parent
    // axis near zero can't be divided by, so the world scale is used as it is.
    for (int i = 0; i < 3; ++i) s[i] = std::fabs(ps[i]) > 1e-9f ? ws[i] / ps[i] : ws[i];
    root->SetLocalScale(s);
  } else {
    root->SetParent(parent, false);
  }
  // Must follow SetParent, or the copy would be destroyed with the holder.
  scene.Destroy(holder);
  return root;
}

}  // namespace engine
