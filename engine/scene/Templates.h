#pragma once
// Templates: named factories or JSON node trees, instantiated under a parent.
//
// A node is {name, active, tag, layer, transform: {position, rotation (Euler degrees), scale},
// components: [{type, ...fields}], children: [...]}; a node may instead say {"template": "Name"}
// (with optional name, active and transform overrides) to place another template there.
// Component types are registered by name; their fields are read (ReadFields) after the whole
// tree exists, so references by path resolve, and Awake runs once the tree is activated.
#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/FieldReader.h"

namespace engine {

class Scene;
class GameObject;
class Component;

class ComponentRegistry {
 public:
  using Factory = std::function<std::shared_ptr<Component>()>;
  template <typename T>
  static void Register(const std::string& type) {
    Factories()[type] = [] { return std::make_shared<T>(); };
  }
  static bool Has(const std::string& type) { return Factories().count(type) > 0; }
  static std::shared_ptr<Component> Create(const std::string& type);

 private:
  static std::map<std::string, Factory>& Factories();
};

class Templates {
 public:
  using Factory = std::function<GameObject*(Scene&, GameObject* parent)>;

  // The shared library of the running game ("resources").
  static Templates& Global();

  void Register(const std::string& name, Factory factory);
  // A JSON tree under `name`; `file` names it in errors.
  void RegisterJson(const std::string& name, nlohmann::json tree, const std::string& file);
  // Every *.json under `dir`, named by its path relative to `dir` without ".json"
  // ("Prefabs/CoinPickup"). Returns how many were read. A file that is not a template (empty,
  // malformed, not an object, too large or too deep) is logged in one line and skipped; the rest
  // still load, and instantiating the skipped name says why it is missing. A missing folder
  // throws ContentError.
  int LoadDirectory(const std::string& dir);
  // The files LoadDirectory skipped, each as "<file>: <why>".
  const std::vector<std::string>& SkippedFiles() const { return skippedFiles_; }
  // "template 'X' not found", with why when its file was skipped.
  std::string NotFound(const std::string& name) const;
  bool Has(const std::string& name) const;
  std::vector<std::string> Names() const;
  const nlohmann::json* Json(const std::string& name) const;
  const std::string& FileOf(const std::string& name) const;

  // Instantiates a template; throws ContentError for an unknown name or a bad tree.
  GameObject* Instantiate(Scene& scene, const std::string& name, GameObject* parent = nullptr,
                          const Vec3& position = Vec3(0), const Quat& rotation = Quat(1, 0, 0, 0)) const;
  // Builds a JSON tree directly.
  GameObject* InstantiateJson(Scene& scene, const nlohmann::json& tree, const std::string& file,
                              GameObject* parent = nullptr) const;
  void Clear();

 private:
  struct Entry {
    Factory factory;
    nlohmann::json tree;
    std::string file;
  };
  struct Pending {
    Component* component;
    const nlohmann::json* block;
    std::string file;
    GameObject* node;
  };
  GameObject* BuildNode(Scene& scene, const nlohmann::json& node, const std::string& file, GameObject* parent,
                        std::vector<Pending>& pending, int depth) const;
  std::map<std::string, Entry> entries_;
  std::map<std::string, std::string> skipped_;  ///< template name -> why its file was skipped
  std::vector<std::string> skippedFiles_;
};

// The shared library emptied while it lives (a content check, or a game on other assets), put
// back as it was afterwards.
class TemplateLibraryScope {
 public:
  TemplateLibraryScope() : saved_(Templates::Global()) { Templates::Global().Clear(); }
  ~TemplateLibraryScope() { Templates::Global() = saved_; }
  TemplateLibraryScope(const TemplateLibraryScope&) = delete;
  TemplateLibraryScope& operator=(const TemplateLibraryScope&) = delete;

 private:
  Templates saved_;
};

}  // namespace engine
