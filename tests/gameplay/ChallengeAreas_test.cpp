// Challenge areas and their sensors in the real physics world: bodies fall through ring sensors,
// feet stand in a landing sensor, a head grazes a bump sensor.
#include "LevelObjectsFixture.h"

#include "gameplay/BumpHeadArea.h"
#include "gameplay/JumpThroughArea.h"
#include "gameplay/LandInArea.h"
#include "gameplay/TriggerSensor.h"

namespace level_test {
namespace {

// An area of `kind` with one box sensor per centre.
std::string AreaJson(const std::string& kind, const std::vector<Vec3>& centres, const Vec3& size) {
  nlohmann::json area = {{"name", kind}, {"components", {{{"type", kind}}}}, {"children", nlohmann::json::array()}};
  for (size_t i = 0; i < centres.size(); ++i)
    area["children"].push_back(
        {{"name", "Sensor" + std::to_string(i)},
         {"layer", level_layers::kTriggers},
         {"transform", {{"position", {centres[i].x, centres[i].y, centres[i].z}}}},
         {"components",
          {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {size.x, size.y, size.z}}}, {{"type", "TriggerSensor"}}}}});
  return area.dump();
}

using ChallengeAreasTest = LevelObjectsFixture;

TEST_F(ChallengeAreasTest, ARingCountsOnceTheBodyHasPassedThroughEverySensor) {
  auto* rings = Build(AreaJson("JumpThroughArea", {Vec3(0, 4, 0), Vec3(3, 4, 0)}, Vec3(1.5f, 0.3f, 1.5f)));
  auto* area = rings->GetComponent<JumpThroughArea>();
  Step();
  ASSERT_EQ(area->sensors.size(), 2u);
  EXPECT_EQ(area->sensors[0].gObject, rings->GetChild(0));

  Limb("Body", Vec3(0, 6, 0));  // falls through ring 0 onto the floor
  Simulate(2.0f);
  EXPECT_TRUE(area->sensors[0].activated);
  EXPECT_FALSE(area->sensors[1].activated);
  EXPECT_FALSE(area->Activated()) << "one ring of two";

  Limb("Body", Vec3(3, 6, 0));
  Simulate(2.0f);
  EXPECT_TRUE(area->Activated());
  area->ResetSensor();
  EXPECT_FALSE(area->Activated());
}

TEST_F(ChallengeAreasTest, ABodyStillInsideARingOrAFootPassingThroughDoesNotCount) {
  auto* rings = Build(AreaJson("JumpThroughArea", {Vec3(0, 0.5f, 0), Vec3(3, 4, 0)}, Vec3(1.5f, 1.0f, 1.5f)));
  auto* area = rings->GetComponent<JumpThroughArea>();
  Limb("Body", Vec3(0, 3, 0));  // comes to rest on the floor inside ring 0
  Limb("Foot", Vec3(3, 6, 0));  // only a body counts for a ring
  Simulate(2.0f);
  EXPECT_TRUE(rings->GetChild(0)->GetComponent<TriggerSensor>()->entered);
  EXPECT_FALSE(area->sensors[0].activated);
  EXPECT_FALSE(area->sensors[1].activated);
  EXPECT_FALSE(rings->GetChild(1)->GetComponent<TriggerSensor>()->entered);
}

TEST_F(ChallengeAreasTest, ALandingSensorFollowsTheLastFootEvent) {
  auto* land = Build(AreaJson("LandInArea", {Vec3(0, 0.4f, 0)}, Vec3(2, 0.8f, 2)));
  auto* area = land->GetComponent<LandInArea>();
  auto* left = Limb("Foot", Vec3(-0.4f, 2, 0));
  Limb("Foot", Vec3(0.4f, 2, 0));
  Limb("Body", Vec3(5, 2, 0));
  Simulate(1.5f);
  EXPECT_TRUE(area->Active());
  // One foot steps out while the other stays: the sensor reads "not active".
  left->GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
  left->SetPosition(Vec3(-5, 0.2f, 0));
  Step(3);
  EXPECT_FALSE(area->Active());
}

TEST_F(ChallengeAreasTest, AHeadGrazingABumpSensorMarksItAndLeavingKeepsIt) {
  auto* bump = Build(AreaJson("BumpHeadArea", {Vec3(0, 4, 0)}, Vec3(1, 1, 1)));
  auto* area = bump->GetComponent<BumpHeadArea>();
  Limb("Foot", Vec3(0, 6, 0));
  Simulate(2.0f);
  EXPECT_FALSE(area->Activated()) << "only a head counts";
  Limb("Head", Vec3(0.55f, 6, 0), 0.1f);  // touches the sensor's edge on the way down
  Simulate(2.0f);
  EXPECT_TRUE(area->Activated());
}

TEST_F(ChallengeAreasTest, OnlyTheFirstAreaKindCountsAndAreasWithoutSensorsHaveTheirDefaults) {
  // A parent that is both a ring and a landing area: the ring wins, feet are ignored.
  auto* both = Build(R"({"name": "Both", "components": [{"type": "LandInArea"}, {"type": "JumpThroughArea"}],
      "children": [{"name": "S", "layer": 2, "transform": {"position": [0, 0.4, 0]},
                    "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 0.8, 2]},
                                   {"type": "TriggerSensor"}]}]})");
  Limb("Foot", Vec3(0, 2, 0));
  Simulate(1.5f);
  EXPECT_FALSE(both->GetComponent<LandInArea>()->Active());
  auto* sensor = both->GetChild(0)->GetComponent<TriggerSensor>();
  EXPECT_EQ(sensor->jumpScript, both->GetComponent<JumpThroughArea>());
  EXPECT_EQ(sensor->landScript, both->GetComponent<LandInArea>());

  auto* emptyRing = Build(R"({"name": "R", "components": [{"type": "JumpThroughArea"}]})");
  auto* emptyLand = Build(R"({"name": "L", "components": [{"type": "LandInArea"}]})");
  auto* emptyBump = Build(R"({"name": "B", "components": [{"type": "BumpHeadArea"}]})");
  Step();
  EXPECT_TRUE(emptyRing->GetComponent<JumpThroughArea>()->Activated());
  EXPECT_FALSE(emptyLand->GetComponent<LandInArea>()->Active());
  EXPECT_FALSE(emptyBump->GetComponent<BumpHeadArea>()->Activated());
}

}  // namespace
}  // namespace level_test
