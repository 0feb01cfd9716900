#pragma once
// Reads the layout values of a component block in a scene or template file. A wrong type or a
// reference that does not resolve throws ContentError naming the file, node and field.
#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

class ContentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class FieldReader {
 public:
  // `root` is the root of the instantiated tree: references are paths below it ("Level1/Jump"),
  // or "" for the root itself.
  FieldReader(const nlohmann::json& block, std::string file, GameObject* node, GameObject* root);

  bool Has(const std::string& field) const;
  float Float(const std::string& field, float fallback) const;
  int Int(const std::string& field, int fallback) const;
  bool Bool(const std::string& field, bool fallback) const;
  std::string String(const std::string& field, const std::string& fallback) const;
  Vec3 Vector3(const std::string& field, const Vec3& fallback) const;
  Vec4 Color(const std::string& field, const Vec4& fallback) const;  // [r,g,b] or [r,g,b,a]
  Quat Rotation(const std::string& field, const Quat& fallback) const;  // Euler degrees
  std::vector<float> Floats(const std::string& field) const;
  std::vector<int> Ints(const std::string& field) const;
  std::vector<std::string> Strings(const std::string& field) const;
  std::vector<Vec3> Vectors(const std::string& field) const;
  // References to objects of the same tree, by path; an empty path or null reads as none.
  GameObject* Object(const std::string& field) const;
  std::vector<GameObject*> Objects(const std::string& field) const;
  template <typename T>
  T* ComponentRef(const std::string& field) const;
  // The raw value, for fields with their own structure.
  const nlohmann::json* Raw(const std::string& field) const;
  // Sub-block reader (for nested records).
  FieldReader Sub(const nlohmann::json& block) const;

  [[noreturn]] void Fail(const std::string& field, const std::string& why) const;
  const std::string& file() const { return file_; }
  GameObject* node() const { return node_; }

 private:
  GameObject* Resolve(const std::string& field, const nlohmann::json& v) const;
  static bool ReadVec(const nlohmann::json& v, float* out, size_t n, size_t required);

  const nlohmann::json& block_;
  std::string file_;
  GameObject* node_;
  GameObject* root_;
};

}  // namespace engine

#include "engine/scene/GameObject.h"

template <typename T>
T* engine::FieldReader::ComponentRef(const std::string& field) const {
  GameObject* o = Object(field);
  if (!o) return nullptr;
  T* c = o->GetComponent<T>();
  if (!c) Fail(field, "object '" + o->Path() + "' has no component of the expected kind");
  return c;
}
