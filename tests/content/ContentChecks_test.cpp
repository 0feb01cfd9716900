/*
 * Checks the two content checks that report problems as text: one for the levels the pirate
 * stories name, one for level uids in general. Each test builds locations and levels first and
 * calls Create afterwards, then compares the number, order and wording of the problems. An empty
 * list means the content passed.
 */
#include <gtest/gtest.h>

#include <set>

#include "DataFixture.h"

namespace {

using content_test::DataFixture;

class ContentChecksTest : public DataFixture {
 protected:
  // The pirate world with every story level, two sublocations ("100a-1-..." and "100a-2-...").
  Data::Location& AddPirateWorld(const std::string& skip = "") {
    auto& pirate = AddLocation(100, true, 2);
    pirate.isPirateWorld = true;
    Data probe;
    probe.InitPirateLevelIds();
    // Stories share levels, for instance '100a-1-015' is in both story 3 and story 4. The set
    // keeps each uid once, so the helper doesn't add duplicates that the checks would report.
    std::set<std::string> uids;
    for (const auto& story : probe.pirateLevelIds) uids.insert(story.begin(), story.end());
    // Character 5 of a uid is the sublocation digit: in "100a-2-020" it is '2', which selects
    // sublocation 1.
    for (const auto& uid : uids)
      if (uid != skip) AddLevelObject(Sub(pirate, uid[5] == '1' ? 0 : 1), uid, levelType::PirateWorld, true);
    return pirate;
  }
};

TEST_F(ContentChecksTest, CompletePirateWorldPassesTheStoryCheck) {
  AddLevelObject(Sub(AddLocation(1, true)), "1-001");
  AddPirateWorld();
  Create();
  EXPECT_EQ(data->pirateLevels.size(), 28u);
  EXPECT_TRUE(data->CheckStoryLevels().empty());
  EXPECT_TRUE(data->CheckLevelUids().empty());
  EXPECT_EQ(data->GetLevelIndex("100a-2-020") >= 0, true);
}

TEST_F(ContentChecksTest, MissingStoryLevelIsNamedOnceWithItsPlaces) {
  AddPirateWorld("100a-1-015");
  Create();
  auto problems = data->CheckStoryLevels();
  // Two stories lack this level, yet it makes one problem that lists both places.
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("story 3 level 1, story 4 level 3"), std::string::npos) << problems[0];
  EXPECT_NE(problems[0].find("'100a-1-015'"), std::string::npos);
}

TEST_F(ContentChecksTest, StoryLevelOutsideThePirateWorldOrTwiceIsAProblem) {
  auto& one = AddLocation(1, true);
  // This uid exists only outside the pirate world, while '100a-1-001' below exists both there and
  // inside it, so the two give different problems.
  AddLevelObject(Sub(one), "100a-2-004");
  AddPirateWorld("100a-2-004");
  AddLevelObject(Sub(one), "100a-1-001");
  Create();
  auto problems = data->CheckStoryLevels();
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_NE(problems[0].find("'100a-2-004' is not in the pirate world"), std::string::npos) << problems[0];
  EXPECT_NE(problems[1].find("'100a-1-001' names 2 levels"), std::string::npos) << problems[1];
}

TEST_F(ContentChecksTest, UidsWithCommasOrRepeatsAreRejected) {
  auto& one = AddLocation(1, true);
  AddLevelObject(Sub(one), "1-001");
  AddLevelObject(Sub(one), "1,002");
  // The repeat is in another location: uids must be unique across all locations, not just within
  // one.
  AddLevelObject(Sub(AddLocation(2, true)), "1-001");
  Create();
  auto problems = data->CheckLevelUids();
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_NE(problems[0].find("holds a comma"), std::string::npos);
  EXPECT_NE(problems[1].find("'1-001' is used by more than one level"), std::string::npos);
}

}  // namespace
