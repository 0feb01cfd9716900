/*
 * Pins down the built-in character table: its order, ids, categories, starting flags and store
 * ids. A character's position is not its id; for instance, id 74 stands at position 2. Some tests
 * therefore index the list by position while others look characters up by id. The expected values
 * are written out by hand, so adding, moving or recategorising a character means changing several
 * of these lists together.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "DataFixture.h"

namespace {

using content_test::DataFixture;

class CharacterTableTest : public DataFixture {
 protected:
  void SetUp() override {
    DataFixture::SetUp();
    Create();
  }
};

TEST_F(CharacterTableTest, HoldsEveryIdOnceInTableOrder) {
  const std::vector<int> expected = {0,  7,  74, 75, 1,  2,  3,  4,  5,  6,  8,  9,  10, 11, 12, 13, 14, 15, 16,
                                     17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35,
                                     36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 49, 51, 52, 53, 54, 55, 56,
                                     57, 58, 59, 61, 48, 60, 50, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72, 73};
  ASSERT_EQ(data->characters.size(), 76u);
  std::vector<int> ids;
  for (const auto& c : data->characters) ids.push_back(c->id);
  EXPECT_EQ(ids, expected);
  // 76 distinct ids with 0 as the lowest and 75 as the highest leave no gap, so each id from 0 to
  // 75 is used exactly once. This also guards the expected list itself against a slip.
  std::set<int> distinct(ids.begin(), ids.end());
  EXPECT_EQ(distinct.size(), 76u);
  EXPECT_EQ(*distinct.begin(), 0);
  EXPECT_EQ(*distinct.rbegin(), 75);
}

TEST_F(CharacterTableTest, SpotCheckedRows) {
  struct Row {
    int position;
    int id;
    const char* prefab;
    int type;
  };
  const Row rows[] = {{0, 0, "char_001", 0},        {1, 7, "cat_girl", 1},          {2, 74, "trex", 0},
                      {3, 75, "death", 0},          {4, 1, "burguer_guy", 0},       {5, 2, "granny", 1},
                      {20, 18, "yes_we_can_girl", 1}, {49, 47, "cheriff_woman", 1}, {50, 49, "tomblar", 0},
                      {60, 61, "psyco", 0},         {61, 48, "astronaut", 1},       {75, 73, "supersentai_girl", 1}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.position);
    const auto& c = *data->characters.at(static_cast<size_t>(r.position));
    EXPECT_EQ(c.id, r.id);
    EXPECT_EQ(c.prefab_name, r.prefab);
    EXPECT_EQ(c.type, r.type);
  }
}

TEST_F(CharacterTableTest, CategoriesSplitMaleAndFemale) {
  // Listed by id, not by position. Type 1 is female and 0 is male; the 30 ids here leave 46 of the
  // 76 characters for type 0.
  const std::set<int> female = {7,  2,  9,  12, 13, 14, 18, 24, 27, 28, 29, 30, 35, 36, 39, 41, 42,
                                43, 44, 45, 46, 47, 53, 48, 62, 65, 67, 71, 72, 73};
  for (const auto& c : data->characters) {
    SCOPED_TRACE(c->id);
    EXPECT_EQ(c->type, female.count(c->id) ? 1 : 0);
  }
  EXPECT_EQ(data->GetCharacterCategoryCount(1), 30);
  EXPECT_EQ(data->GetCharacterCategoryCount(0), 46);
}

TEST_F(CharacterTableTest, FlagsAndDefaults) {
  const std::vector<int> starRoad = {48, 60, 50, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72, 73};
  for (size_t i = 0; i < data->characters.size(); ++i) {
    const auto& c = *data->characters[i];
    SCOPED_TRACE(c.id);
    // The two characters owned from the start are the first of each category, so a new player has
    // a complete one of both types.
    bool owned = c.id == 0 || c.id == 7;
    EXPECT_EQ(c.headUnlocked, owned);
    EXPECT_EQ(c.bodyUnlocked, owned);
    EXPECT_EQ(c.legsUnlocked, owned);
    EXPECT_FALSE(c.headJustUnlocked || c.bodyJustUnlocked || c.legsJustUnlocked);
    EXPECT_EQ(c.special, c.id == 74 || c.id == 75);
    bool onRoad = std::find(starRoad.begin(), starRoad.end(), c.id) != starRoad.end();
    EXPECT_EQ(c.starRoad, onRoad);
    if (onRoad) {
      // The 15 star-road characters fill positions 61 to 75, so position 63 is compared with
      // starRoad[2], which is id 50. A character added to the table before them shifts this
      // offset.
      EXPECT_EQ(c.id, starRoad[i - 61]) << "star-road characters stand last, in road order";
    }
    EXPECT_FLOAT_EQ(c.rarity, c.id == 1 ? 0.1f : 0.0f);
    EXPECT_EQ(c.price, "N/A");
    EXPECT_TRUE(c.name.empty());
    EXPECT_EQ(c.packId, 0);
  }
}

TEST_F(CharacterTableTest, StoreIdsUseTwoDigits) {
  EXPECT_EQ(data->GetCharacter(0)->iap_id, "dralmoveth.iap.character00");
  EXPECT_EQ(data->GetCharacter(7)->iap_id, "dralmoveth.iap.character07");
  EXPECT_EQ(data->GetCharacter(74)->iap_id, "dralmoveth.iap.character74");
  // Given a string, GetCharacter matches the store id, whereas GetCharacterIndex matches the
  // prefab name. Both lookups here must return the same object.
  EXPECT_EQ(data->GetCharacter("dralmoveth.iap.character63"), data->GetCharacter(63));
}

TEST_F(CharacterTableTest, InitCharactersAppends) {
  // The fixture has already filled the table once, so a second call gives 76 + 76 = 152 entries
  // with each id twice. The list is not cleared first; a caller who wants a fresh table has to
  // empty it.
  data->InitCharacters();
  EXPECT_EQ(data->characters.size(), 152u);
}

}  // namespace
