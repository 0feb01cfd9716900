#pragma once
// The look of every character: its head, body and legs drawn from primitives fixed to the bones
// of the shared skeleton, read from assets/characters/looks.json. Parts combine freely across
// characters (the head of one, the body of another), so each part only uses the bones of its
// own group and carries its own colours.
//
// File: {"parts": {"head": [bones], "body": [bones], "legs": [bones]},
//        "defaultColors": {slot: "#rrggbb"}, "kits": {name: [primitive, ...]},
//        "characters": [{"id", "prefab", "name", "type", "colors": {slot: "#rrggbb"},
//                        "head" | "body" | "legs": {"kits": [names], "add": [primitive, ...]}}]}
// primitive: {"shape": "sphere" | "box" | "capsule" | "cylinder" | "cone", "bone", "offset": [m],
//             "rotation": [Euler degrees, optional], "radius", "height", "axis": "x"|"y"|"z"
//             (capsule, cylinder, cone: the cone's tip points along +axis), "size": [m] (box),
//             "color": slot name or "#rrggbb", "mirror": true (also on the other side),
//             "accessory": what it is (optional)}
// An offset places the shape's centre (the middle of its height for capsule, cylinder, cone).
#include "engine/core/Math.h"
#include "engine/puppet/PoseLibrary.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

enum class LookShape { Sphere, Box, Capsule, Cylinder, Cone };

struct LookPrimitive {
  LookShape shape = LookShape::Sphere;
  std::string bone;
  engine::Vec3 offset{0.0f};              // from the bone, in its space, m
  engine::Quat rotation{1, 0, 0, 0};      // in the bone's space
  engine::Vec3 size{0.0f};                // box: full extents, m
  float radius = 0;                       // sphere, capsule, cylinder, cone (base), m
  float height = 0;                       // capsule (caps included), cylinder, cone, m
  int axis = 1;                           // 0 x, 1 y, 2 z
  engine::Vec3 color{1.0f};               // RGB 0..1, as written in the file
  std::string accessory;                  // "hat", "beard", ... or empty for the figure itself
};

struct CharacterPartLook {
  std::vector<LookPrimitive> primitives;
};

struct CharacterLook {
  int id = -1;
  std::string prefab;
  std::string name;
  int type = 0;  // 0 male, 1 female
  std::array<CharacterPartLook, 3> parts;  // 0 head, 1 body, 2 legs
};

class CharacterLooks {
 public:
  static constexpr int kCharacterCount = 76;

  // Reads and checks the looks: every id 0.._characterCount-1 exactly once; known shapes, kits,
  // colour slots and axes; sizes above zero; each primitive on a bone of its part's group, and,
  // with a skeleton, every group bone in it. Errors name the character, part and primitive.
  static std::optional<CharacterLooks> Load(const std::string& _jsonText, std::string* _error,
                                            const engine::Skeleton* _skeleton = nullptr,
                                            int _characterCount = kCharacterCount);
  static std::optional<CharacterLooks> LoadFile(const std::string& _path, std::string* _error,
                                                const engine::Skeleton* _skeleton = nullptr,
                                                int _characterCount = kCharacterCount);

  const CharacterLook* Find(int _characterId) const;  // none when unknown
  // A part of a character by part index (0 head, 1 body, 2 legs); none for an unknown id or
  // another index.
  const CharacterPartLook* Find(int _characterId, int _partIndex) const;
  // The bones of a part's group; empty for an index outside 0..2.
  const std::vector<std::string>& PartBones(int _partIndex) const;
  const std::vector<CharacterLook>& All() const { return looks_; }

  static const char* PartName(int _partIndex);  // "head", "body", "legs"; "" otherwise

 private:
  std::vector<CharacterLook> looks_;  // by id
  std::array<std::vector<std::string>, 3> partBones_;
};
