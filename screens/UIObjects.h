#pragma once
// Small helpers the screens share for the objects of their layouts.
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"

namespace uiobjects {

// Shows or hides the object, when there is one.
inline void SetObj(const engine::Ref<engine::GameObject>& _o, bool _on) {
  if (auto* g = _o.get()) g->SetActive(_on);
}

// The sprite at `_i`, or "" past the list's end.
inline const std::string& SpriteAt(const std::vector<std::string>& _sprites, size_t _i) {
  static const std::string none;
  return _i < _sprites.size() ? _sprites[_i] : none;
}

// Adds a click handler to the object's button, when it has one.
inline void OnClick(engine::GameObject* _o, std::function<void()> _f) {
  if (_o)
    if (auto* b = _o->GetComponent<engine::Button>()) b->onClick.AddListener(std::move(_f));
}

}  // namespace uiobjects
