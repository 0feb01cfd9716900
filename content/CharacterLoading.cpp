// Character models: loading by address and filling the character's meshes and texture pack.
#include <cctype>

#include "content/CharacterModel.h"
#include "content/Data.h"
#include "engine/core/Log.h"

// The callback, if one is due, has already run when this returns. The library is made on the first
// request and keeps the path it was given, so changing looksFile afterwards has no effect on it.
void Data::LoadCharacterAsync(int _index, const std::string& _address, CharacterLoadedCallback _callback) {
  if (!models_) models_ = std::make_shared<CharacterModelLibrary>(ResolveContentPath(looksFile));
  std::shared_ptr<const CharacterModel> model = models_->Load(_address);
  // The raw pointer stays valid for the whole call because the local shared pointer holds the
  // model.
  OnCharacterLoadDone(_index, _address, _callback, model.get());
}

void Data::OnCharacterLoadDone(int _index, const std::string& _address, const CharacterLoadedCallback& _callback,
                               const CharacterModel* _model) {
  if (!_model) return;  // the library logged the failure
  if (_index < 0 || _index >= static_cast<int>(characters.size())) {
    engine::log::Error("Data: model '{}' loaded for character position {}, which does not exist", _address, _index);
    return;
  }
  Character& c = *characters[static_cast<size_t>(_index)];
  // Parts the model lacks keep the mesh they had. The character has a single packId, so the last
  // child with a two-digit ending decides it.
  for (const CharacterModel::Child& child : _model->children) {
    if (!child.skinned) continue;
    const std::string& name = child.name;
    if (name.find(".head") != std::string::npos) c.headMesh = child.mesh;
    else if (name.find(".body") != std::string::npos) c.bodyMesh = child.mesh;
    else if (name.find(".legs") != std::string::npos) c.legsMesh = child.mesh;
    // The last two characters name the texture pack; a name that does not end in two digits
    // keeps the pack it had.
    const size_t n = name.size();
    // The length is tested first because n - 2 would wrap round for a shorter name. The casts are
    // needed since isdigit is undefined for negative char values.
    if (n >= 2 && std::isdigit(static_cast<unsigned char>(name[n - 2])) &&
        std::isdigit(static_cast<unsigned char>(name[n - 1]))) {
      c.packId = (name[n - 2] - '0') * 10 + (name[n - 1] - '0');
    } else {
      engine::log::Warn("Data: model '{}' child '{}' does not end in a two-digit pack; pack {} kept", _address, name,
                        c.packId);
    }
  }
  if (_callback) _callback(_index);
}

void Data::RequestWornModels() {
  // The three positions may be equal; the same model is then applied again from the library. A bad
  // position skips only its own entry.
  for (int index : {selectedHeadIndex, selectedBodyIndex, selectedLegsIndex}) {
    if (index < 0 || index >= static_cast<int>(characters.size())) {
      engine::log::Error("Data: worn character position {} does not exist; its model is not loaded", index);
      continue;
    }
    LoadCharacterAsync(index, characters[static_cast<size_t>(index)]->prefab_name);
  }
}
