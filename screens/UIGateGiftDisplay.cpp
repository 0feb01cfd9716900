/*
 * Fills the two sides of the gate gift dialog with a character or coins and sways the models.
 * ShowSide empties a side, switches its objects by name and spawns a model, noting the character's
 * list position. RequestModels starts the loads, and a finished load of a shown character comes
 * back through UpdateCharacter, which finds its side by that position. Ids serve the callers and
 * the name's term, positions index Data's list, and the two must not be mixed.
 */
#include "screens/UIGateGiftDisplay.h"

#include <cmath>
#include <string>

#include "content/Data.h"
#include "content/DataRecords.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "gameplay/CharacterDresser.h"
#include "screens/GameUI.h"

namespace {

// The side number is part of the object's name: "Coins" and 2 find "Coins2".
engine::GameObject* Named(engine::GameObject& _root, const char* _prefix, int _side) {
  return _root.FindInDescendants(_prefix + std::to_string(_side));
}

}  // namespace

UIGateGiftDisplay* UIGateGiftDisplay::Of(engine::GameObject* _dialog) {
  if (!_dialog) return nullptr;
  if (auto* d = _dialog->GetComponent<UIGateGiftDisplay>()) return d;
  return _dialog->AddComponent<UIGateGiftDisplay>();
}

// Sides count from 1 and the array from 0: side 2 is sides_[1], while 0 or 3 gives null.
UIGateGiftDisplay::Side* UIGateGiftDisplay::SideAt(int _side) {
  return _side >= 1 && _side <= kSides ? &sides_[_side - 1] : nullptr;
}

const UIGateGiftDisplay::Side* UIGateGiftDisplay::SideAt(int _side) const {
  return _side >= 1 && _side <= kSides ? &sides_[_side - 1] : nullptr;
}

void UIGateGiftDisplay::ClearSide(Side& _s) {
  if (engine::GameObject* m = _s.model.get()) scene().Destroy(m);
  _s.model.Reset(nullptr);
  _s.characterId = _s.position = -1;
}

void UIGateGiftDisplay::Clear() {
  for (Side& s : sides_) ClearSide(s);
}

void UIGateGiftDisplay::ShowSide(int _side, int _characterId, bool _coins) {
  Side* s = SideAt(_side);
  if (!s) {
    engine::log::Error("UIGateGiftDisplay: no side {}", _side);
    return;
  }
  // Emptied before coins or character is decided, so a side that turns to coins keeps no old
  // model.
  ClearSide(*s);
  Data& data = GameUI::Current().content();
  const int position = data.GetCharacterIndex(_characterId);
  // The position matters only for a character; a side already set to coins passes with an unknown
  // id and logs nothing.
  if (!_coins && position < 0) {
    engine::log::Error("UIGateGiftDisplay: character {} is not in the list; its side shows the coins", _characterId);
    _coins = true;
  }
  engine::GameObject& root = *gameObject();
  engine::GameObject* coins = Named(root, "Coins", _side);
  engine::GameObject* character = Named(root, "Character", _side);
  if (coins) coins->SetActive(_coins);
  if (character) character->SetActive(!_coins);
  if (_coins) return;
  if (engine::GameObject* name = Named(root, "CharacterName", _side))
    if (auto* t = name->GetComponent<engine::Text>()) t->SetTerm("ch" + std::to_string(_characterId));
  // Stored before the model view is looked for, so characterId() answers even when the layout has
  // no place for a model.
  s->characterId = _characterId;
  s->position = position;
  auto* modelView = character ? character->GetComponentInChildren<engine::ModelView>(true) : nullptr;
  if (!modelView) return;  // a layout without the model view: the name alone
  engine::GameObject* view = modelView->gameObject();
  // One position given three times makes head, body and legs come from the same character.
  engine::GameObject* model = CharacterDresser::Shared().SpawnMenuCharacter(scene(), view, position, position, position);
  if (!model) return;
  model->SetLocalPosition(engine::Vec3(0.0f));
  model->SetLocalRotation(engine::EulerDegrees(0.0f, kFacingDegrees, 0.0f));
  s->model.Reset(model);
}

void UIGateGiftDisplay::RequestModels(Data& _data, int _characterId1, int _characterId2) {
  if (_data.charactersLoaded) return;
  const int first = _data.GetCharacterIndex(_characterId1), second = _data.GetCharacterIndex(_characterId2);
  // A load may finish after the dialog is gone, so the callback holds a Ref and looks the
  // component up again instead of capturing this.
  engine::Ref<engine::GameObject> self(gameObject());
  auto redress = [self](int _position) {
    if (engine::GameObject* o = self.get())
      if (auto* d = o->GetComponent<UIGateGiftDisplay>()) d->UpdateCharacter(_position);
  };
  // The two characters on show are requested ahead of the rest; an id not in the list gives -1 and
  // is skipped.
  for (int p : {first, second})
    if (p >= 0) _data.LoadCharacterAsync(p, _data.characters[static_cast<size_t>(p)]->prefab_name, redress);
  for (int p = 0; p < static_cast<int>(_data.characters.size()); ++p)
    if (p != first && p != second) _data.LoadCharacterAsync(p, _data.characters[static_cast<size_t>(p)]->prefab_name);
  // Means that the loads have been asked for, not that they have arrived.
  _data.charactersLoaded = true;
}

void UIGateGiftDisplay::UpdateCharacter(int _position) {
  if (!gameObject()->activeSelf()) return;
  for (Side& s : sides_)
    if (engine::GameObject* m = s.model.get(); m && s.position == _position)
      CharacterDresser::Shared().Dress(*m, s.position, s.position, s.position);
}

engine::GameObject* UIGateGiftDisplay::model(int _side) const {
  const Side* s = SideAt(_side);
  return s ? s->model.get() : nullptr;
}

int UIGateGiftDisplay::characterId(int _side) const {
  const Side* s = SideAt(_side);
  return s ? s->characterId : -1;
}

void UIGateGiftDisplay::Update() {
  // A slow sway on real time, so the models turn in a paused game as well.
  swayTime_ += time().unscaledDeltaTime;
  // One full sine every kSwayPeriod: after 1 s the phase is a quarter turn, so side 1 stands at
  // 200 + 18 = 218 degrees and side 2, half a turn later, at 182.
  const double phase = 2.0 * 3.14159265358979 * swayTime_ / kSwayPeriod;
  for (int i = 0; i < kSides; ++i) {
    engine::GameObject* m = sides_[i].model.get();
    if (!m) continue;
    // The two sides sway against each other.
    const float yaw = kFacingDegrees + kSwayDegrees * static_cast<float>(std::sin(phase + i * 3.14159265358979));
    m->SetLocalRotation(engine::EulerDegrees(0.0f, yaw, 0.0f));
  }
}
