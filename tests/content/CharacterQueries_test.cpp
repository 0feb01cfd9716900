/*
 * Checks how characters are looked up, how their locked parts are counted and how a locked part is
 * drawn at random, against the character table the fixture creates. Counting and drawing for a
 * category share one rule of eligibility: the part is locked and the character is neither
 * star-road nor special. Drawing for one named character does not apply that rule. Ids, positions
 * in the table and part numbers are all plain ints, so it matters which of them a call takes or
 * returns. Tests change the unlock flags in place after SetUp has called Create.
 */
#include <gtest/gtest.h>

#include <set>

#include "DataFixture.h"

namespace {

using content_test::DataFixture;

class CharacterQueriesTest : public DataFixture {
 protected:
  void SetUp() override {
    DataFixture::SetUp();
    Create();
  }
  void UnlockAllOfCategory(int category, bool unlocked) {
    for (auto& c : data->characters)
      if (c->type == category) c->headUnlocked = c->bodyUnlocked = c->legsUnlocked = unlocked;
  }
};

TEST_F(CharacterQueriesTest, IndexLookupsFallBackToZero) {
  EXPECT_EQ(data->GetCharacterIndex(74), 2);
  EXPECT_EQ(data->GetCharacterIndex(73), 75);
  // A miss gives 0, which is also the position of the first character, so the index alone can't
  // tell a caller whether the id exists. GetCharacter can: it returns null.
  EXPECT_EQ(data->GetCharacterIndex(999), 0);
  EXPECT_EQ(data->GetCharacterIndex(std::string("astronaut")), 61);
  EXPECT_EQ(data->GetCharacterIndex(std::string("nobody")), 0);
  EXPECT_EQ(data->GetCharacter(999), nullptr);
  EXPECT_EQ(data->GetCharacter(std::string("dralmoveth.iap.character99")), nullptr);
  EXPECT_EQ(data->GetFirstCharacterIdForCategory(0), 0);
  EXPECT_EQ(data->GetFirstCharacterIdForCategory(1), 7);
  EXPECT_EQ(data->GetFirstCharacterIdForCategory(2), 0);
  EXPECT_EQ(data->GetCharacterCategoryCount(2), 0);
}

TEST_F(CharacterQueriesTest, LockedPartCountsLeaveOutStarRoadAndSpecialCharacters) {
  // 46 male: 1 owned, 2 special, 8 star-road -> 35 drawable; 30 female: 1 owned, 7 star-road -> 22.
  for (int part : {Data::kHead, Data::kBody, Data::kLegs}) {
    EXPECT_EQ(data->GetLockedCharacterPartCount(part, 0), 35);
    EXPECT_EQ(data->GetLockedCharacterPartCount(part, 1), 22);
  }
  EXPECT_EQ(data->GetLockedCharacterPartCount(3, 0), 0);
  EXPECT_EQ(data->GetLockedCharacterPartCount(-1, 1), 0);
  // The totals add up the three parts: 3 x 35 = 105 and 3 x 22 = 66, together 171.
  EXPECT_EQ(data->GetTotalLockedCharacterPartsCount(0), 105);
  EXPECT_EQ(data->GetTotalLockedCharacterPartsCount(1), 66);
  EXPECT_EQ(data->GetTotalLockedCharacterPartsCount(), 171);
  // Unlocking one part lowers the count of that part only: bodies go from 22 to 21 while heads
  // stay at 22.
  data->GetCharacter(2)->bodyUnlocked = true;
  EXPECT_EQ(data->GetLockedCharacterPartCount(Data::kBody, 1), 21);
  EXPECT_EQ(data->GetLockedCharacterPartCount(Data::kHead, 1), 22);
}

TEST_F(CharacterQueriesTest, RandomLockedPartIsAlwaysDrawable) {
  std::set<int> drawn;
  for (int i = 0; i < 300; ++i) {
    int pos = data->GetRandomLockedCharacterPart(Data::kHead, 1);
    ASSERT_GE(pos, 0);
    const auto& c = *data->characters[static_cast<size_t>(pos)];
    EXPECT_EQ(c.type, 1);
    EXPECT_FALSE(c.headUnlocked);
    EXPECT_FALSE(c.starRoad || c.special);
    drawn.insert(pos);
  }
  // The 22 matches the locked count for this category. With even draws, the chance that 300 of
  // them miss some character is about 22 x (21/22)^300, or 2 in 100,000.
  EXPECT_EQ(drawn.size(), 22u) << "every eligible character can be drawn";
}

TEST_F(CharacterQueriesTest, RandomLockedPartIsNoneWhenOnlyStarRoadOrSpecialAreLocked) {
  // Only star-road and special characters keep a locked head, so no head can be drawn. Bodies were
  // not touched and can still be.
  for (auto& c : data->characters)
    if (!c->starRoad && !c->special) c->headUnlocked = true;
  EXPECT_EQ(data->GetRandomLockedCharacterPart(Data::kHead, 0), -1);
  EXPECT_EQ(data->GetRandomLockedCharacterPart(Data::kHead, 1), -1);
  EXPECT_EQ(data->GetRandomLockedCharacterPart(Data::kBody, 1) >= 0, true);
  EXPECT_EQ(data->GetRandomLockedCharacterPart(5, 1), -1);
}

TEST_F(CharacterQueriesTest, RandomLockedPartOfOneCharacter) {
  struct Case {
    bool head, body, legs;  // unlocked
    std::set<int> allowed;
  };
  const Case cases[] = {
      {true, true, true, {-1}},  {true, true, false, {2}},     {true, false, true, {1}},
      {false, true, true, {0}},  {true, false, false, {1, 2}}, {false, true, false, {0, 2}},
      {false, false, true, {0, 1}}, {false, false, false, {0, 1, 2}},
  };
  auto* c = data->GetCharacter(74);  // special characters are not excluded here
  for (const auto& k : cases) {
    c->headUnlocked = k.head;
    c->bodyUnlocked = k.body;
    c->legsUnlocked = k.legs;
    std::set<int> seen;
    // Comparing the whole set of results checks both sides: no unlocked part is drawn, and each
    // locked one turns up within 100 draws. -1 stands for a character with nothing left to unlock,
    // and also for an unknown id.
    for (int i = 0; i < 100; ++i) seen.insert(data->GetRandomLockedBodyPartForCharacter(74));
    EXPECT_EQ(seen, k.allowed) << k.head << k.body << k.legs;
  }
  EXPECT_EQ(data->GetRandomLockedBodyPartForCharacter(999), -1);
}

}  // namespace
