#pragma once
// The analytics match report sent at the end of each play.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

struct MatchFacts {
  int duration = 0;  ///< whole s of the play
  int levelId = 0;   ///< the level's number
  std::string worldId;  ///< the location's name
  std::vector<nlohmann::json> achievements;
  bool landedOnTarget = false;
  int energy = 0;  ///< the energy balance after the play
};

class MatchReport {
 public:
  virtual ~MatchReport() = default;
  virtual void SendMatch(const MatchFacts& _facts) = 0;
};
