/*
 * Reads typed values out of a JSON block and resolves object paths against a scene tree. The
 * getters go through Raw, which yields null for an absent field, so the caller gets its fallback,
 * an empty list or no object. A value of the wrong type is never replaced by the fallback: Fail
 * throws a ContentError naming the file, node and field.
 */
#include "engine/scene/FieldReader.h"

#include "engine/scene/GameObject.h"

namespace engine {

FieldReader::FieldReader(const nlohmann::json& block, std::string file, GameObject* node, GameObject* root)
    : block_(block), file_(std::move(file)), node_(node), root_(root) {}

// Never returns, which the getters rely on: they convert the value right after the check without a
// branch of their own.
void FieldReader::Fail(const std::string& field, const std::string& why) const {
  throw ContentError(file_ + ": node '" + (node_ ? node_->Path() : std::string("?")) + "': field '" + field +
                     "': " + why);
}

bool FieldReader::Has(const std::string& field) const {
  // The order matters: the const index operator needs an object that has the key. An explicit null
  // counts as absent.
  return block_.is_object() && block_.contains(field) && !block_[field].is_null();
}

const nlohmann::json* FieldReader::Raw(const std::string& field) const {
  return Has(field) ? &block_[field] : nullptr;
}

// A nested block keeps the same file and node, so its errors and "./" paths still refer to the
// outer node.
FieldReader FieldReader::Sub(const nlohmann::json& block) const { return FieldReader(block, file_, node_, root_); }

float FieldReader::Float(const std::string& field, float fallback) const {
  const auto* v = Raw(field);
  if (!v) return fallback;
  // Whole numbers pass as well, so 3 reads as 3.0.
  if (!v->is_number()) Fail(field, "expected a number");
  return v->get<float>();
}

int FieldReader::Int(const std::string& field, int fallback) const {
  const auto* v = Raw(field);
  if (!v) return fallback;
  // The test is on the JSON type, not the value: 2.0 is refused although it is whole.
  if (!v->is_number_integer()) Fail(field, "expected a whole number");
  return v->get<int>();
}

bool FieldReader::Bool(const std::string& field, bool fallback) const {
  const auto* v = Raw(field);
  if (!v) return fallback;
  if (!v->is_boolean()) Fail(field, "expected true or false");
  return v->get<bool>();
}

std::string FieldReader::String(const std::string& field, const std::string& fallback) const {
  const auto* v = Raw(field);
  if (!v) return fallback;
  if (!v->is_string()) Fail(field, "expected a string");
  return v->get<std::string>();
}

// Accepts from `required` to `n` numbers and leaves the remaining elements of `out` untouched, so
// callers that allow fewer must preset them. On false, `out` may already be partly written.
bool FieldReader::ReadVec(const nlohmann::json& v, float* out, size_t n, size_t required) {
  if (!v.is_array() || v.size() < required || v.size() > n) return false;
  for (size_t i = 0; i < v.size(); ++i) {
    if (!v[i].is_number()) return false;
    out[i] = v[i].get<float>();
  }
  return true;
}

Vec3 FieldReader::Vector3(const std::string& field, const Vec3& fallback) const {
  const auto* v = Raw(field);
  if (!v) return fallback;
  float f[3];
  if (!ReadVec(*v, f, 3, 3)) Fail(field, "expected [x, y, z]");
  return {f[0], f[1], f[2]};
}

Vec4 FieldReader::Color(const std::string& field, const Vec4& fallback) const {
  const auto* v = Raw(field);
  if (!v) return fallback;
  // Alpha is preset to 1, so [1, 0, 0] becomes opaque red (1, 0, 0, 1).
  float f[4] = {0, 0, 0, 1};
  if (!ReadVec(*v, f, 4, 3)) Fail(field, "expected [r, g, b] or [r, g, b, a]");
  return {f[0], f[1], f[2], f[3]};
}

Quat FieldReader::Rotation(const std::string& field, const Quat& fallback) const {
  const auto* v = Raw(field);
  if (!v) return fallback;
  float f[3];
  if (!ReadVec(*v, f, 3, 3)) Fail(field, "expected Euler angles [x, y, z] in degrees");
  return EulerDegrees(f[0], f[1], f[2]);
}

std::vector<float> FieldReader::Floats(const std::string& field) const {
  std::vector<float> out;
  const auto* v = Raw(field);
  // A missing field and an empty list look the same to the caller; use Has to tell them apart.
  if (!v) return out;
  if (!v->is_array()) Fail(field, "expected a list of numbers");
  for (const auto& e : *v) {
    if (!e.is_number()) Fail(field, "expected a list of numbers");
    out.push_back(e.get<float>());
  }
  return out;
}

std::vector<int> FieldReader::Ints(const std::string& field) const {
  std::vector<int> out;
  const auto* v = Raw(field);
  if (!v) return out;
  if (!v->is_array()) Fail(field, "expected a list of whole numbers");
  for (const auto& e : *v) {
    if (!e.is_number_integer()) Fail(field, "expected a list of whole numbers");
    out.push_back(e.get<int>());
  }
  return out;
}

std::vector<std::string> FieldReader::Strings(const std::string& field) const {
  std::vector<std::string> out;
  const auto* v = Raw(field);
  if (!v) return out;
  if (!v->is_array()) Fail(field, "expected a list of strings");
  for (const auto& e : *v) {
    // A null entry is an error here, unlike in Objects.
    if (!e.is_string()) Fail(field, "expected a list of strings");
    out.push_back(e.get<std::string>());
  }
  return out;
}

std::vector<Vec3> FieldReader::Vectors(const std::string& field) const {
  std::vector<Vec3> out;
  const auto* v = Raw(field);
  if (!v) return out;
  if (!v->is_array()) Fail(field, "expected a list of [x, y, z]");
  for (const auto& e : *v) {
    float f[3];
    if (!ReadVec(e, f, 3, 3)) Fail(field, "expected a list of [x, y, z]");
    out.emplace_back(f[0], f[1], f[2]);
  }
  return out;
}

// Null and the empty string mean "no object" on purpose and give null, while a path that leads
// nowhere throws, so a mistyped reference is noticed at load.
GameObject* FieldReader::Resolve(const std::string& field, const nlohmann::json& v) const {
  if (v.is_null()) return nullptr;
  if (!v.is_string()) Fail(field, "expected a path to an object");
  std::string path = v.get<std::string>();
  if (path.empty()) return nullptr;
  GameObject* found = nullptr;
  // "." is the node being read and "/" the root. "./Arm/Hand" is looked up as "Arm/Hand" from the
  // node, and a plain "Arm/Hand" from the root.
  if (path == ".") found = node_;
  else if (path == "/") found = root_;
  else if (path.rfind("./", 0) == 0) found = node_ ? node_->Find(path.substr(2)) : nullptr;
  else found = root_ ? root_->Find(path) : nullptr;
  if (!found) Fail(field, "no object at path '" + path + "'");
  return found;
}

GameObject* FieldReader::Object(const std::string& field) const {
  const auto* v = Raw(field);
  return v ? Resolve(field, *v) : nullptr;
}

std::vector<GameObject*> FieldReader::Objects(const std::string& field) const {
  std::vector<GameObject*> out;
  const auto* v = Raw(field);
  if (!v) return out;
  if (!v->is_array()) Fail(field, "expected a list of paths");
  // Null entries keep their place: ["A", null] gives two elements, the second null, so positions
  // match the file and callers must expect nulls.
  for (const auto& e : *v) out.push_back(Resolve(field, e));
  return out;
}

}  // namespace engine
