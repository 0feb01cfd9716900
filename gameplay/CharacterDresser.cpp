/*
 * Builds a character's appearance out of primitive meshes hung on its bones. Dress finds the skins
 * by name and gives each the position chosen for its part; DressSkin turns that position into a
 * character id and a part look, then creates one piece per primitive. A CharacterSkinPieces
 * component on the skin's object remembers the pieces and their character, so the next dressing
 * can keep or replace them. Looks are loaded once per path and shared. Missing looks, skins and
 * bones are logged and skipped over, so a character can end up partly dressed.
 */
#include "gameplay/CharacterDresser.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>

#include <fmt/format.h>

#include "content/Data.h"
#include "content/DataRecords.h"
#include "engine/core/Config.h"
#include "engine/core/Log.h"
#include "engine/puppet/CharacterRig.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Templates.h"
#include "gameplay/PlaySceneLook.h"

namespace {

// The radius also sets the number of sides, with strict limits: 0.019 gives 10, 0.02 gives 16 and
// 0.05 gives 24.
engine::PrimitiveDesc DescOf(const LookPrimitive& p) {
  engine::PrimitiveDesc d;
  switch (p.shape) {
    case LookShape::Sphere: d.shape = engine::PrimitiveShape::Sphere; break;
    case LookShape::Box: d.shape = engine::PrimitiveShape::Box; break;
    case LookShape::Capsule: d.shape = engine::PrimitiveShape::Capsule; break;
    case LookShape::Cylinder: d.shape = engine::PrimitiveShape::Cylinder; break;
    case LookShape::Cone: d.shape = engine::PrimitiveShape::Cone; break;
  }
  d.size = p.size;
  d.radius = p.radius;
  d.height = p.height;
  d.direction = p.axis;
  // Small round parts (eyes, buttons) need fewer sides than a head; the meshes are shared per
  // set of dimensions either way.
  d.segments = p.radius < 0.02f ? 10 : p.radius < 0.05f ? 16 : 24;
  return d;
}

// The skin's bone of that name, or none. Without a bones root the skin's own model (its parent)
// holds the bones.
engine::GameObject* BoneOf(const engine::CharacterSkin& skin, const std::string& name) {
  if (skin.bones) return skin.FindBone(name);
  engine::GameObject* model = skin.gameObject()->parent();
  if (!model) return nullptr;
  // The model may itself be the bone asked for, so its own name is compared before its descendants
  // are searched.
  return model->name() == name ? model : model->FindInDescendants(name);
}

}  // namespace

void CharacterSkinPieces::Clear() {
  // A piece may already be gone, hence the test. Dropping the id as well keeps DressSkin from
  // taking the bare skin for a dressed one.
  for (auto& piece : pieces)
    if (engine::GameObject* o = piece.get()) o->scene().Destroy(o);
  pieces.clear();
  characterId = -1;
}

std::shared_ptr<const CharacterLooks> CharacterDresser::SharedLooks(const std::string& _path) {
  static std::mutex mutex;
  static std::map<std::string, std::shared_ptr<const CharacterLooks>> cache;
  // Held during the load too, so two threads asking for the same path cannot both read the file.
  // The result is null when loading failed, and PartOf checks for that.
  std::lock_guard<std::mutex> lock(mutex);
  auto it = cache.find(_path);
  if (it != cache.end()) return it->second;
  std::string error;
  std::shared_ptr<const CharacterLooks> looks;
  if (std::optional<CharacterLooks> loaded = CharacterLooks::LoadFile(_path, &error)) {
    looks = std::make_shared<const CharacterLooks>(std::move(*loaded));
  } else {
    engine::log::Error("CharacterDresser: no character looks: {}", error);
  }
  cache.emplace(_path, looks);  // a failure is remembered too: it is logged once
  return looks;
}

std::string CharacterDresser::DefaultLooksPath() {
  const std::string assets = engine::Config::Global().GetString("paths.assets", "assets");
  return (std::filesystem::path(assets) / "characters" / "looks.json").string();
}

const CharacterDresser& CharacterDresser::Shared() {
  // Built on the first call, so the assets path must be configured by then; changing it later has
  // no effect here.
  static const CharacterDresser dresser(SharedLooks(DefaultLooksPath()));
  return dresser;
}

// A position is an index into the data's character list, not an id: if the entry at 2 has id 7,
// position 2 gives 7. Without data the position itself serves as the id, and a position outside
// the list or an empty entry gives -1.
int CharacterDresser::CharacterIdAt(int _position) {
  Data* d = Data::Instance();
  if (!d) return _position;
  if (_position < 0 || _position >= static_cast<int>(d->characters.size())) return -1;
  const auto& c = d->characters[static_cast<size_t>(_position)];
  return c ? c->id : -1;
}

// Tries the character at the position, then the one at position 0, then id 0. With five
// characters, position 9 becomes id -1; if no look has that id, the error is logged and position 0
// is tried. `_id` receives the id of the look finally used, so the caller records what is worn
// rather than what was asked for; it stays unwritten when there are no looks.
const CharacterPartLook* CharacterDresser::PartOf(int _position, int _partIndex, int* _id) const {
  if (!looks_) return nullptr;
  int id = CharacterIdAt(_position);
  const CharacterPartLook* part = looks_->Find(id, _partIndex);
  if (!part) {
    engine::log::Error("CharacterDresser: no character at position {} for the {}; the character at position 0 is "
                       "worn instead",
                       _position, CharacterLooks::PartName(_partIndex));
    id = CharacterIdAt(0);
    part = looks_->Find(id, _partIndex);
    if (!part) {
      id = 0;
      part = looks_->Find(0, _partIndex);
    }
  }
  *_id = id;
  return part;
}

bool CharacterDresser::DressSkin(engine::CharacterSkin& _skin, int _position) const {
  int id = -1;
  const CharacterPartLook* part = PartOf(_position, _skin.partIndex, &id);
  if (!part) return false;
  engine::GameObject* skinObject = _skin.gameObject();
  auto* built = skinObject->GetComponent<CharacterSkinPieces>();
  if (!built) built = skinObject->AddComponent<CharacterSkinPieces>();
  // The same character again keeps what is there (a reset re-dresses the same choice).
  const bool intact = std::all_of(built->pieces.begin(), built->pieces.end(), [](const auto& r) { return bool(r); });
  // The ids compared are those after any fallback, so a repeated bad position also keeps its
  // pieces. A destroyed piece or an empty list forces a rebuild.
  if (built->characterId == id && intact && !built->pieces.empty()) {
    _skin.characterId = id;
    return true;
  }
  built->Clear();

  engine::Scene& scene = skinObject->scene();
  // Several primitives can name the same absent bone; the set limits the log to one line per bone
  // in each call.
  std::set<std::string> missing;
  size_t index = 0;
  for (const LookPrimitive& p : part->primitives) {
    // Counted before the bone is looked up, so a skipped primitive leaves a gap in the names: if
    // the second of three lacks its bone, the pieces end in 1 and 3.
    ++index;
    engine::GameObject* bone = BoneOf(_skin, p.bone);
    if (!bone) {
      if (missing.insert(p.bone).second)
        engine::log::Error("CharacterDresser: {} of character {} needs bone '{}', which '{}' lacks",
                           CharacterLooks::PartName(_skin.partIndex), id, p.bone, skinObject->Path());
      continue;
    }
    engine::GameObject* piece =
        scene.CreateObject(fmt::format("{}.{}", skinObject->name(), p.accessory.empty() ? std::to_string(index)
                                                                                       : p.accessory + std::to_string(index)),
                           bone);
    piece->layer = bone->layer;
    // The piece is already a child of the bone, so offset and rotation are in the bone's axes and
    // the piece moves with it.
    piece->SetLocalPosition(p.offset);
    piece->SetLocalRotation(p.rotation);
    auto* mesh = piece->AddComponent<engine::MeshRenderer>();
    mesh->SetPrimitive(DescOf(p));
    mesh->color = engine::Vec4(p.color, 1.0f);
    mesh->specular = 0.3f;
    built->pieces.emplace_back(piece);
  }
  // Recorded even if some bones were missing, so dressing the same character again keeps the
  // partial set. With no piece at all the result is false and the next call tries again.
  built->characterId = id;
  _skin.characterId = id;
  return !built->pieces.empty();
}

int CharacterDresser::Dress(engine::GameObject& _character, int _head, int _body, int _legs) const {
  const int positions[3] = {_head, _body, _legs};
  int dressed = 0;
  for (const char* name : kSkinNames) {
    // The character object can be the skin itself, so its own name is checked before the search
    // below it.
    engine::GameObject* skinObject = _character.name() == name ? &_character : _character.FindInDescendants(name);
    engine::CharacterSkin* skin = skinObject ? skinObject->GetComponent<engine::CharacterSkin>() : nullptr;
    if (!skin) {
      engine::log::Error("CharacterDresser: '{}' has no skin '{}'", _character.Path(), name);
      continue;
    }
    if (skin->partIndex < 0 || skin->partIndex > 2) {
      engine::log::Error("CharacterDresser: skin '{}' has part {}, not 0..2", skinObject->Path(), skin->partIndex);
      continue;
    }
    // The skin's partIndex picks the choice (0 head, 1 body, 2 legs), not its place in kSkinNames,
    // which is why the range is checked first. Skins that kept their pieces count as dressed too.
    if (DressSkin(*skin, positions[skin->partIndex])) ++dressed;
  }
  // The rail is optional: without one nothing is logged, and the returned count covers skins only.
  if (engine::GameObject* rail = _character.FindInDescendants("arrowRail")) BuildRailArrow(*rail);
  return dressed;
}

// Null only when the template cannot be instantiated. The count from Dress is not looked at, so
// the object is returned even if some skins stayed bare.
engine::GameObject* CharacterDresser::SpawnMenuCharacter(engine::Scene& _scene, engine::GameObject* _parent,
                                                         int _head, int _body, int _legs) const {
  engine::GameObject* root = nullptr;
  try {
    root = engine::Templates::Global().Instantiate(_scene, kMenuTemplate, _parent);
  } catch (const std::exception& e) {
    engine::log::Error("CharacterDresser: no menu character: {}", e.what());
    return nullptr;
  }
  root->SetActive(true);
  Dress(*root, _head, _body, _legs);
  return root;
}
