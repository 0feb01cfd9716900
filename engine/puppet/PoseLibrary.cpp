/*
 * Reads skeletons and poses from JSON, and blends poses or carries them into character space.
 * AddBone accepts a parent only if it is already in the list, so a parent's index is always lower
 * than its child's; the walks over the hierarchy depend on that. A pose is a list of rotations in
 * the same index order, so it fits only the skeleton it was read against. A reader that fails
 * returns nothing, and outer readers put the bone or file in front of the inner reason.
 */
#include "engine/puppet/PoseLibrary.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <filesystem>

#include "engine/puppet/PuppetJson.h"

namespace engine {

namespace {

using puppet_json::Fail;
using puppet_json::OnlyKeys;

// [x, y, z] of finite numbers.
std::optional<Vec3> ReadVec3(const nlohmann::json& j) {
  if (!j.is_array() || j.size() != 3) return std::nullopt;
  Vec3 v;
  for (int i = 0; i < 3; ++i) {
    const nlohmann::json& c = j[static_cast<size_t>(i)];
    if (!c.is_number()) return std::nullopt;
    double d = c.get<double>();
    // Checked as a double, before narrowing: 1e39 is finite as a double but too large for a float.
    if (!std::isfinite(d) || std::fabs(d) > 1e30) return std::nullopt;
    v[i] = static_cast<float>(d);
  }
  return v;
}

}  // namespace

std::optional<Skeleton> Skeleton::FromJson(const nlohmann::json& json, std::string* error) {
  // The order of these tests matters, since indexing a const JSON object by a key it lacks is not
  // allowed.
  if (!json.is_object() || !json.contains("bones") || !json["bones"].is_array() ||
      json["bones"].empty()) {
    Fail(error, "skeleton: expected an object with a non-empty \"bones\" array");
    return std::nullopt;
  }
  Skeleton skeleton;
  size_t index = 0;
  for (const nlohmann::json& b : json["bones"]) {
    // The bone's number, counted from 0, identifies it in errors until its name has been read.
    std::string where = "skeleton: bone #" + std::to_string(index++);
    if (!b.is_object() || !b.contains("name") || !b["name"].is_string() ||
        b["name"].get<std::string>().empty()) {
      Fail(error, where + ": needs a \"name\"");
      return std::nullopt;
    }
    std::string name = b["name"].get<std::string>();
    where = "skeleton: bone \"" + name + "\"";
    if (!OnlyKeys(b, {"name", "parent", "position", "rotation"}, where, error)) return std::nullopt;
    std::string parent;
    // A missing parent, a null and an empty string all leave the name empty, which AddBone takes
    // as the root.
    if (b.contains("parent") && !b["parent"].is_null()) {
      if (!b["parent"].is_string()) {
        Fail(error, where + ": \"parent\" must be a bone name or null");
        return std::nullopt;
      }
      parent = b["parent"].get<std::string>();
    }
    // An optional [x, y, z] field; false (with the error set) when present but not three numbers.
    auto optionalVec3 = [&](const char* key, const char* what, Vec3& out) {
      if (!b.contains(key)) return true;
      std::optional<Vec3> v = ReadVec3(b[key]);
      if (!v) return Fail(error, where + ": \"" + key + "\" must be three numbers" + what);
      out = *v;
      return true;
    };
    Vec3 position(0.0f), rotation(0.0f);
    if (!optionalVec3("position", "", position) ||
        !optionalVec3("rotation", " (degrees)", rotation)) {
      return std::nullopt;
    }
    // Collected separately, so that the bone's name can be put in front of the reason.
    std::string why;
    if (!skeleton.AddBone(name, parent, position, EulerDegrees(rotation), &why)) {
      Fail(error, where + ": " + why);
      return std::nullopt;
    }
  }
  return skeleton;
}

std::optional<Skeleton> Skeleton::LoadFile(const std::string& path, std::string* error) {
  std::optional<nlohmann::json> j = puppet_json::ReadFile(path, error);
  if (!j) return std::nullopt;
  std::string why;
  std::optional<Skeleton> s = FromJson(*j, &why);
  if (!s) Fail(error, path + ": " + why);
  return s;
}

bool Skeleton::AddBone(const std::string& name, const std::string& parentName,
                       const Vec3& localPosition, const Quat& localRotation, std::string* error) {
  if (name.empty()) return Fail(error, "a bone needs a name");
  if (Find(name) >= 0) return Fail(error, "bone \"" + name + "\" is listed twice");
  int parent = -1;
  if (parentName.empty()) {
    // Together with the parent lookup below, this makes index 0 the root: a first bone that names
    // a parent fails because the list is still empty.
    if (!bones_.empty()) return Fail(error, "only the first bone may be the root");
  } else {
    parent = Find(parentName);
    if (parent < 0) {
      return Fail(error, "parent \"" + parentName + "\" is not listed before \"" + name + "\"");
    }
  }
  // Unit length is kept here because ModelSpace multiplies these rotations down the chain and uses
  // them to turn offsets.
  bones_.push_back({name, parent, localPosition, glm::normalize(localRotation)});
  return true;
}

int Skeleton::Find(const std::string& name) const {
  for (size_t i = 0; i < bones_.size(); ++i) {
    if (bones_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

bool Skeleton::IsAncestor(int ancestor, int bone) const {
  if (bone < 0 || bone >= static_cast<int>(bones_.size())) return false;
  // The walk ends because each parent has a lower index, down to the root's -1.
  for (int p = bones_[static_cast<size_t>(bone)].parent; p >= 0;
       p = bones_[static_cast<size_t>(p)].parent) {
    if (p == ancestor) return true;
  }
  return false;
}

std::vector<int> Skeleton::Subtree(int bone) const {
  std::vector<int> out;
  if (bone < 0 || bone >= static_cast<int>(bones_.size())) return out;
  // Depth first, children in order.
  std::vector<int> stack{bone};
  while (!stack.empty()) {
    int b = stack.back();
    stack.pop_back();
    out.push_back(b);
    // Children are pushed last to first, so the first is popped next. If 1 and 2 are children of
    // 0, and 3 is a child of 1, the result is 0, 1, 3, 2.
    for (int c = static_cast<int>(bones_.size()) - 1; c >= 0; --c) {
      if (bones_[static_cast<size_t>(c)].parent == b) stack.push_back(c);
    }
  }
  return out;
}

void Skeleton::ModelSpace(const std::vector<Quat>& localRotations, std::vector<Vec3>* positions,
                          std::vector<Quat>* rotations) const {
  // Results are built in local lists and moved out at the end, so a caller may pass the same
  // vector as input and output. Either output pointer may be null.
  std::vector<Vec3> pos(bones_.size());
  std::vector<Quat> rot(bones_.size());
  for (size_t i = 0; i < bones_.size(); ++i) {
    const SkeletonBone& b = bones_[i];
    Quat local = i < localRotations.size() ? localRotations[i] : b.localRotation;
    if (b.parent < 0) {
      pos[i] = b.localPosition;
      rot[i] = local;
    } else {
      auto p = static_cast<size_t>(b.parent);
      // The parent's entries are already final, as its index is lower. With a parent at (0, 1, 0)
      // turned 90 degrees about z, a child offset of (1, 0, 0) turns into (0, 1, 0) and the child
      // lands at (0, 2, 0).
      pos[i] = pos[p] + rot[p] * b.localPosition;
      rot[i] = rot[p] * local;
    }
  }
  if (positions) *positions = std::move(pos);
  if (rotations) *rotations = std::move(rot);
}

Pose RestPose(const Skeleton& skeleton) {
  Pose pose;
  pose.name = "rest";
  for (const SkeletonBone& b : skeleton.Bones()) pose.localRotations.push_back(b.localRotation);
  return pose;
}

Pose BlendPoses(const Pose& a, const Pose& b, float weight) {
  Pose out;
  BlendPoses(a, b, weight, out);
  return out;
}

void BlendPoses(const Pose& a, const Pose& b, float weight, Pose& out) {
  // Copying a into out comes first, so if out were b, its rotations would be lost before the blend
  // reads them.
  assert(&out != &a && &out != &b && "blends into a third pose");
  float w = Clamp01(weight);
  out.name = a.name;
  out.localRotations = a.localRotations;
  // With five rotations in a and three in b, the first three are blended and the last two stay as
  // copied from a.
  size_t n = std::min(a.localRotations.size(), b.localRotations.size());
  for (size_t i = 0; i < n; ++i) {
    // Normalised again so that rounding does not build up when a result is itself blended later,
    // as PoseAnimator does when a transition interrupts a fade.
    out.localRotations[i] = glm::normalize(glm::slerp(a.localRotations[i], b.localRotations[i], w));
  }
}

std::optional<Pose> PoseLibrary::ParsePose(const nlohmann::json& json, const Skeleton& skeleton,
                                           std::string* error) {
  if (!json.is_object() || !json.contains("name") || !json["name"].is_string() ||
      json["name"].get<std::string>().empty()) {
    Fail(error, "pose: needs a \"name\"");
    return std::nullopt;
  }
  // Starts as a full rest pose, so the file needs to list only the bones it changes and the result
  // still has one rotation per bone.
  Pose pose = RestPose(skeleton);
  pose.name = json["name"].get<std::string>();
  std::string where = "pose \"" + pose.name + "\"";
  if (!OnlyKeys(json, {"name", "about", "rotations"}, where, error)) return std::nullopt;
  if (!json.contains("rotations") || !json["rotations"].is_object()) {
    Fail(error, where + ": needs a \"rotations\" object");
    return std::nullopt;
  }
  const nlohmann::json& rotations = json["rotations"];
  for (auto it = rotations.begin(); it != rotations.end(); ++it) {
    int bone = skeleton.Find(it.key());
    if (bone < 0) {
      Fail(error, where + ": unknown bone \"" + it.key() + "\"");
      return std::nullopt;
    }
    std::optional<Vec3> euler = ReadVec3(it.value());
    if (!euler) {
      Fail(error, where + ": bone \"" + it.key() + "\" needs three numbers (degrees)");
      return std::nullopt;
    }
    // Replaces the rest rotation rather than adding to it: a bone resting at 30 degrees about z
    // and posed at 80 ends at 80, not 110.
    pose.localRotations[static_cast<size_t>(bone)] = EulerDegrees(*euler);
  }
  return pose;
}

std::optional<PoseLibrary> PoseLibrary::LoadDirectory(const std::string& directory,
                                                      const Skeleton& skeleton,
                                                      std::string* error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::vector<fs::path> files;
  // The error code overloads report failures in ec instead of throwing. It is tested after the
  // loop, so a listing cut short by an error is refused rather than used in part.
  for (fs::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_regular_file() && it->path().extension() == ".json") files.push_back(it->path());
  }
  if (ec) {
    Fail(error, directory + ": cannot list the folder (" + ec.message() + ")");
    return std::nullopt;
  }
  // Directory order is unspecified; sorting makes the order of the poses, and the file blamed for
  // a repeated name, the same on each run.
  std::sort(files.begin(), files.end());
  PoseLibrary library;
  for (const fs::path& file : files) {
    std::optional<nlohmann::json> j = puppet_json::ReadFile(file.string(), error);
    // One unreadable or invalid file rejects the whole folder. A folder without pose files gives
    // an empty library, not an error.
    if (!j) return std::nullopt;
    std::string why;
    std::optional<Pose> pose = ParsePose(*j, skeleton, &why);
    if (!pose) {
      Fail(error, file.string() + ": " + why);
      return std::nullopt;
    }
    // Copied first because the move below empties the pose even when Add refuses it, and the
    // message needs the name.
    std::string name = pose->name;
    if (!library.Add(std::move(*pose))) {
      Fail(error, file.string() + ": a pose named \"" + name + "\" is already loaded");
      return std::nullopt;
    }
  }
  return library;
}

bool PoseLibrary::Add(Pose pose) {
  if (Find(pose.name)) return false;
  // Growing the list can move the poses, so pointers obtained from Find do not survive an Add.
  // PoseAnimator holds such pointers, which is why its library must stay unchanged while bound.
  poses_.push_back(std::move(pose));
  return true;
}

const Pose* PoseLibrary::Find(const std::string& name) const {
  for (const Pose& p : poses_) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

std::vector<std::string> PoseLibrary::Names() const {
  std::vector<std::string> names;
  // Names come in the order the poses were added, which for a loaded folder is the sorted file
  // order.
  for (const Pose& p : poses_) names.push_back(p.name);
  return names;
}

std::optional<Pose> PoseLibrary::Blend(const std::string& a, const std::string& b,
                                       float weight) const {
  const Pose* pa = Find(a);
  const Pose* pb = Find(b);
  if (!pa || !pb) return std::nullopt;
  return BlendPoses(*pa, *pb, weight);
}

}  // namespace engine
