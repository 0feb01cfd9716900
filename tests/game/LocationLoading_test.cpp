/*
 * Drives a real game, headless of any menu, through location loads and checks what they leave
 * behind. The fixture runs the start routine first, then its helper points the selection in Data
 * at a level, asks GameState for the load and steps frames until the coroutine flag falls. The
 * tests then compare shared state on Data (the current content block, its location id, its handle)
 * and on GameState (recorded prop poses, play counter, CPU racers). Loads build on one another
 * within a test, so the order of the calls is part of what is checked.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/Data.h"
#include "content/DataRecords.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "gameplay/GamePlayer.h"
#include "gameplay/Location3DObject.h"
#include "screens/GameUI.h"
#include "GameStateSeamDoubles.h"
#include "support/GameFixture.h"

namespace {

using zdtest::MakeGame;
using zdtest::RunFrames;

// Each test gets its own game, built as the fixture is constructed and already past its start
// routine when the body begins.
class LocationLoadingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RunFrames(*game, 100);  // the start routine (a first run goes into location 1)
    ASSERT_TRUE(gs.startGameFinished);
    // A further 360 frames, so the first run's own entry into location 1 has time to finish before
    // a test asks for another load.
    RunFrames(*game, 60 * 6);
  }
  // Sets the selection before the call because LoadLocation takes the location and sublocation but
  // not the level. The two must agree, or the selected level would belong to a different place
  // than the content.
  void Load(int location, int sub, int level) {
    Data& d = *game->data;
    d.selectedLocationId = location;
    d.selectedSublocationId = sub;
    d.selectedLevelIndex = level;
    d.selectedJumpIndex = 0;
    gs.LoadLocation(location, sub, "", false, false);
    // Steps a frame at a time and stops as soon as the flag falls. The cap of 120 frames turns a
    // load that hangs into a failed expectation instead of an endless test.
    for (int i = 0; i < 120 && gs.loadLocationCoroutineRunning; ++i) RunFrames(*game, 1);
    RunFrames(*game, 40);
  }
  // Must stay declared above gs: members are initialised in declaration order and gs is bound by
  // dereferencing this pointer.
  std::unique_ptr<MainScene> game = MakeGame();
  GameState& gs = *game->gameState;
};

// Levels 0 and 1 are both loaded from sublocation 0 of location 1, so the same object pointer must
// come back while the play counter still goes up by one.
TEST_F(LocationLoadingTest, ReplayingTheSameSublocationReusesItsContent) {
  Load(1, 0, 0);
  engine::GameObject* first = game->data->currentLocation3DObject.get();
  ASSERT_NE(first, nullptr);
  // Read after the first load, so the difference counts the second load alone.
  const int played = gs.levelsPlayed;
  Load(1, 0, 1);
  EXPECT_EQ(game->data->currentLocation3DObject.get(), first);
  EXPECT_EQ(gs.levelsPlayed, played + 1);
  EXPECT_EQ(game->data->currentLocation3DObject_locationId, 1);
}

TEST_F(LocationLoadingTest, AnotherLocationUnloadsTheFirstAndClearsItsPoses) {
  Load(1, 0, 0);
  // Held as a Ref, which tests false once its object is destroyed. A raw pointer would keep its
  // old value and could not show that.
  engine::Ref<engine::GameObject> first(game->data->currentLocation3DObject.get());
  Load(2, 0, 0);
  EXPECT_FALSE(first) << "the first content block is destroyed";
  ASSERT_NE(game->data->currentLocation3DObject.get(), nullptr);
  EXPECT_EQ(game->data->currentLocation3DObject_locationId, 2);
  if (gs.sceneDynamicHolder) {
    EXPECT_TRUE(gs.sceneDynamicHolder->IsChildOf(game->data->currentLocation3DObject.get()));
  }
  // There is one recorded pose per prop of the new location. Poses left over from location 1 would
  // make the list longer than the holder's child count; with no holder the list must be empty.
  EXPECT_EQ(gs.levelDynamicPos.size(), gs.sceneDynamicHolder ? gs.sceneDynamicHolder->childCount() : 0u);
}

TEST_F(LocationLoadingTest, OnlyTheRequestedSublocationObjectIsActive) {
  Load(2, 0, 0);
  for (int i = 0; i < game->data->locations.Length(); ++i) {
    auto* loc = game->data->locations[i];
    // Walks the sublocation objects of all locations and passes over empty slots. After loading
    // 2/0 just the object at k == 0 of location 2 may be active, so a stale one elsewhere is
    // caught by its location id.
    for (size_t k = 0; k < loc->locationObjects.size(); ++k)
      if (auto* o = loc->locationObjects[k].get()) {
        EXPECT_EQ(o->activeSelf(), loc->id == 2 && k == 0) << loc->id;
      }
  }
}

// A failed load has to lower the running flag again, since a flag left up would make later loads
// be ignored.
TEST_F(LocationLoadingTest, UnknownLocationLeavesTheFlagClear) {
  const int played = gs.levelsPlayed;
  gs.LoadLocation(4242, 0, "", false, false);
  RunFrames(*game, 120);
  EXPECT_FALSE(gs.loadLocationCoroutineRunning);
  (void)played;
  gs.LoadLocation(1, 0, "", false, false);  // a later load is not ignored
  // Checked with no frame run in between: the flag goes up inside the call itself, which is what
  // lets the Load helper poll it straight away.
  EXPECT_TRUE(gs.loadLocationCoroutineRunning);
}

TEST_F(LocationLoadingTest, ExactlyOneCpuRacerInARaceAndNoneElsewhere) {
  Load(1000, 0, 0);
  EXPECT_EQ(gs.play.cpuRacers.size(), 1u);
  // Loading the race a second time must replace the CPU racer, not add another; two would mean the
  // first play's racer was left over.
  Load(1000, 0, 0);
  ASSERT_EQ(gs.play.cpuRacers.size(), 1u);
  EXPECT_FALSE(gs.play.cpuRacers[0]->isLocal);
  EXPECT_EQ(gs.play.cpuRacers[0]->playerOrder, 1);
  // Counts players in the scene as well as in the list: the local one and the CPU racer. After
  // leaving for location 1 the count must fall to one, so the racer's object is gone too and not
  // merely unlisted.
  size_t racers = game->scene().FindObjectsOfType<GamePlayer>().size();
  EXPECT_EQ(racers, 2u);
  Load(1, 0, 0);
  EXPECT_TRUE(gs.play.cpuRacers.empty());
  EXPECT_EQ(game->scene().FindObjectsOfType<GamePlayer>().size(), 1u);
}

TEST_F(LocationLoadingTest, ReuseRestoresKnockedPropsInsteadOfRecordingThem) {
  Load(1, 0, 0);
  if (!gs.sceneDynamicHolder || gs.sceneDynamicHolder->childCount() == 0) GTEST_SKIP() << "no props here";
  engine::GameObject* prop = gs.sceneDynamicHolder->GetChild(0);
  // A copy, not a reference, so it keeps the original pose whatever the reload writes into the
  // list.
  const engine::Vec3 start = gs.levelDynamicPos[0];
  prop->SetPosition(start + engine::Vec3(3, 0, 0));  // knocked over in the play
  // The selection still names 1/0 from the earlier Load, so the content is reused. If reuse
  // recorded poses again, entry 0 would hold start.x + 3 and the prop would stay there; both
  // checks below would fail.
  gs.LoadLocation(1, 0, "", false, false);
  RunFrames(*game, 3);
  EXPECT_NEAR(gs.levelDynamicPos[0].x, start.x, 1e-4f);
  EXPECT_NEAR(prop->position().x, start.x, 1e-3f) << "the knocked prop is back on its start pose";
}

// A location no one has, a sublocation it does not have, or content that is not there loads
// nothing: the player stays where they were with what was loaded, and the next load is taken.
TEST_F(LocationLoadingTest, NothingToLoadLeavesThePlayerWhereTheyWere) {
  // In turn: an id that is not in the list, a sublocation index past the end, a negative index,
  // and a valid place whose template name is replaced below.
  struct Case {
    int location, sub;
  } cases[] = {{4242, 0}, {1, 7}, {2, -1}, {3, 0}};
  // Location 3's content template is missing.
  for (int i = 0; i < game->data->locations.Length(); ++i)
    if (game->data->locations[i]->id == 3) game->data->locations[i]->locationPrefabNames.assign(1, "NoSuchScenery");
  Load(1, 0, 0);
  for (const auto& c : cases) {
    // Taken afresh on each pass, yet it stays the block of location 1 throughout, because no case
    // may swap or destroy it.
    engine::GameObject* before = game->data->currentLocation3DObject.get();
    ASSERT_NE(before, nullptr);
    const int played = gs.levelsPlayed;
    const gameState state = GameState::currentGameState;
    gs.LoadLocation(c.location, c.sub, "", false, false);
    RunFrames(*game, 60);
    EXPECT_FALSE(gs.loadLocationCoroutineRunning) << c.location << "/" << c.sub;
    EXPECT_EQ(gs.levelsPlayed, played) << c.location << "/" << c.sub;
    EXPECT_EQ(GameState::currentGameState, state) << c.location << "/" << c.sub;
    EXPECT_EQ(game->data->currentLocation3DObject.get(), before) << c.location << "/" << c.sub;
    EXPECT_EQ(game->data->currentLocation3DObject_locationId, 1);
  }
  Load(2, 0, 0);
  EXPECT_EQ(game->data->currentLocation3DObject_locationId, 2) << "a later load is taken";
}

// A first run goes into its level straight from start-up, with no map behind it: when that
// level cannot load, the map is shown.
TEST_F(LocationLoadingTest, AFirstRunThatCannotLoadShowsTheMap) {
  // Keeps the game's own screens so they can be put back at the end. The recorder is a local that
  // dies before the fixture's game does, so the game must not be left pointing at it.
  StartScreens& own = *gs.seams().screens;
  gametest::RecordingStartScreens screens(&own);
  gametest::Replace(gs, &GameStateSeams::screens, screens);
  // A reference to the counter, so the later checks read its current value.
  const int& mapShown = screens.mainMenuShown;
  // The last argument is what differs from the second call below: with true the failed load shows
  // the map once, with false the count stays at 1.
  gs.LoadLocation(4242, 0, "", false, true);
  RunFrames(*game, 10);
  EXPECT_FALSE(gs.loadLocationCoroutineRunning);
  EXPECT_EQ(mapShown, 1);
  gs.LoadLocation(4242, 0, "", false, false);
  RunFrames(*game, 10);
  EXPECT_EQ(mapShown, 1) << "a load from the map leaves the map as it is";
  gametest::Replace(gs, &GameStateSeams::screens, own);
}

// By asset address the content is read off the main thread and built when that completes; it is
// released through the address system when another location comes, and reused like any other.
TEST_F(LocationLoadingTest, ContentByAddressLoadsReleasesAndIsReused) {
  // Set before the first load so that all three loads in this test go by address.
  gs.useAddressables = true;
  Load(2, 0, 0);
  engine::Ref<engine::GameObject> first(game->data->currentLocation3DObject.get());
  ASSERT_TRUE(first);
  EXPECT_EQ(game->data->currentLocation3DObject_locationId, 2);
  // Identifies the loaded content. It must stay the same while the sublocation is reused and
  // change when another location is loaded.
  const std::uint64_t handle = game->data->currentAddressableHandle;
  EXPECT_NE(handle, 0u);
  EXPECT_EQ(GameState::currentGameState, gameState::Game);
  EXPECT_EQ(gs.levelDynamicPos.size(), gs.sceneDynamicHolder ? gs.sceneDynamicHolder->childCount() : 0u);

  Load(2, 0, 1);
  EXPECT_EQ(game->data->currentLocation3DObject.get(), first.get()) << "the same sublocation is reused";
  EXPECT_EQ(game->data->currentAddressableHandle, handle);

  Load(1, 0, 0);
  RunFrames(*game, 1);
  EXPECT_FALSE(first) << "the first instance is released";
  ASSERT_NE(game->data->currentLocation3DObject.get(), nullptr);
  EXPECT_EQ(game->data->currentLocation3DObject_locationId, 1);
  EXPECT_NE(game->data->currentAddressableHandle, handle);
}

}  // namespace

namespace {

// Every location has its own looping ambient sound; it plays while its level is in play (with
// sound on) and stops when the play is left.
TEST_F(LocationLoadingTest, EachLocationPlaysItsOwnAmbientLoopDuringAPlay) {
  gs.soundOn = true;
  // Holds distinct clip names, so its size reaches the number of locations only if no two of them
  // share a clip.
  std::set<std::string> clips;
  for (const auto& loc : game->data->locations.items) {
    SCOPED_TRACE(loc->name);
    ASSERT_FALSE(loc->levels.empty());
    // Takes the sublocation from the location's first level, so the selected level and the loaded
    // content match even where that is not sublocation 0.
    Load(loc->id, loc->levels[0]->sublocationId, 0);
    engine::GameObject* sub = game->data->GetCurrentSubLocation();
    ASSERT_NE(sub, nullptr);
    auto* ambient = sub->GetComponent<engine::AudioSource>();
    ASSERT_NE(ambient, nullptr) << "a silent location";
    ASSERT_NE(ambient->clip, nullptr);
    EXPECT_TRUE(ambient->loop);
    EXPECT_TRUE(ambient->isPlaying());
    clips.insert(ambient->clip->Name());
  }
  EXPECT_EQ(clips.size(), game->data->locations.items.size()) << "each location sounds like itself";
  // Leaves the play through the interface's state change. The content stays loaded, which is why
  // the sublocation can still be fetched below and its source found silent.
  GameUI::Current().ChangeState(gameState::MainMenu);
  RunFrames(*game, 5);
  engine::GameObject* last = game->data->GetCurrentSubLocation();
  ASSERT_NE(last, nullptr);
  EXPECT_FALSE(last->GetComponent<engine::AudioSource>()->isPlaying()) << "the map is quiet";
}

}  // namespace
