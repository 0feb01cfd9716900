#pragma once
// Character models as the content loader hands them out. A character's model is made from its
// entry in the looks file (assets/characters/looks.json, found by the entry's "prefab", which is
// the character's prefab_name): a root with a plain "Armature" child and one skinned child per
// part the look draws, named address + ".head" / ".body" / ".legs" + "_" + the two-digit
// texture pack ("char_001.head_00"); the pack is the entry's optional "pack" (0 to 99, else 0).
// A skinned child's mesh is the part's mesh name, address + "." + part ("char_001.head"), which
// the character renderer resolves to the look's part.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct CharacterModel {
  struct Child {
    std::string name;
    bool skinned = false;  ///< has a skinned mesh renderer
    std::string mesh;      ///< its shared mesh; empty when not skinned
  };
  std::string address;
  std::vector<Child> children;  ///< direct children of the root, in order
};

// The models of one looks file, read on the first request and kept for the run.
class CharacterModelLibrary {
 public:
  explicit CharacterModelLibrary(std::string _looksPath) : path_(std::move(_looksPath)) {}

  // The model at an address; none (logged once per address) when the file cannot be read or
  // holds no such entry.
  std::shared_ptr<const CharacterModel> Load(const std::string& _address);

  // Builds a model from the JSON text of a looks file, as Load does; for tests and tools.
  static std::optional<std::map<std::string, std::shared_ptr<const CharacterModel>>> Parse(
      const nlohmann::json& _root, std::string* _error);

 private:
  void ReadFile();

  std::string path_;
  bool read_ = false;
  std::map<std::string, std::shared_ptr<const CharacterModel>> models_;
  std::map<std::string, bool> reportedMissing_;
};
