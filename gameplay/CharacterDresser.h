#pragma once
// Dresses a character: the head of one character, the body of another and the legs of a third,
// each drawn as mesh renderers (the primitives of assets/characters/looks.json) fixed to the
// bones its skin names.
//
// A character template carries three skins, "HeadSkin", "BodySkin" and "LegsSkin", each a
// CharacterSkin whose `bones` is the root of the bones to draw on. On the racer's character these
// are the puppet's muscles, the bodies the physics moves (the animated model only gives them their
// targets), so the drawing follows the ragdoll in flight, after a crash and at rest; on the menu
// character they are the animated bones themselves.
//
// Each skin remembers what it built (CharacterSkinPieces). Dressing again with the same character
// keeps the pieces; another character replaces them. The looks are read once per file and shared.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "gameplay/CharacterLooks.h"

namespace engine {
class CharacterSkin;
class GameObject;
class Scene;
}  // namespace engine

// What one skin has built: the character it wears and its pieces (one object per primitive,
// under the bones).
class CharacterSkinPieces : public engine::Component {
 public:
  int characterId = -1;
  std::vector<engine::Ref<engine::GameObject>> pieces;

  // Destroys every piece still alive and forgets them. (The pieces live in the character's own
  // tree, so they go with it.)
  void Clear();
};

class CharacterDresser {
 public:
  static constexpr const char* kSkinNames[3] = {"HeadSkin", "BodySkin", "LegsSkin"};
  static constexpr const char* kMenuTemplate = "Prefabs/character03Menu";

  // The looks of a file, read on the first request and kept for the run; none (logged once) when
  // the file cannot be read.
  static std::shared_ptr<const CharacterLooks> SharedLooks(const std::string& _path);
  // assets/characters/looks.json under the configured assets folder ("paths.assets").
  static std::string DefaultLooksPath();
  // The dresser of the default looks, made on first use.
  static const CharacterDresser& Shared();

  explicit CharacterDresser(std::shared_ptr<const CharacterLooks> _looks) : looks_(std::move(_looks)) {}

  // Dresses every skin under `_character` with the parts of the characters at positions `_head`,
  // `_body`, `_legs` of Data's character list (the position is the id when there is no Data). A
  // position that names no look is logged and wears the character at position 0 instead. The
  // character's bar-swing arrow ("arrowRail") gets its look too. Returns the number of skins
  // dressed.
  int Dress(engine::GameObject& _character, int _head, int _body, int _legs) const;

  // Dresses one skin with the part of its `partIndex` of the character at `_position`. False when
  // nothing could be built (no looks, no bones).
  bool DressSkin(engine::CharacterSkin& _skin, int _position) const;

  // A menu model (the pose-only character) made under `_parent` and dressed; none (logged) when
  // the template is missing. For the screens that show the worn character.
  engine::GameObject* SpawnMenuCharacter(engine::Scene& _scene, engine::GameObject* _parent, int _head, int _body,
                                         int _legs) const;

  const CharacterLooks* looks() const { return looks_.get(); }

 private:
  // The look id of the character at a position; -1 when the position is outside the list.
  static int CharacterIdAt(int _position);
  const CharacterPartLook* PartOf(int _position, int _partIndex, int* _id) const;

  std::shared_ptr<const CharacterLooks> looks_;
};
