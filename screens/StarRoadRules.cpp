/*
 * Computes the star road's display and rewards from a star total and an ordered list of stations.
 * StationStates is the base: ClaimableStation searches its result, and FocusStation builds on
 * both, so the claim rule lives in one place. ProgressAt works from the star counts alone and
 * ignores what was collected. The remaining functions map a reward kind to its texts, amount and
 * dialog layout.
 */
#include "screens/StarRoadRules.h"

#include <algorithm>

#include "engine/core/Random.h"

namespace starroad {

std::vector<StationState> StationStates(int _stars, const std::vector<Station>& _stations) {
  std::vector<StationState> states;
  states.reserve(_stations.size());
  bool claimableSeen = false;
  for (const Station& s : _stations) {
    // The star check comes first, so a collected station above the current total still counts as
    // Ahead. With 25 stars and stations at 10 (collected), 20, 25 and 30, the states are
    // Collected, Claimable, Reached, Ahead.
    if (_stars < s.starCount) states.push_back(StationState::Ahead);
    else if (s.collected) states.push_back(StationState::Collected);
    else {
      states.push_back(claimableSeen ? StationState::Reached : StationState::Claimable);
      claimableSeen = true;
    }
  }
  return states;
}

int ClaimableStation(int _stars, const std::vector<Station>& _stations) {
  const std::vector<StationState> states = StationStates(_stars, _stations);
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i] == StationState::Claimable) return static_cast<int>(i);
  return -1;
}

int FocusStation(int _stars, const std::vector<Station>& _stations) {
  const int claimable = ClaimableStation(_stars, _stations);
  if (claimable >= 0) return claimable;
  const std::vector<StationState> states = StationStates(_stars, _stations);
  int last = 0;
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i] == StationState::Collected) last = static_cast<int>(i);
  return last;
}

Progress ProgressAt(int _stars, const std::vector<Station>& _stations) {
  Progress p;
  const size_t n = _stations.size();
  // Written as i + 1 < n because n - 1 would wrap around for an empty list. Stars must ascend
  // along the list for the interval and the reached count to fit together.
  for (size_t i = 0; i + 1 < n; ++i) {
    const int a = _stations[i].starCount, b = _stations[i + 1].starCount;
    if (a <= _stars && _stars < b) {
      p.intervalStart = a;
      p.intervalEnd = b;
    }
    if (a <= _stars) ++p.reached;
  }
  // The divisor cannot be zero: a chosen interval has a <= stars < b, and the default one is
  // 0..10. For stations 10, 20, 30 and 12 stars, x is 0.2, eased to 0.236, which keeps the marker
  // visibly off both stations.
  p.x = static_cast<float>(_stars - p.intervalStart) / static_cast<float>(p.intervalEnd - p.intervalStart);
  if (p.x > 0.0f && p.x < 1.0f) p.x = 0.06f + 0.88f * p.x;
  // Each reached station adds one hundredth and x at most one more. In the same example reached is
  // 1, so fill is 0.01236 and markerY is 66.08 - 150 + 3 = -80.92.
  p.fill = p.x < 0.0f ? 0.0f
                      : std::clamp(static_cast<float>(p.reached) / 100.0f + 0.01f * std::clamp(p.x, 0.0f, 1.0f), 0.0f,
                                   1.0f);
  const float along = (p.x + static_cast<float>(p.reached) - 1.0f) * kYSpacing;
  p.markerY = along + kFirstStationY + 3.0f;
  p.fillTopY = along - 640.0f + 3.0f;
  return p;
}

bool StationInView(float _stationY, float _offset, float _baseY, float _viewHeight, float _stationHeight) {
  const float middle = _stationY + _offset + _baseY;
  return middle - _stationHeight / 2.0f >= 0.0f && middle + _stationHeight / 2.0f <= _viewHeight;
}

std::string RewardValueText(starRoadReward _kind) {
  if (_kind == starRoadReward::Coins) return "x" + std::to_string(kCoinsReward);
  if (_kind == starRoadReward::Bones) return "x" + std::to_string(kBonesReward);
  return "x1";
}

// The terms do not follow the kind names: Body uses reward_Torso, while reward_Body names the full
// character.
std::string RewardTerm(starRoadReward _kind) {
  switch (_kind) {
    case starRoadReward::Coins: return "reward_Coins";
    case starRoadReward::Head: return "reward_Head";
    case starRoadReward::Body: return "reward_Torso";
    case starRoadReward::Legs: return "reward_Legs";
    case starRoadReward::FullCharacter: return "reward_Body";
    case starRoadReward::Energy: return "reward_Energy";
    case starRoadReward::Bones: return "reward_Bones";
  }
  return "";
}

int RewardAmount(starRoadReward _kind, engine::Random& _random) {
  switch (_kind) {
    case starRoadReward::Coins: return kCoinsReward;
    case starRoadReward::Bones: return kBonesReward;
    // The + 1 is there because the upper bound is exclusive, so that kEnergyMax itself can be
    // drawn.
    case starRoadReward::Energy: return _random.Range(kEnergyMin, kEnergyMax + 1);
    default: return 0;
  }
}

ClaimLook ClaimLookFor(starRoadReward _kind) {
  ClaimLook l;
  switch (_kind) {
    case starRoadReward::Head:
      l = {{611, 400}, true, {0, -670}, 2.0f, true, false, false};
      break;
    case starRoadReward::Body:
      l = {{611, 500}, true, {0, -440}, 1.3f, false, true, false};
      break;
    case starRoadReward::Legs:
      l = {{611, 500}, true, {0, -280}, 1.0f, false, false, true};
      break;
    case starRoadReward::FullCharacter:
      l = {{611, 600}, true, {0, -410}, 1.1f, true, true, true};
      break;
    default: break;
  }
  return l;
}

}  // namespace starroad
