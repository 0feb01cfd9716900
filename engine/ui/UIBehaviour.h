#pragma once
// Base of the canvas components. They can be copied onto a new object by UIClone (a copy is a
// fresh component: it wakes and starts like a new one). Game components that live in cloned
// UI trees derive from it too and add ZD_UI_CLONEABLE(TheirType); references to objects inside
// the cloned tree are moved over in RemapReferences.
#include <map>

#include "engine/scene/Component.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/GameObject.h"

namespace engine {

// Original object -> its copy, for the objects of one cloned tree.
class CloneMap {
 public:
  void Add(const GameObject* original, GameObject* copy) { map_[original] = copy; }
  // The copy of an object of the tree; objects outside it map to themselves.
  GameObject* Map(GameObject* original) const {
    auto it = map_.find(original);
    return it == map_.end() ? original : it->second;
  }
  // The matching component on the copy of a component's object (by kind and order).
  template <typename T>
  T* Map(T* component) const {
    if (!component || !component->gameObject()) return component;
    GameObject* copy = Map(component->gameObject());
    if (copy == component->gameObject()) return component;
    auto originals = component->gameObject()->template GetComponents<T>();
    auto copies = copy->template GetComponents<T>();
    for (size_t i = 0; i < originals.size() && i < copies.size(); ++i)
      if (originals[i] == component) return copies[i];
    return nullptr;
  }

 private:
  std::map<const GameObject*, GameObject*> map_;
};

// What a canvas walk needs to know of a component without casting it.
enum class UIKind { Other, RectTransform, Graphic, Button, CanvasGroup, Canvas, RectMask };

class UIBehaviour : public Component {
 public:
  virtual UIKind uiKind() const { return UIKind::Other; }
  UIBehaviour() = default;
  // Copies start as new components; only the fields of the derived class are copied.
  UIBehaviour(const UIBehaviour&) : Component() {}
  UIBehaviour& operator=(const UIBehaviour&) { return *this; }

  // Adds a copy of this component to `target` (ZD_UI_CLONEABLE writes it); nullptr: this kind
  // cannot be cloned, and UIClone says so.
  virtual Component* CloneOnto(GameObject& target) const { return nullptr; }
  // Points references at objects of the cloned tree to their copies.
  virtual void RemapReferences(const CloneMap& map) {}
};

}  // namespace engine

#define ZD_UI_CLONEABLE(Type)                                            \
  ::engine::Component* CloneOnto(::engine::GameObject& target) const override { \
    return target.AddComponent<Type>(*this);                             \
  }
