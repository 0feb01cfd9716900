// Launch points: ranked zones in child order, their tints, activation, and the level build's view.
#include "LevelObjectsFixture.h"

#include "content/Data.h"
#include "gameplay/Jump.h"
#include "content/LevelDefinition.h"
#include "gameplay/MultiJump.h"
#include "gameplay/Tint.h"

namespace level_test {
namespace {

// The array order is the rank: the zones are spliced in as the children of Target, and the tests
// index them 0 to 2 in this order. The trigger radii grow from 0.6 to 2, so the best zone is also
// the smallest. Fair's colour has three numbers on purpose, as the alpha must then come out as 1.
const char* kZones = R"([
  {"name": "Best", "layer": 2, "components": [{"type": "CapsuleCollider", "isTrigger": true, "radius": 0.6, "height": 1.6},
                                            {"type": "Tint", "color": [1, 0.8, 0.2, 1]}]},
  {"name": "Good", "layer": 2, "components": [{"type": "CapsuleCollider", "isTrigger": true, "radius": 1.2, "height": 2.4},
                                            {"type": "Tint", "color": [0.3, 0.8, 0.4, 1]}]},
  {"name": "Fair", "layer": 2, "components": [{"type": "CapsuleCollider", "isTrigger": true, "radius": 2, "height": 4},
                                            {"type": "Tint", "color": [0.3, 0.5, 0.9]}]}])";

// Builds a level with one active jump and one inactive one, so a test can tell them apart by their
// active flag. Paths starting with "./" name children of the jump's own object, while the bare
// "OutOfBounds" names a sibling that comes later in the text.
std::string LevelJson() {
  return std::string(R"({"name": "Level", "components": [{"type": "LevelDefinition", "uniqueId": "9-001",
      "levelType": "SingleJump", "challenges": [{"id": 1, "type": "LandOnTarget"}]}],
    "children": [
      {"name": "Jump", "components": [{"type": "Jump", "start": "./Start", "target": "./Target", "fromRail": true,
                                       "outOfBoundsArea": "OutOfBounds"}],
       "children": [{"name": "Start", "transform": {"position": [0, 4, 0]}},
                    {"name": "Target", "transform": {"position": [0, 0, 5]}, "children": )") +
         kZones + R"(}]},
      {"name": "Spare", "active": false, "components": [{"type": "Jump", "start": "./S", "target": "./T"}],
       "children": [{"name": "S"}, {"name": "T", "children": [{"name": "Z"}]}]},
      {"name": "OutOfBounds"}]})";
}

using JumpsTest = LevelObjectsFixture;

TEST_F(JumpsTest, ZonesAreRankedInChildOrderWithTheirColours) {
  auto* level = Build(LevelJson());
  auto* jump = level->Find("Jump")->GetComponent<Jump>();
  ASSERT_EQ(jump->finish.size(), 3u);
  EXPECT_EQ(jump->finish[0]->name(), "Best");
  EXPECT_EQ(jump->finish[2]->name(), "Fair");
  EXPECT_EQ(jump->finishColors[1], engine::Vec4(0.3f, 0.8f, 0.4f, 1));
  // The JSON gives this colour no alpha, so the expected 1 is the default.
  EXPECT_EQ(jump->finishColors[2], engine::Vec4(0.3f, 0.5f, 0.9f, 1));
  EXPECT_TRUE(jump->fromRail);
  EXPECT_EQ(jump->outOfBoundsArea, level->Find("OutOfBounds"));
  EXPECT_FALSE(jump->start->activeSelf()) << "the start marker is hidden at creation";
  EXPECT_FALSE(jump->gameObject()->activeSelf()) << "inactive until a reset picks it";

  jump->SetJumpActive(true);
  EXPECT_TRUE(jump->IsJumpActive());
  EXPECT_TRUE(jump->gameObject()->activeInHierarchy());
  for (auto* z : jump->finish) EXPECT_TRUE(z->activeInHierarchy());

  // A landing in zone 1 greys the others; the next reset restores them.
  jump->TintZonesExcept(1, Tint::kGrey);
  EXPECT_EQ(Tint::ColorOf(jump->finish[0]), Tint::kGrey);
  EXPECT_EQ(Tint::ColorOf(jump->finish[1]), jump->finishColors[1]);
  // No zone has index -1, so none is spared: zone 1, which kept its colour in the call before,
  // turns grey too.
  jump->TintZonesExcept(-1, Tint::kGrey);  // a crash greys all
  EXPECT_EQ(Tint::ColorOf(jump->finish[1]), Tint::kGrey);
  jump->RestoreZoneColors();
  // Compares with the colours recorded at creation, which tinting must leave untouched or there
  // would be nothing to restore from.
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(Tint::ColorOf(jump->finish[i]), jump->finishColors[i]);

  jump->SetJumpActive(false);
  EXPECT_FALSE(jump->gameObject()->activeSelf());
  // Checks activeSelf because activeInHierarchy would be false under the inactive jump anyway;
  // each zone must itself be switched off.
  for (auto* z : jump->finish) EXPECT_FALSE(z->activeSelf());
}

TEST_F(JumpsTest, TheLevelBuildListsActiveJumpsAndCountsTheirZones) {
  const ComponentLevelObjects objects;
  // The level build reads the objects before they wake (a sublocation's holder is inactive until
  // its location loads): the active jump only.
  auto* holder = scene.CreateObject("Holder");
  // Must come before Build: under an active holder the jump would wake, hide itself and be missing
  // from the list below.
  holder->SetActive(false);
  auto* level = Build(LevelJson(), holder);
  std::vector<Jump*> listed;
  // Has to be activeSelf, since under the inactive holder activeInHierarchy is false for every
  // part. Spare drops out here, and OutOfBounds drops out because it carries no Jump.
  for (auto* part : level->children())
    if (part->activeSelf())
      if (Jump* j = objects.JumpOf(*part)) listed.push_back(j);
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(objects.LandingZoneCount(*listed[0]), 3);
  EXPECT_EQ(level->GetComponent<LevelDefinition>()->uniqueId, "9-001");
  EXPECT_EQ(objects.MultiJumpOf(*level->Find("Jump")), nullptr);
  // Once the holder wakes, every jump hides until a reset picks one.
  holder->SetActive(true);
  // Waking the holder keeps the same components, so the pointer listed earlier still serves to see
  // the jump hide.
  EXPECT_FALSE(listed[0]->gameObject()->activeSelf());
  EXPECT_FALSE(listed[0]->start->activeSelf());
}

TEST_F(JumpsTest, AMultiJumpKeepsEachRacersZones) {
  // Starts and targets pair up by index, one pair per racer. The racers get three zones and one,
  // so mixed-up lists would show in the counts.
  auto* multi = Build(std::string(R"({"name": "Race", "components": [{"type": "MultiJump",
        "start": ["./S0", "./S1"], "target": ["./T0", "./T1"], "active": true}],
      "children": [{"name": "S0"}, {"name": "S1"},
                   {"name": "T0", "children": )") + kZones + R"(},
                   {"name": "T1", "children": [{"name": "Only", "components": [{"type": "Tint", "color": [0, 1, 0]}]}]}]})");
  auto* mj = multi->GetComponent<MultiJump>();
  ASSERT_EQ(mj->RacerCount(), 2);
  EXPECT_EQ(mj->ZonesOf(0).size(), 3u);
  EXPECT_EQ(mj->ZonesOf(1).size(), 1u);
  // Index 2 is one past the last racer and yields an empty list instead of an error.
  EXPECT_TRUE(mj->ZonesOf(2).empty());
  EXPECT_EQ(mj->StartOf(1)->name(), "S1");
  EXPECT_FALSE(mj->StartOf(0)->activeSelf());
  // Nothing has called SetJumpActive here: the "active" value in the JSON is enough.
  EXPECT_TRUE(mj->IsJumpActive());
  // A crash of the CPU racer greys its zones only.
  mj->TintZonesExcept(1, -1, Tint::kGrey);
  // The first argument picks the racer and the second the zone to spare, so 1, -1 greys all of
  // racer 1's zones.
  EXPECT_EQ(Tint::ColorOf(mj->ZonesOf(1)[0]), Tint::kGrey);
  EXPECT_EQ(Tint::ColorOf(mj->ZonesOf(0)[0]), mj->finishColors[0][0]);
  mj->RestoreZoneColors(1);
  EXPECT_EQ(Tint::ColorOf(mj->ZonesOf(1)[0]), engine::Vec4(0, 1, 0, 1));
}

TEST_F(JumpsTest, AJumpWithoutStartOrTargetIsALayoutError) {
  // The target resolves here, so the absent start alone must make the build throw.
  EXPECT_THROW(Build(R"({"name": "J", "components": [{"type": "Jump", "target": "./T"}], "children": [{"name": "T"}]})"),
               engine::ContentError);
  // The lists are present but unequal: one start against no target leaves racer 0 without a place
  // to land.
  EXPECT_THROW(Build(R"({"name": "M", "components": [{"type": "MultiJump", "start": ["./S"], "target": []}],
                         "children": [{"name": "S"}]})"),
               engine::ContentError);
}

}  // namespace
}  // namespace level_test
