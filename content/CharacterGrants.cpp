// Grants of character parts: the unlock, its just-unlocked flag and the new-parts listener, in
// one place for every screen that gives parts.
#include <cassert>

#include "content/Data.h"
#include "engine/core/Log.h"

bool Data::UnlockParts(int _characterId, bool _head, bool _body, bool _legs) {
  Character* c = GetCharacter(_characterId);
  if (!c) {
    engine::log::Error("Data: no character {} to unlock parts of", _characterId);
    return false;
  }
  assert(newParts_ && "Data was given no new-parts listener");
  if (_head) c->headUnlocked = c->headJustUnlocked = true;
  if (_body) c->bodyUnlocked = c->bodyJustUnlocked = true;
  if (_legs) c->legsUnlocked = c->legsJustUnlocked = true;
  newParts_->UpdateNewIcons(c->type);
  return true;
}

bool Data::UnlockPart(int _characterId, int _part) {
  if (_part != kHead && _part != kBody && _part != kLegs) {
    engine::log::Error("Data: no part {} to unlock of character {}", _part, _characterId);
    return false;
  }
  return UnlockParts(_characterId, _part == kHead, _part == kBody, _part == kLegs);
}

bool Data::UnlockCharacter(int _characterId) { return UnlockParts(_characterId, true, true, true); }
