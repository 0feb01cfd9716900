#pragma once
// Interface-free rules of the level buttons and the level pop-up: the arc of stars under a
// button, the text of a challenge row, and the energy a play costs.
#include <functional>
#include <optional>
#include <string>

#include "content/Data.h"
#include "engine/core/Math.h"
#include "content/PlayerProfile.h"

// Star i of n under a level button: where it sits and whether it is full.
struct StarPose {
  engine::Vec2 position{0, 0};
  bool full = false;
  float scale = 1.0f;
};
// 25 degrees between stars on a circle of radius 60, centred under the button.
StarPose StarPoseOf(int _i, int _n, int _completed);

// The shortest general decimal form of a goal value: 1500 -> "1500", 2.5 -> "2.5".
std::string FormatTargetValue(float _value);

// The description of one challenge row: a term and, for most kinds, its "VALUE".
struct ChallengeText {
  std::string term;
  std::optional<std::string> value;
};
// `_translate` gives the translation of an area's lower-cased target name.
ChallengeText ChallengeTextOf(const Data::Challenge& _challenge,
                              const std::function<std::string(const std::string&)>& _translate);

// The energy a play start takes (the level pop-up's play and the game-over restart).
struct PlayEnergy {
  int energy = 0;
  DateTime energyTime;
  bool unlimitedEnergy = false;
  bool useEnergy = false;
};
// False (nothing changed) when the play is refused for lack of energy. Otherwise the refill clock
// starts now when the energy was full, and one energy is taken, never below 0.
bool SpendPlayEnergy(PlayEnergy& _e, const DateTime& _now, int _baseEnergy = PlayerProfile::baseEnergy);
