#pragma once
// Interface-free rules of the world map's side buttons: which star-road button shows and with
// which reward icon, the daily-gift and starter-pack countdowns, and which two characters a
// star gate gives.
#include <string>
#include <vector>

#include "content/Enums.h"

namespace maprules {

// One star-road station as the button needs it.
struct Station {
  int starCount = 0;
  bool collected = false;
  starRoadReward reward = starRoadReward::Coins;  ///< the shown variant's reward
};

struct StarRoadButton {
  bool claim = false;  ///< the claim variant (a reached, unclaimed station) instead of the plain one
  starRoadReward icon = starRoadReward::Coins;
};

// The first station that is not both reached and collected decides: reached, it can be claimed;
// still ahead, it is the next goal. With every station reached and collected, the plain button
// with the coins icon.
StarRoadButton StarRoadButtonFor(int _stars, const std::vector<Station>& _stations);

// "HH:MM:SS" of a remaining time in whole seconds (negative reads as 0; hours run past 24).
std::string CountdownText(long long _seconds);

struct PackTimer {
  bool shown = false;
  std::string hours, minutes, seconds;  ///< two digits each; hours include whole days
};

// The starter-pack button: hidden once bought or while not offered; shown with its countdown
// (whole seconds, rounded down) while the offer's end lies in the future.
PackTimer StarterPackTimer(bool _enabled, bool _purchased, double _secondsLeft);

// The two characters a star gate gives, by how far the map is open (location ids 3 to 6).
struct GatePrize {
  int character1 = 0, character2 = 0;
};
GatePrize GateGiftCharacters(bool _unlocked3, bool _unlocked4, bool _unlocked5, bool _unlocked6);

inline constexpr int kGateGiftCoins = 500;  ///< given instead of a character that is complete already

}  // namespace maprules
