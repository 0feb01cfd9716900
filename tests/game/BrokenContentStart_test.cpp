// The game starts on content with a broken file: the file is named in the log and skipped, what
// does not depend on it still loads, and what the game cannot start without is named.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "content/Data.h"
#include "engine/core/Log.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/Templates.h"
#include "support/GameFixture.h"

namespace {

namespace fs = std::filesystem;

struct StartCase {
  const char* name;
  const char* file;      ///< under the assets folder
  const char* contents;  ///< what the file is replaced with
  const char* logged;    ///< a fragment of the log line (or of the start-up error) that names it
  bool starts;           ///< whether the game can start without it
};

const StartCase kCases[] = {
    {"empty levels", "templates/Locations/Backyard/Levels0.json", "", "Backyard/Levels0.json: malformed JSON", true},
    {"levels that are a list", "templates/Locations/Backyard/Levels0.json", "[]",
     "Backyard/Levels0.json: a template must be a JSON object; template 'Locations/Backyard/Levels0' skipped", true},
    {"levels holding NaN", "templates/Locations/Backyard/Levels0.json", R"({"name": "Backyard", "layer": NaN})",
     "Backyard/Levels0.json: malformed JSON", true},
    {"truncated scenery", "templates/Locations/Harbour/Scenery0.json", R"({"name": "Scenery", "children": [)",
     "Harbour/Scenery0.json: malformed JSON", true},
    {"levels of the wrong types", "templates/Locations/Canyon/Levels0.json", R"({"name": "Canyon", "layer": "high"})",
     "Data: location 3 sublocation 0: ", true},
    {"truncated screen layout", "ui/Info.json", "{", "Info.json: malformed JSON", true},
    {"truncated interface root", "ui/GameUI.json", "{", "the interface cannot be built: ", false},
    {"racer that is a list", "templates/Prefabs/GamePlayer.json", "[]",
     "template 'Prefabs/GamePlayer' not found (its file was skipped: ", false},
};

TEST(BrokenContentStartTest, ABrokenFileIsNamedAndSkippedAndTheRestLoads) {
  for (const StartCase& c : kCases) {
    SCOPED_TRACE(c.name);
    zdtest::TempDir dir("broken-start");
    const fs::path assets = fs::path(dir.path()) / "assets";
    fs::copy(zdtest::AssetsDir(), assets, fs::copy_options::recursive);
    std::ofstream(assets / c.file, std::ios::binary | std::ios::trunc) << c.contents;

    engine::TemplateLibraryScope templates;
    engine::LogCapture log;
    MainSceneOptions o;
    o.assetsDir = assets.string();
    std::unique_ptr<MainScene> game;
    std::string error;
    try {
      game = std::make_unique<MainScene>(o);
    } catch (const engine::ContentError& e) {
      error = e.what();
    }
    if (!c.starts) {
      EXPECT_FALSE(game);
      EXPECT_NE(error.find(c.logged), std::string::npos) << error;
      continue;
    }
    ASSERT_TRUE(game) << error;
    EXPECT_TRUE(log.Contains(c.logged));
    // What depends on the file says so, naming it.
    for (const auto& line : log.Lines()) {
      if (line.find("Data: location") != std::string::npos) {
        EXPECT_NE(line.find("its levels are skipped"), std::string::npos) << line;
      }
    }
    // Every other location still has its levels, and the game runs.
    int withLevels = 0;
    for (const auto& loc : game->data->locations.items) withLevels += loc->levels.empty() ? 0 : 1;
    EXPECT_GE(withLevels, game->data->locations.Length() - 1);
    zdtest::RunFrames(*game, 30);
  }
}

}  // namespace
