// Grants of character parts: the part unlocked with its just-unlocked flag, the new-parts listener
// told the character's category once per grant; an unknown character or part changes nothing.
#include <gtest/gtest.h>

#include <vector>

#include "DataFixture.h"
#include "content/DataRecords.h"
#include "engine/core/Log.h"

namespace {

using content_test::DataFixture;

// Keeps the categories in call order, so a test can check both how often the listener was told and
// what it was told last.
struct RecordingNewParts : NewPartsListener {
  std::vector<int> categories;
  void UpdateNewIcons(int _category) override { categories.push_back(_category); }
};

class CharacterGrantsTest : public DataFixture {
 protected:
  // Create comes last because the base set-up leaves the Data object inactive; the listener is
  // then in place before Data wakes.
  void SetUp() override {
    DataFixture::SetUp();
    data->UseNewPartsListener(newParts);
    Create();
  }
  // Comparing all three flags at once makes a grant that also touches a neighbouring part fail.
  struct Parts {
    bool head, body, legs;
    bool operator==(const Parts&) const = default;
  };
  // Needs an id that Data knows, since the record is dereferenced at once.
  Parts Unlocked(int id) const {
    const Data::Character* c = data->GetCharacter(id);
    return {c->headUnlocked, c->bodyUnlocked, c->legsUnlocked};
  }
  Parts JustUnlocked(int id) const {
    const Data::Character* c = data->GetCharacter(id);
    return {c->headJustUnlocked, c->bodyJustUnlocked, c->legsJustUnlocked};
  }
  RecordingNewParts newParts;
};

TEST_F(CharacterGrantsTest, EachGrantUnlocksItsPartsMarksThemNewAndTellsTheListener) {
  struct Case {
    int id;
    int part;  ///< Data::kNoPart: the whole character
    Parts expected;
  };
  // 48 is female, 60 and 50 male (star-road characters).
  const Case cases[] = {{48, Data::kHead, {true, false, false}},
                        {50, Data::kBody, {false, true, false}},
                        {50, Data::kLegs, {false, true, true}},
                        {60, Data::kNoPart, {true, true, true}}};
  for (const auto& c : cases) {
    const size_t calls = newParts.categories.size();
    const bool ok = c.part == Data::kNoPart ? data->UnlockCharacter(c.id) : data->UnlockPart(c.id, c.part);
    EXPECT_TRUE(ok) << c.id;
    EXPECT_EQ(Unlocked(c.id), c.expected) << c.id;
    EXPECT_EQ(JustUnlocked(c.id), c.expected) << c.id;
    ASSERT_EQ(newParts.categories.size(), calls + 1) << "one listener call per grant";
    EXPECT_EQ(newParts.categories.back(), data->GetCharacter(c.id)->type) << c.id;
  }
}

TEST_F(CharacterGrantsTest, AnUnknownCharacterOrPartChangesNothing) {
  engine::LogCapture log;
  EXPECT_FALSE(data->UnlockPart(999, Data::kHead));
  EXPECT_FALSE(data->UnlockCharacter(999));
  EXPECT_FALSE(data->UnlockPart(48, 3));
  EXPECT_FALSE(data->UnlockPart(48, Data::kNoPart));
  EXPECT_EQ(Unlocked(48), (Parts{false, false, false}));
  EXPECT_TRUE(newParts.categories.empty());
  // Each message is counted twice: 999 fails through UnlockPart and through UnlockCharacter, and
  // for 48 both 3 and kNoPart are refused as parts.
  EXPECT_EQ(log.Count("no character 999"), 2u);
  EXPECT_EQ(log.Count("no part"), 2u);
}

}  // namespace
