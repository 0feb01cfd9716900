// The character screen's rules on a small list: the customise arrows' search and its skips,
// what equipping a card changes, the card a category opens on and the card's action.
#include <gtest/gtest.h>

#include "screens/CharacterRules.h"

namespace {

using charrules::CardAction;
using charrules::CharacterFacts;
using charrules::Triple;

// A male character, type 0, with every part unlocked unless told otherwise. The flags fill
// unlocked in the order head, body, legs, the same numbering the arrow tests use for a part.
CharacterFacts Male(int _id, bool _head = true, bool _body = true, bool _legs = true) {
  CharacterFacts c;
  c.id = _id;
  c.type = 0;
  c.unlocked[0] = _head;
  c.unlocked[1] = _body;
  c.unlocked[2] = _legs;
  return c;
}
CharacterFacts Female(int _id, bool _head = true, bool _body = true, bool _legs = true) {
  CharacterFacts c = Male(_id, _head, _body, _legs);
  c.type = 1;
  return c;
}
// Special and fully unlocked, which the rules read as a shop character already bought.
CharacterFacts Shop(int _id) {
  CharacterFacts c = Male(_id);
  c.special = true;
  return c;
}

// 0 male whole, 1 female whole, 2 male with the head locked, 3 female whole, 4 the shop's dino
// (male, unlocked), 5 male whole, 6 male all locked.
std::vector<CharacterFacts> List() {
  // Each ordinary character's id equals its place in the list, so the numbers in the cases can be
  // read as either. Adding an entry in the middle shifts the expected values of nearly every test
  // here.
  return {Male(0), Female(1), Male(2, false, true, true), Female(3), Shop(charrules::kDinoId), Male(5),
          Male(6, false, false, false)};
}

struct ArrowCase {
  const char* name;
  int current, part, direction, expected;
};

TEST(CharacterRules, ArrowsSkipLockedShopAndOtherCategoryPartsAndWrap) {
  // Traced for the first row: from 0 the search passes 1 (female), 2 (head locked), 3 (female) and
  // 4 (special), and stops at 5. Legs back from 5 pass 4 and 3 and stop at 2, whose legs are
  // unlocked. An invalid part must be turned away before it is used as an index into unlocked.
  const ArrowCase cases[] = {
      {"head forward skips the locked head, the other category and the dino", 0, 0, +1, 5},
      {"body forward takes a character whose head alone is locked", 0, 1, +1, 2},
      {"head forward from the last male wraps round to the first", 5, 0, +1, 0},
      {"head back from the first male wraps round to the last", 0, 0, -1, 5},
      {"legs back from 5 skip the dino", 5, 2, -1, 2},
      {"female head forward: the only other female", 1, 0, +1, 3},
      {"female head forward from 3 wraps to 1", 3, 0, +1, 1},
      {"direction 0 keeps a qualifying part", 2, 1, 0, 2},
      {"a part outside head, body and legs changes nothing", 0, 3, +1, 0},
      {"a negative part changes nothing", 0, -1, +1, 0},
  };
  const auto list = List();
  for (const auto& c : cases)
    EXPECT_EQ(charrules::NextPart(list, c.current, c.part, c.direction), c.expected) << c.name;
}

TEST(CharacterRules, AnArrowWithNoOtherQualifyingPartLeavesThePart) {
  // One female only, and a male list whose other heads are all locked.
  const std::vector<CharacterFacts> list = {Male(0), Female(1), Male(2, false, true, true), Shop(charrules::kBobId)};
  // The search has to end when it comes round to its start, even with nothing else to find.
  EXPECT_EQ(charrules::NextPart(list, 1, 0, +1), 1);
  EXPECT_EQ(charrules::NextPart(list, 0, 0, +1), 0);
  EXPECT_EQ(charrules::NextPart(list, 0, 0, -1), 0);
  EXPECT_EQ(charrules::NextPart({Male(0)}, 0, 2, +1), 0) << "a list of one";
}

struct EquipCase {
  const char* name;
  Triple worn;
  int category, first, card;
  Triple expected;
};

TEST(CharacterRules, EquipTakesTheCardsUnlockedPartsAndResetsTheOtherCategorys) {
  // Part by part: an unlocked part comes from the card; a locked one keeps what is worn if that
  // belongs to the card's category, and otherwise falls back to first. In the last row card 6
  // gives nothing, so the female head 1 and legs 3 become 0 while the male body 5 stays.
  const EquipCase cases[] = {
      {"a whole character is worn whole", {0, 0, 0}, 0, 0, 5, {5, 5, 5}},
      {"a locked head keeps the worn head", {5, 0, 5}, 0, 0, 2, {5, 2, 2}},
      {"a locked head worn from the other category becomes the category's first", {1, 0, 0}, 0, 0, 2, {0, 2, 2}},
      {"a mixed female look equips a female card", {1, 3, 1}, 1, 1, 3, {3, 3, 3}},
      {"all locked: the other category's parts reset, the rest stay", {1, 5, 3}, 0, 0, 6, {0, 5, 0}},
  };
  const auto list = List();
  for (const auto& c : cases) {
    const Triple t = charrules::Equip(list, c.worn, c.category, c.first, c.card);
    EXPECT_EQ(t, c.expected) << c.name << ": got " << t.head << " " << t.body << " " << t.legs;
  }
}

TEST(CharacterRules, ACategoryOpensOnItsFirstJustUnlockedCardElseTheWornOne) {
  auto list = List();
  const std::vector<int> males = {0, 2, 4, 5, 6};
  // The result is a position within the category's list, not a character number: character 5 is
  // fourth among the males, hence 3. With no card to open on it is -1.
  EXPECT_EQ(charrules::TravelCard(list, males, {5, 5, 5}), 3) << "worn whole";
  EXPECT_EQ(charrules::TravelCard(list, males, {5, 0, 5}), -1) << "a mixed look: no card, the start";
  list[6].justUnlocked[2] = true;
  list[2].justUnlocked[0] = true;
  // Character 2 at position 1 wins over character 6 at position 4, and both go before the worn
  // character 5.
  EXPECT_EQ(charrules::TravelCard(list, males, {5, 5, 5}), 1) << "the first just-unlocked, in category order";
  EXPECT_EQ(charrules::TravelCard(list, {1, 3}, {5, 5, 5}), -1) << "another category's flags do not count";
}

TEST(CharacterRules, CardActionsAndTheCustomiseButton) {
  auto list = List();
  // Locked parts on a special character mean it can be bought, where the same locks on ordinary
  // card 2 give Locked.
  list.push_back(Male(charrules::kBobId, true, false, false));  // 7: bob, not bought
  list.back().special = true;
  struct Case {
    const char* name;
    Triple worn;
    int card;
    CardAction expected;
  } cases[] = {
      {"whole, not worn", {0, 0, 0}, 5, CardAction::Equip},
      {"whole and worn whole", {5, 5, 5}, 5, CardAction::Worn},
      {"whole, worn in part", {5, 0, 5}, 5, CardAction::Equip},
      {"a part locked", {0, 0, 0}, 2, CardAction::Locked},
      {"a shop character not bought", {0, 0, 0}, 7, CardAction::Buy},
      {"a shop character bought", {0, 0, 0}, 4, CardAction::Equip},
  };
  for (const auto& c : cases) EXPECT_EQ(charrules::ActionFor(list, c.worn, c.card), c.expected) << c.name;
  // This look wears the dino's head and legs over an ordinary body and customising stays open; a
  // special character's body is what closes it.
  EXPECT_TRUE(charrules::CustomiseOpen(list, {4, 0, 4})) << "the dino's head alone";
  EXPECT_FALSE(charrules::CustomiseOpen(list, {0, 4, 0})) << "the dino's body";
  EXPECT_FALSE(charrules::CustomiseOpen(list, {0, 7, 0})) << "bob's body";
}

}  // namespace
