// Checks of the built content that the game relies on but cannot enforce while building.
#include <fmt/format.h>

#include <map>

#include "content/Data.h"

std::vector<std::string> Data::CheckStoryLevels() const {
  std::vector<std::string> problems;
  for (size_t s = 0; s < pirateLevelIds.size(); ++s) {
    for (size_t p = 0; p < pirateLevelIds[s].size(); ++p) {
      const std::string& uid = pirateLevelIds[s][p];
      int matches = 0;
      for (const auto& loc : locations.items)
        for (const auto& level : loc->levels)
          if (level->uid == uid) ++matches;
      bool inPirateWorld = false;
      for (const auto& level : pirateLevels)
        if (level->uid == uid) inPirateWorld = true;
      std::string where = fmt::format("pirate story {} level {}", s, p);
      if (matches == 0)
        problems.push_back(fmt::format("{}: no level has uid '{}'", where, uid));
      else if (matches > 1)
        problems.push_back(fmt::format("{}: uid '{}' names {} levels", where, uid, matches));
      if (matches > 0 && !inPirateWorld)
        problems.push_back(fmt::format("{}: level '{}' is not in the pirate world", where, uid));
    }
  }
  return problems;
}

std::vector<std::string> Data::CheckLevelUids() const {
  std::vector<std::string> problems;
  std::map<std::string, int> uses;
  for (const auto& loc : locations.items) {
    for (const auto& level : loc->levels) {
      if (level->uid.empty()) {
        problems.push_back(fmt::format("location {} level '{}': empty uid", loc->id, level->name));
        continue;
      }
      if (level->uid.find(',') != std::string::npos)
        problems.push_back(fmt::format("location {} level '{}': uid '{}' holds a comma", loc->id, level->name,
                                       level->uid));
      if (++uses[level->uid] == 2)
        problems.push_back(fmt::format("uid '{}' is used by more than one level", level->uid));
    }
  }
  return problems;
}
