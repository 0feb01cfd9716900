// Content progress lands in the store with the profile at a save point and is read back by the
// next start of the game on the same data folder.
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "content/Data.h"
#include "engine/prefs/SqlitePrefStore.h"
#include "engine/scene/Templates.h"
#include "support/GameFixture.h"

namespace {

// Level objects for the first two locations of the shipped list, in place of authored ones:
// three levels each, with goals.
class LevelTemplates {
 public:
  // The shipped templates are loaded first if there are none. Registering first would leave the
  // name list non-empty, and this check would then skip the directory.
  LevelTemplates() {
    auto& templates = engine::Templates::Global();
    if (templates.Names().empty()) templates.LoadDirectory(zdtest::AssetsDir() + "/templates");
    Register("Locations/Backyard/Levels0", 1, true);
    Register("Locations/Harbour/Levels0", 2, false);
  }
  ~LevelTemplates() { engine::Templates::Global().Clear(); }  // the next game loads the shipped ones

 private:
  // Builds a parent with three children, each a level with three goals. Ids are padded to three
  // digits, so location 1 gives 1-001 to 1-003; just the first level can start unlocked, and only
  // where firstUnlocked is set.
  static void Register(const std::string& name, int locationId, bool firstUnlocked) {
    nlohmann::json levels = nlohmann::json::array();
    for (int i = 1; i <= 3; ++i) {
      nlohmann::json goals = {{{"id", 1}, {"type", "LandOnTarget"}},
                              {{"id", 2}, {"type", "Score"}, {"targetValue", 500}},
                              {{"id", 3}, {"type", "FrontFlips"}, {"targetValue", 2}}};
      // The braces matter: the outer pair around the component makes an array with one object in
      // it. With one pair fewer the JSON library would build a plain object instead.
      levels.push_back({{"name", fmt::format("Level{}", i)},
                        {"components",
                         {{{"type", "LevelDefinition"},
                           {"uniqueId", fmt::format("{}-{:03}", locationId, i)},
                           {"unlocked", firstUnlocked && i == 1},
                           {"challenges", goals}}}}});
    }
    engine::Templates::Global().RegisterJson(name, {{"name", "Levels0"}, {"children", levels}}, "test levels");
  }
};

// What the player sees of their progress.
std::vector<std::string> Progress(const MainScene& game) {
  // Flattens progress into text lines, so two games can be compared as lists and a mismatch shows
  // the very line that differs. A value that is not written here is not compared.
  const Data& d = *game.data;
  std::vector<std::string> lines;
  for (const auto& loc : d.locations.items) {
    lines.push_back(fmt::format("location {} unlocked {}", loc->id, loc->unlocked));
    for (const auto& l : loc->levels)
      lines.push_back(fmt::format("level {} unlocked {} stars {} best {} {} {} {}", l->uid, l->unlocked,
                                  l->GetCompletedChallengesCount(), l->highscore, l->highbones, l->highfrontflips,
                                  l->highbackflips));
  }
  for (const auto& c : d.characters)
    lines.push_back(fmt::format("character {} {}{}{}", c->id, c->headUnlocked, c->bodyUnlocked, c->legsUnlocked));
  lines.push_back(fmt::format("worn {} {} {}", d.selectedHeadIndex, d.selectedBodyIndex, d.selectedLegsIndex));
  lines.push_back(fmt::format("selected location {} stars {}", d.selectedLocationId, d.GetUnlockedStarsCount()));
  // One digit per reward in list order, so a reward marked at the wrong place changes the string
  // even if the number collected is the same.
  std::string stations;
  for (const auto& s : d.starRoadRewards) stations += s->collected ? '1' : '0';
  lines.push_back("star road " + stations);
  // Coins come from the game state and the rest from Data, so the comparison covers both halves of
  // a save.
  lines.push_back(fmt::format("coins {}", game.gameState->coinsCount));
  return lines;
}

TEST(ProgressPersistence, ASavePointIsReadBackByTheNextStart) {
  zdtest::TempDir dir("progress-persistence");
  // Must exist before the first game is made, as Data reads its levels while starting. It outlives
  // both games, so the second start finds the same levels.
  LevelTemplates levels;
  std::vector<std::string> saved;
  std::string firstLevelValue;
  {
    auto game = zdtest::MakeGame(dir.path());
    Data& d = *game->data;
    ASSERT_TRUE(d.IsLoaded());
    Data::Location* backyard = d.GetLocation(1);
    Data::Location* harbour = d.GetLocation(2);
    ASSERT_TRUE(backyard && harbour);
    ASSERT_EQ(backyard->levels.size(), 3u);
    ASSERT_EQ(harbour->levels.size(), 3u);

    for (const auto& l : backyard->levels) {
      l->unlocked = true;
      // Offset by the level's index so the levels carry different scores, and a record read back
      // into the wrong level shows up.
      l->highscore = 300 + static_cast<int>(l->index);
      l->highbones = 12;
      l->highfrontflips = 2;
      l->highbackflips = 1;
      l->challenges[0]->completed = true;
    }
    // A second goal on the first level. With one goal on each of the three levels this makes 3 + 1
    // = 4 stars, the number expected after the restart.
    backyard->levels[0]->challenges[2]->completed = true;
    harbour->unlocked = true;
    harbour->levels[0]->unlocked = true;
    harbour->levels[0]->isNew = true;
    d.GetCharacter(9)->headUnlocked = true;
    d.GetCharacter(48)->legsUnlocked = true;
    // The selection holds positions in the character list, not ids, so the ids are converted
    // first.
    d.selectedHeadIndex = d.GetCharacterIndex(9);
    d.selectedLegsIndex = d.GetCharacterIndex(48);
    d.selectedLocationId = 2;
    d.starRoadRewards[0]->collected = true;
    game->gameState->coinsCount = 77;

    // One call on the game state has to store the content progress as well as the profile; nothing
    // else is saved before the file is read.
    ASSERT_TRUE(game->gameState->SaveBase());
    saved = Progress(*game);

    // The save point made it durable: a second reader of the file already sees it.
    engine::SqlitePrefStore reader(dir.path() + "/prefs.db");
    // Read through a separate store while the first game is still running, so the value cannot
    // come from a save made at shutdown.
    firstLevelValue = reader.GetString("lo0le0linfo");
    EXPECT_EQ(reader.GetString("ch11info"), "9,1,0,0");
  }
  // A search for the prefix at position 0 only, which means "starts with". The rest of the record
  // is left open.
  EXPECT_EQ(firstLevelValue.rfind("1-001,1,0,", 0), 0u) << firstLevelValue;

  // The first game was destroyed at the end of its block, so this one has just the data folder to
  // restore from.
  auto again = zdtest::MakeGame(dir.path());
  ASSERT_TRUE(again->data->IsLoaded());
  EXPECT_EQ(Progress(*again), saved);
  EXPECT_EQ(again->data->GetUnlockedStarsCount(), 4);
  EXPECT_FALSE(again->data->characters[static_cast<size_t>(again->data->selectedHeadIndex)]->headMesh.empty())
      << "the worn models are loaded with the progress";
}

// A return to a fresh install (the account deletion) takes the profile's balances and tutorial
// marks with the content progress.
TEST(ProgressPersistence, AReturnToAFreshInstallReachesTheProfile) {
  auto game = zdtest::MakeGame();
  GameState& p = *game->gameState;
  p.coinsCount = 120;
  p.bonesCount = 9;
  p.spinCount = 2;
  // Set to a value other than the base amount, so that the return to it can be seen.
  p.energyCount = 3;
  p.tutorialFinished = p.tutorialSpinFinished = p.tutorialBackflipFinished = true;
  p.tutorialContinuousJumpFinished = p.tutorialPirateWorldFinished = true;
  // Called on Data, yet the checks below read the game state: the reset has to reach across to the
  // profile.
  game->data->LockAll();
  EXPECT_EQ(p.coinsCount + p.bonesCount + p.spinCount, 0);
  // Energy goes back to its starting amount and not to zero like the balances above.
  EXPECT_EQ(p.energyCount, PlayerProfile::baseEnergy);
  // The marks are joined with or, so a single one left standing fails the check.
  EXPECT_FALSE(p.tutorialFinished || p.tutorialSpinFinished || p.tutorialBackflipFinished ||
               p.tutorialContinuousJumpFinished || p.tutorialPirateWorldFinished);
}

}  // namespace
