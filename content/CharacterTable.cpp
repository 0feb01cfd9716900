// The fixed character table. List positions are what the worn-part indexes and the part queries
// use; ids are what the store and the rewards use.
#include <fmt/format.h>

#include <array>

#include "content/Data.h"

namespace {

// Rows fill these fields by position, so their order here must match the table. The defaults let a
// row stop early: {2, "granny", 1} is locked, has rarity 0 and is neither star-road nor special.
// To set a late flag, the values before it must be written out, as in the "trex" row.
struct CharacterRow {
  // Not the list position: id 7 stands at position 1 and id 1 at position 4. Look-ups by id return
  // the first match, so a repeated id would hide the later row.
  int id;
  const char* prefabName;
  // The same values as Data::kMale and Data::kFemale, which the category queries compare against.
  int type;  // 0 male, 1 female
  bool unlocked = false;
  // Only "burguer_guy" has a value other than 0.
  float rarity = 0.0f;
  // Takes the character out of the random reward draws, as special does.
  bool starRoad = false;
  bool special = false;
};

constexpr bool U = true;  // owned from the start

// clang-format off
const std::array<CharacterRow, 76> kCharacters = {{
    {0, "char_001", 0, U},
    {7, "cat_girl", 1, U},
    {74, "trex", 0, false, 0.0f, false, true},
    {75, "death", 0, false, 0.0f, false, true},
    {1, "burguer_guy", 0, false, 0.1f},
    {2, "granny", 1},
    {3, "knight", 0},
    {4, "pirate_male", 0},
    {5, "diver", 0},
    {6, "robot", 0},
    {8, "special_ops", 0},
    {9, "ashvira", 1},
    {10, "cowboy", 0},
    {11, "el_luchador", 0},
    {12, "fairy", 1},
    {13, "indian_girl", 1},
    {14, "ninjeta", 1},
    {15, "pinata_guy", 0},
    {16, "skeleton", 0},
    {17, "gorvek", 0},
    {18, "yes_we_can_girl", 1},
    {19, "zombie", 0},
    {20, "action_toy", 0},
    {21, "aerobics_guy", 0},
    {22, "blocky_dude", 0},
    {23, "bunny_suit_guy", 0},
    {24, "zimbarra", 1},
    {25, "clown", 0},
    {26, "fireman", 0},
    {27, "gardener_girl", 1},
    {28, "ghost_girl", 1},
    {29, "ice_explorer_girl", 1},
    {30, "japanese_girl", 1},
    {31, "jester", 0},
    {32, "meth_expert", 0},
    {33, "mime", 0},
    {34, "mummy", 0},
    {35, "pop_singer", 1},
    {36, "primitive_girl", 1},
    {37, "primitive_guy", 0},
    {38, "velvaro", 0},
    {39, "unicorn_suit", 1},
    {40, "ostrelio", 0},
    {41, "witch", 1},
    {42, "queen", 1},
    {43, "peasant_girl", 1},
    {44, "cheerleader", 1},
    {45, "dravessa", 1},
    {46, "graduate_girl", 1},
    {47, "cheriff_woman", 1},
    {49, "tomblar", 0},
    {51, "gopnik", 0},
    {52, "wizbrook", 0},
    {53, "hunter_girl", 1},
    {54, "policeman", 0},
    {55, "kungfu_master", 0},
    {56, "orvandel", 0},
    {57, "grolt", 0},
    {58, "peasant", 0},
    {59, "hypercasual_dude", 0},
    {61, "psyco", 0},
    // Star-road characters, in the order the star road hands them out.
    {48, "astronaut", 1, false, 0.0f, true},
    {60, "prince_charming", 0, false, 0.0f, true},
    {50, "gangster_male", 0, false, 0.0f, true},
    {62, "robot_girl", 1, false, 0.0f, true},
    {63, "quibner", 0, false, 0.0f, true},
    {64, "surgeon", 0, false, 0.0f, true},
    {65, "terminator_girl", 1, false, 0.0f, true},
    {66, "vampire", 0, false, 0.0f, true},
    {67, "victorian_girl", 1, false, 0.0f, true},
    {68, "motorguy", 0, false, 0.0f, true},
    {69, "football_player", 0, false, 0.0f, true},
    {70, "supersentai_guy", 0, false, 0.0f, true},
    {71, "jestrel", 1, false, 0.0f, true},
    {72, "ambrelle", 1, false, 0.0f, true},
    {73, "supersentai_girl", 1, false, 0.0f, true},
}};
// clang-format on

}  // namespace

// Rows are appended in table order, so on an empty list a row's index becomes the character's
// position. Reordering rows therefore changes what the worn-part indexes point at.
void Data::InitCharacters() {
  for (const auto& row : kCharacters) {
    // The store id ends in the character id padded to two digits, so 7 gives "07". The arguments
    // do not follow the row's order: type comes after unlocked and rarity. Since bool, int and
    // float convert into each other, a swap here could compile unnoticed.
    characters.push_back(std::make_shared<Character>(row.id, row.prefabName,
                                                     fmt::format("dralmoveth.iap.character{:02d}", row.id),
                                                     row.unlocked, row.rarity, row.type, row.starRoad, row.special));
  }
}
