#pragma once
// What the screens that show a character's parts in 3D share: asking Data for the character
// models once per run, and showing only some parts of a dressed menu model.
#include <array>

#include "content/Data.h"

namespace engine {
class GameObject;
}

// When Data has not loaded the character models yet: the model at list position `_first` first
// (its load calls `_loaded`), then every other one (each calls `_loaded` too); then
// Data::charactersLoaded is set. Nothing when they are loaded already.
void RequestCharacterModels(Data& _data, int _first, const Data::CharacterLoadedCallback& _loaded);

// On a dressed model, the pieces of head, body and legs are shown where `_positions` holds a
// position (>= 0) and hidden where it holds -1.
void ShowOnlyParts(engine::GameObject& _model, const std::array<int, 3>& _positions);
