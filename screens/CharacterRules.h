#pragma once
// The rules of the character screen on plain facts of the character list, without the screen:
// the customise arrows' search, what equipping a card changes, which card the list travels to
// when a category opens, and what the card's action button offers.
//
// Indexes are positions in Data's character list; the worn look is a triple of them.
#include <vector>

namespace charrules {

// What the rules read of one character of the list.
struct CharacterFacts {
  int id = 0;
  int type = 0;  ///< category: 0 male, 1 female, 2 special
  bool special = false;  ///< sold in the shop; never offered by the arrows
  bool unlocked[3] = {false, false, false};  ///< head, body, legs
  bool justUnlocked[3] = {false, false, false};
};

// Head, body and legs, each a position in the list.
struct Triple {
  int head = 0, body = 0, legs = 0;
  int& operator[](int _part) { return _part == 0 ? head : _part == 1 ? body : legs; }
  int operator[](int _part) const { return _part == 0 ? head : _part == 1 ? body : legs; }
  bool operator==(const Triple&) const = default;
  bool All(int _position) const { return head == _position && body == _position && legs == _position; }
};

// The two characters whose card offers a purchase and whose body keeps customise mode shut.
constexpr int kDinoId = 74;
constexpr int kBobId = 75;
inline bool IsShopCharacter(int _id) { return _id == kDinoId || _id == kBobId; }

// One arrow step of part `_part` (0 head, 1 body, 2 legs) from position `_current`, `_direction`
// +1 or -1 (0 keeps the current one when it qualifies): the first position round the whole list
// (wrapping) whose character has the type of the current one, that part unlocked and is not
// special. The current position when none qualifies, or for a part outside 0..2.
int NextPart(const std::vector<CharacterFacts>& _list, int _current, int _part, int _direction);

// The worn triple after equipping the card at list position `_card` in category `_category`:
// a part of the other category first goes to `_firstOfCategory`, then each part unlocked on the
// card is taken from it; a locked part stays as it was.
Triple Equip(const std::vector<CharacterFacts>& _list, Triple _worn, int _category, int _firstOfCategory, int _card);

// The card (its position in `_cards`, the category's list positions in order) that the list
// travels to when the category opens: the first with a just-unlocked part, else the one worn
// whole, else -1 (the list stays at its start).
int TravelCard(const std::vector<CharacterFacts>& _list, const std::vector<int>& _cards, const Triple& _worn);

// Customise mode may open unless the worn body is a shop character's.
bool CustomiseOpen(const std::vector<CharacterFacts>& _list, const Triple& _worn);

// The action under the centred card.
enum class CardAction {
  Equip,     ///< whole and not worn whole: the equip button
  Worn,      ///< whole and worn whole: no button
  Buy,       ///< a shop character with a part locked: the buy button
  Locked,    ///< any other with a part locked: the lock
};
CardAction ActionFor(const std::vector<CharacterFacts>& _list, const Triple& _worn, int _card);

}  // namespace charrules
