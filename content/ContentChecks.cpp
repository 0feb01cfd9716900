// Checks of the built content that the game relies on but cannot enforce while building.
#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <utility>

#include "content/Data.h"

// Collects the story uids first, then looks each one up in all locations and in pirateLevels, so
// the tables must be built before the call. One uid can yield two problems, being ambiguous and
// outside the pirate world.
std::vector<std::string> Data::CheckStoryLevels() const {
  // Each distinct uid once, with every story place that names it.
  std::vector<std::pair<std::string, std::string>> uids;
  for (size_t s = 0; s < pirateLevelIds.size(); ++s) {
    for (size_t p = 0; p < pirateLevelIds[s].size(); ++p) {
      const std::string& uid = pirateLevelIds[s][p];
      std::string place = fmt::format("story {} level {}", s, p);
      // A linear search over a vector keeps uids in the order the stories first name them. A
      // repeat extends the text, as in "story 0 level 1, story 2 level 0".
      auto it = std::find_if(uids.begin(), uids.end(), [&](const auto& u) { return u.first == uid; });
      if (it == uids.end()) uids.emplace_back(uid, place);
      else it->second += ", " + place;
    }
  }
  std::vector<std::string> problems;
  for (const auto& [uid, places] : uids) {
    int matches = 0;
    for (const auto& loc : locations.items)
      for (const auto& level : loc->levels)
        if (level->uid == uid) ++matches;
    bool inPirateWorld = false;
    for (const auto& level : pirateLevels)
      if (level->uid == uid) inPirateWorld = true;
    if (matches == 0)
      problems.push_back(fmt::format("pirate {}: no level has uid '{}'", places, uid));
    else if (matches > 1)
      problems.push_back(fmt::format("pirate {}: uid '{}' names {} levels", places, uid, matches));
    // A uid that matches no level was reported above, so it is not reported a second time here.
    if (matches > 0 && !inPirateWorld)
      problems.push_back(fmt::format("pirate {}: level '{}' is not in the pirate world", places, uid));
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
        // Empty uids are not counted, so several of them are not also reported as a repeated uid.
        continue;
      }
      if (level->uid.find(',') != std::string::npos)
        problems.push_back(fmt::format("location {} level '{}': uid '{}' holds a comma", loc->id, level->name,
                                       level->uid));
      // Testing for exactly 2 reports a repeated uid once, on its second use, even if four levels
      // share it.
      if (++uses[level->uid] == 2)
        problems.push_back(fmt::format("uid '{}' is used by more than one level", level->uid));
    }
  }
  return problems;
}
