/*
 * Tests two services of Data: drawing random pirate levels by their number of landing zones, and
 * unloading the scenery of the current location. The draw tests build the level objects first and
 * call Create() last, then compare the returned positions with the zone counts they passed in. The
 * unload test places content in Data's fields by hand and reads what the recording listener was
 * told.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "DataFixture.h"
#include "engine/core/Log.h"

namespace {

using content_test::DataFixture;

class PirateDrawTest : public DataFixture {
 protected:
  // Pirate levels whose first jump has the given number of landing zones (-1: no jump).
  void Build(const std::vector<int>& zones) {
    auto& pirate = AddLocation(100, true);
    pirate.isPirateWorld = true;
    for (size_t i = 0; i < zones.size(); ++i) {
      // The last argument is the number of jumps. With one jump, child 0 of the level is that jump
      // and receives the zones; with -1 the zone loop never runs, so GetChild(0) is not asked for
      // a missing child.
      auto* root = AddLevelObject(Sub(pirate), "100a-1-0" + std::to_string(10 + i), levelType::PirateWorld, true,
                                  zones[i] < 0 ? 0 : 1);
      for (int z = 0; z < zones[i]; ++z) scene.CreateObject("Zone" + std::to_string(z), root->GetChild(0));
    }
    Create();
  }
};

TEST_F(PirateDrawTest, DrawsOnlyLevelsWithTheWantedTargetsWithoutRepeats) {
  // Exactly five levels have three zones, at positions 0, 2, 3, 5 and 7, so a draw of five must
  // return all of them and a single repeat would leave one out.
  Build({3, 2, 3, 3, 1, 3, -1, 3});
  // The draw is random, so one good round would prove little.
  for (int round = 0; round < 20; ++round) {
    auto picked = data->GetRandomPirateLevels(5, 3);
    ASSERT_EQ(picked.size(), 5u);
    std::set<int> distinct(picked.begin(), picked.end());
    EXPECT_EQ(distinct.size(), 5u);
    for (int p : picked) EXPECT_TRUE(p == 0 || p == 2 || p == 3 || p == 5 || p == 7) << p;
  }
}

TEST_F(PirateDrawTest, ReturnsFewerWhenTooFewMatch) {
  Build({3, 2, 3, -1});
  engine::LogCapture log;
  auto picked = data->GetRandomPirateLevels(5, 3);
  // The order of a draw is not fixed, so it is sorted before comparing.
  std::sort(picked.begin(), picked.end());
  EXPECT_EQ(picked, (std::vector<int>{0, 2}));
  EXPECT_TRUE(log.Contains("pirate level 1 has 2 targets"));
  EXPECT_TRUE(log.Contains("adding pirate level 2 to foundLevels"));
  EXPECT_TRUE(log.Contains("selectedLevels: "));
  // No level has four zones, which gives an empty result rather than a near match.
  EXPECT_TRUE(data->GetRandomPirateLevels(5, 4).empty());
}

class UnloadContentTest : public DataFixture {};

// Content built from a template (handle 0) and content loaded by address alike go to the listener
// with their handle, once, after the movable objects were put back; Data forgets them.
TEST_F(UnloadContentTest, HandsTheContentToTheListenerAndForgetsIt) {
  Create();
  for (std::uint64_t handle : {std::uint64_t{0}, std::uint64_t{42}}) {
    SCOPED_TRACE(handle);
    // Both records are emptied so that the counts below start from zero for each handle.
    listener.released.clear();
    listener.restartsAfterReleases.clear();
    auto* content = scene.CreateObject("Scenery");
    data->currentLocation3DObject = content;
    data->currentAddressableHandle = handle;
    data->currentLocation3DObject_locationId = 2;
    data->currentLocation3DObject_sublocationId = 1;
    data->UnloadCurrentLocationGameObject();
    EXPECT_EQ(listener.released, (std::vector<std::pair<engine::GameObject*, std::uint64_t>>{{content, handle}}));
    EXPECT_FALSE(content->IsDestroyed()) << "the listener releases it";
    // The object still exists, so a false reading means that Data cleared its reference.
    EXPECT_FALSE(data->currentLocation3DObject);
    EXPECT_EQ(data->currentAddressableHandle, 0u);
    EXPECT_EQ(data->currentLocation3DObject_locationId, -1);
    EXPECT_EQ(data->currentLocation3DObject_sublocationId, -1);
    data->UnloadCurrentLocationGameObject();  // nothing loaded: nothing to release
    EXPECT_EQ(listener.released.size(), 1u);
    // Each number is how many releases had happened when the movable objects were put back: 0 on
    // the first unload, before its release, and 1 on the second, which adds none.
    EXPECT_EQ(listener.restartsAfterReleases, (std::vector<size_t>{0, 1}))
        << "each unload puts the movable objects back first, loaded content or not";
  }
}

}  // namespace
