#include <gtest/gtest.h>

#include "screens/UITutorialRules.h"

namespace {

TEST(TutorialRules, LevelKinds) {
  EXPECT_EQ(TutorialLevelOf("1-001", levelType::SingleJump, "1-001", "1-006"), TutorialLevel::First);
  EXPECT_EQ(TutorialLevelOf("1-006", levelType::ContinuousJump, "1-001", "1-006"), TutorialLevel::Continuous);
  EXPECT_EQ(TutorialLevelOf("9-001", levelType::PirateWorld, "1-001", "1-006"), TutorialLevel::PirateWorld);
  EXPECT_EQ(TutorialLevelOf("1-002", levelType::SingleJump, "1-001", "1-006"), TutorialLevel::Other);
  // No tutorial level known yet: an empty uid is no match for a real one.
  EXPECT_EQ(TutorialLevelOf("1-002", levelType::SingleJump, "", ""), TutorialLevel::Other);
}

TEST(TutorialRules, WhatEachStepShows) {
  using L = TutorialLevel;
  auto dialog = [](const char* term) {
    TutorialView v;
    v.dialogueTerm = term;
    return v;
  };
  auto hint = [](int n) {
    TutorialView v;
    v.jumpStep = n;
    return v;
  };
  TutorialView hide;
  hide.hide = true;
  TutorialView endJump;
  // Step 2 ends the jump and hides the tutorial as well; whole views are compared, so both flags
  // have to be set.
  endJump.endTutorialJump = endJump.hide = true;
  struct Case {
    L level;
    int step;
    TutorialView view;
  };
  const Case cases[] = {
      {L::First, 0, dialog("tutorial_text")},
      {L::First, 1, hint(1)},
      {L::First, 2, endJump},
      {L::First, 3, hide},
      {L::Continuous, 0, dialog("tutorial_multijump_text")},
      {L::Continuous, 1, hide},
      {L::PirateWorld, 0, dialog("tutorial_pirate_world_text")},
      {L::PirateWorld, 2, hide},
      {L::Other, 0, TutorialView{}},
      {L::Other, 1, TutorialView{}},
  };
  // Message and step number go into the output, as a failing row could not be told apart
  // otherwise.
  for (const auto& c : cases)
    EXPECT_EQ(TutorialViewFor(c.level, c.step), c.view) << static_cast<int>(c.level) << " step " << c.step;
}

// Shown again after the pause dialog, the overlay keeps the jump hint it had reached; the other
// steps show as when they are entered.
TEST(TutorialRules, ShownAgainTheJumpHintsKeepTheHintReached) {
  using L = TutorialLevel;
  for (int reached : {0, 1, 2, 4, 5, 6}) {
    EXPECT_EQ(TutorialViewFor(L::First, 1, reached).jumpStep, reached) << reached;
    for (int step : {0, 2, 3}) EXPECT_EQ(TutorialViewFor(L::First, step, reached), TutorialViewFor(L::First, step)) << step;
    for (L other : {L::Continuous, L::PirateWorld, L::Other})
      EXPECT_EQ(TutorialViewFor(other, 1, reached), TutorialViewFor(other, 1)) << static_cast<int>(other);
  }
}

TEST(TutorialRules, ContinueWalksTheHintsOnlyDuringTheJump) {
  EXPECT_TRUE(TutorialAdvancesJumpStep(1, 0, 7));
  // Hint 6 of 7 can still move on to 7; at 7 the hints are used up.
  EXPECT_TRUE(TutorialAdvancesJumpStep(1, 6, 7));
  EXPECT_FALSE(TutorialAdvancesJumpStep(1, 7, 7));  // past the last hint: the next step
  EXPECT_FALSE(TutorialAdvancesJumpStep(0, 0, 7));  // the introduction: the next step
}

}  // namespace
