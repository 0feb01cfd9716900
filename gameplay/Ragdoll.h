#pragma once
// The ragdoll description: for every bone by name, one collider, the mass of its rigid body and,
// for every bone but the root, a character joint (a ball joint with twist and swing limits) to a
// named parent bone. Plain records; XMLSerializer reads and writes them as XML, RagdollLoader
// builds them onto a bone hierarchy.
#include <optional>
#include <string>
#include <vector>

// Joint to the parent. Vectors are text in the MathHelper::FromString notation; angles are
// degrees.
class CharacterJointSettings {
 public:
  std::string connectedBody;    // name of the bone this bone hangs from
  std::string anchor;           // joint anchor in the bone's local space
  std::string axis;             // twist axis, bone space
  std::string connectedAnchor;  // the anchor in the connected bone's space
  std::string swingAxis;        // swing 1 axis, bone space
  float lowTwistLimit_Limit = 0;
  float lowTwistLimit_Bounciness = 0;  // kept in the file, never applied
  float highTwistLimit_Limit = 0;
  float highTwistLimit_Bounciness = 0;
  float swing1Limit_Limit = 0;
  float swing1Limit_Bounciness = 0;
  float swing2Limit_Limit = 0;
  float swing2Limit_Bounciness = 0;

  bool operator==(const CharacterJointSettings&) const = default;
};

class BoxColliderSettings {
 public:
  std::string center;  // vector, bone space
  std::string size;    // vector, full extents
  bool operator==(const BoxColliderSettings&) const = default;
};

class SphereColliderSettings {
 public:
  std::string center;
  float radius = 0;
  bool operator==(const SphereColliderSettings&) const = default;
};

class CapsuleColliderSettings {
 public:
  std::string center;
  float height = 0;  // full height, caps included
  float radius = 0;
  int direction = 0;  // capsule axis: 0 x, 1 y, 2 z
  bool operator==(const CapsuleColliderSettings&) const = default;
};

class RigidbodySettings {
 public:
  float mass = 0;  // kg
  bool operator==(const RigidbodySettings&) const = default;
};

// One described bone. A missing element of the text leaves its record empty.
class RagdollJoint {
 public:
  std::string boneName;
  std::optional<CharacterJointSettings> characterJointSettings;  // ignored for the root bone
  std::optional<BoxColliderSettings> boxColliderSettings;
  std::optional<SphereColliderSettings> sphereColliderSettings;
  std::optional<CapsuleColliderSettings> capsuleColliderSettings;
  std::optional<RigidbodySettings> rigidbodySettings;  // required

  bool operator==(const RagdollJoint&) const = default;
};

class Ragdoll {
 public:
  std::vector<RagdollJoint> ragdollJoints;  // one entry per described bone
  bool operator==(const Ragdoll&) const = default;
};
