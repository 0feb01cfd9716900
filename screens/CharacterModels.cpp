/*
 * Requests the character models from Data and toggles the skin pieces of a dressed menu model by
 * body part.
 */
#include "screens/CharacterModels.h"

#include "content/DataRecords.h"
#include "engine/scene/GameObject.h"
#include "gameplay/CharacterDresser.h"

void RequestCharacterModels(Data& _data, int _first, const Data::CharacterLoadedCallback& _loaded) {
  if (_data.charactersLoaded) return;
  const int n = static_cast<int>(_data.characters.size());
  // An index outside the list skips this early request, and the loop below then asks for every
  // model.
  if (_first >= 0 && _first < n) _data.LoadCharacterAsync(_first, _data.characters[static_cast<size_t>(_first)]->prefab_name, _loaded);
  for (int p = 0; p < n; ++p)
    if (p != _first) _data.LoadCharacterAsync(p, _data.characters[static_cast<size_t>(p)]->prefab_name, _loaded);
  // Set once the requests are made, without waiting for their callbacks, so a second call asks for
  // nothing.
  _data.charactersLoaded = true;
}

void ShowOnlyParts(engine::GameObject& _model, const std::array<int, 3>& _positions) {
  for (int k = 0; k < 3; ++k)
    if (auto* skin = _model.FindInDescendants(CharacterDresser::kSkinNames[k]))
      if (auto* pieces = skin->GetComponent<CharacterSkinPieces>())
        for (auto& piece : pieces->pieces)
          if (engine::GameObject* o = piece.get()) o->SetActive(_positions[static_cast<size_t>(k)] >= 0);
}
