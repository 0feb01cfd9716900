#pragma once
// A scene object: name, tag, layer, own activation, a transform in a hierarchy, and components.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentCast.h"
#include "engine/scene/Object.h"

namespace engine {

class Scene;

class GameObject : public Object {
 public:
  GameObject(Scene& scene, std::string name);
  ~GameObject() override;

  Scene& scene() const { return *scene_; }
  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  std::string tag = "Untagged";
  int layer = 0;

  // Activation: the object's own flag and whether it and all its parents are active.
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool on);

  // Hierarchy.
  GameObject* parent() const { return parent_; }
  // Kept in sibling order. Hooks can change the list, so copy it before a walk that may call them.
  const std::vector<GameObject*>& children() const { return children_; }
  size_t childCount() const { return children_.size(); }
  GameObject* GetChild(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
  void SetParent(GameObject* newParent, bool worldPositionStays = true);
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  // Child by name, or a path of names joined by '/' ("Panel/Title"); none when absent.
  GameObject* Find(const std::string& path) const;
  // First descendant (depth first, including inactive ones) with this name.
  GameObject* FindInDescendants(const std::string& name) const;
  bool IsChildOf(const GameObject* ancestor) const;
  std::string Path() const;

  // Transform, local to the parent. The world pose is cached: any local change or reparenting
  // marks the object and its descendants stale, and the next world read recomputes it from the
  // parent's (the same arithmetic as a walk up the parents, so the same bits).
  const Vec3& localPosition() const { return localPosition_; }
  const Quat& localRotation() const { return localRotation_; }
  const Vec3& localScale() const { return localScale_; }
  void SetLocalPosition(const Vec3& p);
  void SetLocalRotation(const Quat& q);
  void SetLocalScale(const Vec3& s);
  Vec3 position() const { return World().position; }
  void SetPosition(const Vec3& p);
  Quat rotation() const { return World().rotation; }
  void SetRotation(const Quat& q);
  Vec3 lossyScale() const { return World().scale; }
  // Changes whenever the world pose may have changed (each time it is recomputed).
  uint64_t worldPoseVersion() const { return World().version; }
  Mat4 localToWorld() const;
  Vec3 TransformPoint(const Vec3& local) const;
  Vec3 InverseTransformPoint(const Vec3& world) const;
  Vec3 TransformDirection(const Vec3& local) const { return rotation() * local; }
  Vec3 InverseTransformDirection(const Vec3& world) const { return glm::inverse(rotation()) * world; }
  Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
  Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
  Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
  void LookAt(const Vec3& target, const Vec3& worldUp = Vec3(0, 1, 0));
  void Rotate(const Vec3& eulerDegrees);  // about the local axes

  // Components.
  template <typename T, typename... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_shared<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  template <typename T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (!c->IsDestroyed())
        if (auto* t = ComponentCast<T>(c.get())) return t;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (!c->IsDestroyed())
        if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
    return out;
  }
  // Depth first from this object; inactive objects are skipped unless asked for.
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto* ch : children_)
      if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  // The same into `out` (emptied first), which keeps its room from call to call.
  template <typename T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    out.clear();
    CollectInChildren<T>(out, includeInactive);
  }
  template <typename T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::shared_ptr<Component>>& components() const { return components_; }
  void DestroyComponent(Component* c);

 private:
  friend class Scene;
  friend class Component;
  friend class Templates;
  template <typename T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
      if (!c->IsDestroyed())
        if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
    for (auto* ch : children_) ch->CollectInChildren<T>(out, includeInactive);
  }
  struct WorldCache {
    Vec3 position{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1, 1, 1};
    uint64_t version = 0;
    bool stale = true;  // when stale, so is every descendant's
  };
  const WorldCache& World() const {
    if (world_.stale) RecomputeWorld();
    return world_;
  }
  void RecomputeWorld() const;
  void MarkWorldStale();
  void Attach(std::shared_ptr<Component> c);
  void UpdateHierarchyActivation();
  void RemoveChild(GameObject* child);

  Scene* scene_;
  std::string name_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  Vec3 localPosition_{0, 0, 0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1, 1, 1};
  mutable WorldCache world_;
  // Shared ownership is what lets a Ref hold a weak pointer to a component.
  std::vector<std::shared_ptr<Component>> components_;
};

}  // namespace engine
