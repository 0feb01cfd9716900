#pragma once
// Binds a screen class to its layout by node names:
//
//   engine::UIBinder binder(root, "assets/ui/MainMenu.json");
//   binder.Get<engine::Button>("Panel/Play")->onClick.AddListener([this] { ButtonPlay(); });
//
// A missing node or one without the wanted component throws ContentError naming the file and
// the node, so a layout that drifted from its screen fails at load, not at the first tap.
#include <string>

#include "engine/scene/FieldReader.h"
#include "engine/scene/GameObject.h"

namespace engine {

class UIBinder {
 public:
  UIBinder(GameObject* root, std::string file) : root_(root), file_(std::move(file)) {}

  GameObject* root() const { return root_; }
  const std::string& file() const { return file_; }

  // The object at `path` below the root ("" is the root), inactive ones included.
  GameObject* Object(const std::string& path) const;
  GameObject* TryObject(const std::string& path) const;
  template <typename T>
  T* Get(const std::string& path) const {
    GameObject* o = Object(path);
    T* c = o->GetComponent<T>();
    if (!c) Fail(path, std::string("has no ") + KindName(typeid(T).name()) + " component");
    return c;
  }
  template <typename T>
  T* TryGet(const std::string& path) const {
    GameObject* o = TryObject(path);
    return o ? o->GetComponent<T>() : nullptr;
  }

  [[noreturn]] void Fail(const std::string& path, const std::string& why) const;
  static std::string KindName(const char* mangled);

 private:
  GameObject* root_;
  std::string file_;
};

}  // namespace engine
