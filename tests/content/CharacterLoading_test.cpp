// Character models: loading by address fills the character's meshes and texture pack, then
// calls back; a failed load changes nothing and does not call back.
#include <gtest/gtest.h>

#include "PersistenceFixture.h"
#include "content/CharacterModel.h"
#include "content/Data.h"
#include "engine/core/Log.h"
#include "engine/prefs/MemoryPrefStore.h"

namespace {

using persistence_test::ContentWorld;

// The default constructor argument runs the load, so character 0, whose parts are worn, has its
// three meshes by the time the constructor returns. Position 5 stays empty, which shows that a
// model is requested for what is worn and not for the whole table.
TEST(CharacterLoading, TheWornModelsAreInPlaceAfterTheLoad) {
  ContentWorld w(nullptr);
  const Data::Character& c = *w.data->characters[0];
  EXPECT_EQ(c.headMesh, "char_001.head");
  EXPECT_EQ(c.bodyMesh, "char_001.body");
  EXPECT_EQ(c.legsMesh, "char_001.legs");
  EXPECT_TRUE(w.data->characters[5]->headMesh.empty()) << "only the worn models are requested";
}

// The mesh check sits inside the callback, so it fails if the callback runs before the meshes are
// filled. The size check comes straight after the loop with nothing pumped in between: here each
// load must finish within its own call, and the callbacks must arrive in the order of the calls.
TEST(CharacterLoading, EveryShippedCharacterHasAModelAndTheCallbackFollowsTheMeshes) {
  ContentWorld w(nullptr);
  Data& d = *w.data;
  std::vector<int> called;
  for (int i = 0; i < static_cast<int>(d.characters.size()); ++i) {
    d.LoadCharacterAsync(i, d.characters[static_cast<size_t>(i)]->prefab_name, [&](int index) {
      const Data::Character& c = *d.characters[static_cast<size_t>(index)];
      EXPECT_FALSE(c.headMesh.empty() || c.bodyMesh.empty() || c.legsMesh.empty()) << c.prefab_name;
      called.push_back(index);
    });
  }
  ASSERT_EQ(called.size(), d.characters.size());
  for (size_t i = 0; i < called.size(); ++i) EXPECT_EQ(called[i], static_cast<int>(i));
}

TEST(CharacterLoading, AFailedLoadChangesNothingAndDoesNotCallBack) {
  ContentWorld w(nullptr);
  Data& d = *w.data;
  // A pack other than the default 0, so that a failed load which reset the pack would be noticed.
  d.characters[4]->packId = 3;
  bool called = false;
  // The capture has to exist before the load, since the failure is reported through the log.
  engine::LogCapture log;
  d.LoadCharacterAsync(4, "no_such_model", [&](int) { called = true; });
  EXPECT_FALSE(called);
  EXPECT_TRUE(d.characters[4]->headMesh.empty());
  EXPECT_EQ(d.characters[4]->packId, 3);
  EXPECT_TRUE(log.Contains("no_such_model"));

  // The prefab name is a good one here, so the position alone makes this load fail. The flag is
  // not reset in between and so covers both calls.
  d.LoadCharacterAsync(99, "char_001", [&](int) { called = true; });  // no such position
  EXPECT_FALSE(called);
}

TEST(CharacterLoading, AMissingLooksFileLeavesModelsUnloaded) {
  engine::MemoryPrefStore store;
  // Loading is put off so that the path can be changed before LoadData reads it. Without the looks
  // file the data still counts as loaded; only the meshes stay empty, even for character 0, which
  // is otherwise filled at once.
  ContentWorld w(&store, /*load=*/false);
  w.data->looksFile = "/nonexistent/looks.json";
  w.data->LoadData();
  EXPECT_TRUE(w.data->IsLoaded());
  EXPECT_TRUE(w.data->characters[0]->headMesh.empty());
}

// The pack is read from the last two characters of a child's name, and both must be digits.
// Children are taken in order and a later one overwrites an earlier one: "m.head_02" gives 2, then
// "m.legs_11" gives 11. If no skinned child has such a name, the pack from before stays.
TEST(CharacterLoading, PackIdComesFromTheLastTwoDigitsOfEachSkinnedChild) {
  struct Case {
    const char* name;
    std::vector<CharacterModel::Child> children;
    int packBefore;
    int packAfter;
    std::string headMesh;
  };
  const std::vector<Case> cases = {
      {"two digits", {{"m.head_07", true, "m.head"}}, 0, 7, "m.head"},
      {"the last skinned child decides", {{"m.head_02", true, "m.head"}, {"m.legs_11", true, "m.legs"}}, 0, 11,
       "m.head"},
      {"a child without a skinned mesh is skipped", {{"Armature42", false, ""}, {"m.head_05", true, "m.head"}}, 0, 5,
       "m.head"},
      {"a skinned child of no part still sets the pack", {{"m.hat_09", true, "m.hat"}}, 1, 9, ""},
      {"a name that does not end in digits keeps the pack", {{"m.head", true, "m.head"}}, 4, 4, "m.head"},
      {"one digit keeps the pack", {{"m.head_7", true, "m.head"}}, 4, 4, "m.head"},
      {"a one-letter name keeps the pack", {{"7", true, "m.x"}}, 4, 4, ""},
      {"an empty name keeps the pack", {{"", true, "m.x"}}, 4, 4, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world for each case, so no mesh or pack carries over from the case before.
    ContentWorld w(nullptr, /*load=*/false);
    Data::Character& ch = *w.data->characters[6];
    ch.packId = c.packBefore;
    CharacterModel model{"m", c.children};
    int calls = 0;
    // The model is handed straight to the completion step, so the cases need no looks file entry.
    // The count rises only for position 6, so 1 means a single callback with the right position.
    w.data->OnCharacterLoadDone(6, "m", [&](int index) { calls += index == 6; }, &model);
    EXPECT_EQ(ch.packId, c.packAfter);
    EXPECT_EQ(ch.headMesh, c.headMesh);
    EXPECT_EQ(calls, 1);
  }
}

TEST(CharacterLoading, ALookMayNameItsTexturePack) {
  auto models = CharacterModelLibrary::Parse(
      nlohmann::json::parse(R"({"characters": [{"prefab": "a", "pack": 12, "head": {}, "legs": {}},
                                              {"prefab": "b", "pack": 300, "body": {}}]})"),
      nullptr);
  ASSERT_TRUE(models);
  const CharacterModel& a = *models->at("a");
  // Parts left out of the JSON get no child. "a" has no body, so its legs follow the head at index
  // 2, and index 0 is taken by a child that is not one of the parts.
  ASSERT_EQ(a.children.size(), 3u);
  EXPECT_EQ(a.children[1].name, "a.head_12");
  EXPECT_EQ(a.children[2].name, "a.legs_12");
  EXPECT_EQ(models->at("b")->children[1].name, "b.body_00") << "a pack out of range reads as 0";

  std::string error;
  EXPECT_FALSE(CharacterModelLibrary::Parse(nlohmann::json::parse(R"({"characters": [{"id": 1}]})"), &error));
  EXPECT_NE(error.find("prefab"), std::string::npos);
}

}  // namespace
