#pragma once
// The shared skeleton of every character and the key poses the puppet is driven towards.
// A pose is a local rotation per bone (relative to the bone's parent, as in the skeleton's rest
// pose); poses blend bone by bone with a shortest-path slerp. Pure data and math, no physics.
//
// Files (JSON). Rotations are Euler angles in degrees [x, y, z] as engine::EulerDegrees takes
// them (z first, then x, then y, about the parent's axes).
//   skeleton: {"bones": [{"name": "Hips", "parent": null, "position": [0, 0.5, 0],
//               "rotation": [0, 0, 0]}, ...]}   parents listed before their children; the
//               root's position is in the character's space, whose origin is at the feet.
//   pose:     {"name": "standing", "about": "...", "rotations": {"LeftUpperArm": [0, 0, 80]}}
//               bones left out keep their rest rotation.
#include "engine/core/Math.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <vector>

namespace engine {

struct SkeletonBone {
  std::string name;
  int parent = -1;            // index of the parent bone; -1 for the root
  Vec3 localPosition{0.0f};   // rest pose, metres, in the parent's space
  Quat localRotation{1, 0, 0, 0};
};

class Skeleton {
 public:
  // Errors name the bone and the field. A skeleton needs at least one bone, unique names, one
  // root, and parents that come before their children.
  static std::optional<Skeleton> FromJson(const nlohmann::json& json, std::string* error);
  static std::optional<Skeleton> LoadFile(const std::string& path, std::string* error);

  // Appends a bone; parentName empty for the root. False (and why) when the name is taken, the
  // parent is unknown or a second root is given.
  bool AddBone(const std::string& name, const std::string& parentName, const Vec3& localPosition,
               const Quat& localRotation, std::string* error);

  const std::vector<SkeletonBone>& Bones() const { return bones_; }
  size_t Count() const { return bones_.size(); }
  int Find(const std::string& name) const;  // -1 when there is no such bone
  // True when `ancestor` lies on the path from `bone` up to the root (a bone is not its own).
  bool IsAncestor(int ancestor, int bone) const;
  // The bone and all its descendants, in hierarchy order (parents before children, children
  // in the order they were added).
  std::vector<int> Subtree(int bone) const;

  // Character-space positions and rotations of every bone for the given local rotations (one
  // per bone; a shorter list leaves the remaining bones at rest).
  void ModelSpace(const std::vector<Quat>& localRotations, std::vector<Vec3>* positions,
                  std::vector<Quat>* rotations) const;

 private:
  std::vector<SkeletonBone> bones_;
};

struct Pose {
  std::string name;
  std::vector<Quat> localRotations;  // one per skeleton bone, by bone index
};

// The skeleton's rest pose, named "rest".
Pose RestPose(const Skeleton& skeleton);

// weight 0 gives a, 1 gives b (clamped), each bone slerped the short way. The result has a's
// bone count; bones that b lacks keep a's rotation.
Pose BlendPoses(const Pose& a, const Pose& b, float weight);
// The same into `out` (neither a nor b), which keeps its room.
void BlendPoses(const Pose& a, const Pose& b, float weight, Pose& out);

class PoseLibrary {
 public:
  // One pose per *.json file of the folder, read against the skeleton. Errors name the file and
  // the bone: an unknown bone, a rotation that is not three numbers, a repeated pose name.
  static std::optional<PoseLibrary> LoadDirectory(const std::string& directory,
                                                  const Skeleton& skeleton, std::string* error);
  static std::optional<Pose> ParsePose(const nlohmann::json& json, const Skeleton& skeleton,
                                       std::string* error);

  // False when a pose of that name is already there.
  bool Add(Pose pose);
  const Pose* Find(const std::string& name) const;  // none when unknown
  std::vector<std::string> Names() const;
  size_t Count() const { return poses_.size(); }

  // Blend of two poses by name; none when either is unknown.
  std::optional<Pose> Blend(const std::string& a, const std::string& b, float weight) const;

 private:
  std::vector<Pose> poses_;
};

}  // namespace engine
