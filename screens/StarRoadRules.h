#pragma once
// Interface-free rules of the star road: the state of each station, which station the track
// shows and which may be claimed, the fill and marker at the player's star total, and what a
// claim gives and how its dialog is laid out.
#include <string>
#include <vector>

#include "content/Enums.h"
#include "engine/core/Math.h"

namespace engine {
class Random;
}

namespace starroad {

constexpr float kYSpacing = 280.0f;       ///< vertical distance between stations, canvas units
constexpr float kFirstStationY = -150.0f;  ///< y of station 0 on the track
constexpr int kCoinsReward = 100;
constexpr int kBonesReward = 200;
constexpr int kEnergyMin = 5;  ///< an energy station gives kEnergyMin..kEnergyMax
constexpr int kEnergyMax = 10;

// UIReward.SetState values.
enum class StationState : int { Ahead = 0, Claimable = 1, Reached = 2, Collected = 3 };

struct Station {
  int starCount = 0;
  bool collected = false;
};

// One state per station, in order: stations are claimed one at a time from the bottom up, so only
// the first reached and unclaimed station is claimable.
std::vector<StationState> StationStates(int _stars, const std::vector<Station>& _stations);
// The station the track glides to: the first claimable one, else the last claimed one, else 0.
int FocusStation(int _stars, const std::vector<Station>& _stations);
// The one station that may be claimed now, or -1.
int ClaimableStation(int _stars, const std::vector<Station>& _stations);

// The fill of the track and where its marker and top cap stand.
struct Progress {
  int intervalStart = 0;  ///< star count of the station reached last (0 below the first)
  int intervalEnd = 10;   ///< star count of the next station
  int reached = 0;        ///< stations (all but the last) whose star count is reached
  float x = 0.0f;         ///< progress within the interval, eased into [0.06, 0.94] inside it
  float fill = 0.0f;      ///< vertical fill amount of the track, 0..1
  float markerY = 0.0f;
  float fillTopY = 0.0f;
};
Progress ProgressAt(int _stars, const std::vector<Station>& _stations);

// Whether a station stands wholly inside the track's view: `_stationY` its y on the road, `_offset`
// the scroll offset, `_baseY` the road's origin above the bottom of the view, `_viewHeight` and
// `_stationHeight` in canvas units. Stations out of view are switched off.
bool StationInView(float _stationY, float _offset, float _baseY, float _viewHeight, float _stationHeight);

// "x100" for coins, "x200" for bones, "x1" for every other kind (energy too, whatever it gives).
std::string RewardValueText(starRoadReward _kind);
// The localisation term of a kind's name ("reward_Coins" ...), "" for a value outside the kinds.
std::string RewardTerm(starRoadReward _kind);
// What a coin, energy or bones claim adds to its balance (energy drawn from `_random`); 0 for a
// character kind.
int RewardAmount(starRoadReward _kind, engine::Random& _random);

// How the claim dialog shows a kind: its panel size and, for character kinds, where the
// character display stands, its scale and the parts it shows.
struct ClaimLook {
  engine::Vec2 panelSize{611.0f, 400.0f};
  bool character = false;
  engine::Vec2 displayPosition{0, 0};
  float displayScale = 1.0f;
  bool head = false, body = false, legs = false;
};
ClaimLook ClaimLookFor(starRoadReward _kind);

}  // namespace starroad
