/*
 * Answers the character screen's questions from a list of facts and the worn triple, keeping no
 * state of its own. List positions are checked before they index the list, so an empty list or a
 * stale position falls back to a plain answer.
 */
#include "screens/CharacterRules.h"

namespace charrules {

namespace {

// Keeps the result in 0.._m-1 for a negative _x too: Mod(-1, 5) is (-1 + 5) % 5 = 4. _m must not
// be 0.
int Mod(int _x, int _m) { return ((_x % _m) + _m) % _m; }

bool Valid(const std::vector<CharacterFacts>& _list, int _position) {
  return _position >= 0 && _position < static_cast<int>(_list.size());
}

bool Whole(const CharacterFacts& _c) { return _c.unlocked[0] && _c.unlocked[1] && _c.unlocked[2]; }

}  // namespace

int NextPart(const std::vector<CharacterFacts>& _list, int _current, int _part, int _direction) {
  const int n = static_cast<int>(_list.size());
  if (_part < 0 || _part > 2 || !Valid(_list, _current)) return _current;
  const int type = _list[static_cast<size_t>(_current)].type;
  // Visits each other position once. With 5 entries, from position 1 going -1, it tries 0, 4, 3,
  // 2.
  for (int k = 1; k < n; ++k) {
    const int candidate = Mod(_current + k * _direction, n);
    const CharacterFacts& c = _list[static_cast<size_t>(candidate)];
    if (c.type == type && c.unlocked[_part] && !c.special) return candidate;
  }
  return _current;
}

Triple Equip(const std::vector<CharacterFacts>& _list, Triple _worn, int _category, int _firstOfCategory, int _card) {
  for (int part = 0; part < 3; ++part)
    if (!Valid(_list, _worn[part]) || _list[static_cast<size_t>(_worn[part])].type != _category)
      _worn[part] = _firstOfCategory;
  // An invalid card still returns the triple with its parts already moved to the category.
  if (!Valid(_list, _card)) return _worn;
  const CharacterFacts& c = _list[static_cast<size_t>(_card)];
  for (int part = 0; part < 3; ++part)
    if (c.unlocked[part]) _worn[part] = _card;
  return _worn;
}

int TravelCard(const std::vector<CharacterFacts>& _list, const std::vector<int>& _cards, const Triple& _worn) {
  // This pass must finish first, so that a new unlock on a later card wins over an earlier card
  // worn whole.
  for (size_t i = 0; i < _cards.size(); ++i)
    if (Valid(_list, _cards[i])) {
      const CharacterFacts& c = _list[static_cast<size_t>(_cards[i])];
      if (c.justUnlocked[0] || c.justUnlocked[1] || c.justUnlocked[2]) return static_cast<int>(i);
    }
  for (size_t i = 0; i < _cards.size(); ++i)
    if (_worn.All(_cards[i])) return static_cast<int>(i);
  return -1;
}

bool CustomiseOpen(const std::vector<CharacterFacts>& _list, const Triple& _worn) {
  return !Valid(_list, _worn.body) || !IsShopCharacter(_list[static_cast<size_t>(_worn.body)].id);
}

CardAction ActionFor(const std::vector<CharacterFacts>& _list, const Triple& _worn, int _card) {
  if (!Valid(_list, _card)) return CardAction::Locked;
  const CharacterFacts& c = _list[static_cast<size_t>(_card)];
  // Ownership is tested before the shop id, so a fully unlocked shop character is equipped, not
  // sold again.
  if (Whole(c)) return _worn.All(_card) ? CardAction::Worn : CardAction::Equip;
  return IsShopCharacter(c.id) ? CardAction::Buy : CardAction::Locked;
}

}  // namespace charrules
