// The out-of-bounds volume ends only the local racer's jump.
#include "LevelObjectsFixture.h"

#include <vector>

#include "engine/physics/Collider.h"
#include "gameplay/OutOfBoundsArea.h"

namespace level_test {
namespace {

class OutOfBoundsTest : public LevelObjectsFixture {
 protected:
  OutOfBoundsTest() {
    // The trigger spans y 0 to 2, from the floor's top up, so a ball dropped from y 5 near the
    // middle must fall into it.
    Build(R"({"name": "OutOfBounds", "layer": 2, "transform": {"position": [0, 1, 0]},
              "components": [{"type": "BoxCollider", "isTrigger": true, "size": [20, 2, 20]},
                             {"type": "OutOfBoundsArea"}]})");
    OutOfBoundsArea::Hooks hooks;
    // The list is read at each call, so a test can add its racer after the hooks are set.
    hooks.isLocalRacerCollider = [this](const engine::Collider& c) {
      for (auto* o : local)
        if (c.gameObject() == o) return true;
      return false;
    };
    hooks.crashLocalRacer = [this](double t) { crashes.push_back(t); };
    OutOfBoundsArea::SetHooks(hooks);
  }
  // The hooks are static and capture this fixture, so they must be cleared before it goes.
  ~OutOfBoundsTest() override { OutOfBoundsArea::SetHooks({}); }

  std::vector<engine::GameObject*> local;
  std::vector<double> crashes;
};

TEST_F(OutOfBoundsTest, OtherRacersAndUntaggedBodiesAreIgnored) {
  Limb("Body", Vec3(0, 5, 0));  // the CPU racer's body
  Limb("Head", Vec3(2, 5, 0));
  auto* prop = Limb("Untagged", Vec3(4, 5, 0));
  prop->tag = "Untagged";
  local.push_back(prop);  // even a local collider needs a character tag
  Simulate(2.0f);
  EXPECT_TRUE(crashes.empty());
}

TEST_F(OutOfBoundsTest, TheLocalRacersColliderCrashesItWithTheRealTime) {
  Simulate(0.5f);
  local.push_back(Limb("Foot", Vec3(0, 5, 0)));
  Simulate(2.0f);
  ASSERT_EQ(crashes.size(), 1u);
  // The ball's underside falls 2.85 m to the volume at 5.3 m/s², about 1.04 s. With the half
  // second run before the drop, the crash is due near 1.54.
  EXPECT_GT(crashes[0], 0.5);
  EXPECT_LT(crashes[0], 2.5);
}

TEST_F(OutOfBoundsTest, WithoutARacerInstalledNothingHappens) {
  OutOfBoundsArea::SetHooks({});
  local.push_back(Limb("Body", Vec3(0, 5, 0)));
  Simulate(2.0f);
  EXPECT_TRUE(crashes.empty());
}

}  // namespace
}  // namespace level_test
