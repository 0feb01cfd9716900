#pragma once
// Interface-free rules of the prize machine: which prize a spin gives (the schedule over the
// number of paid spins, the skin sets, the pools of characters with locked parts and the
// fallbacks), the amounts of energy and coins prizes, and the first-spin tutorial's coins.
//
// The schedule: spins 1 to 18 walk through the four skin sets (three draws each) with free
// draws between them; from spin 19 on, every ten spins start a new current character
// (`skinSet`), give two more of its parts and some chance draws. A draw that finds no part falls
// back to energy (when energy is limited), else a part of any eligible character, else coins.
#include <vector>

#include "content/Enums.h"

namespace engine {
class Random;
}

namespace prizerules {

constexpr int kScheduleLength = 18;  ///< paid spins of the fixed table
constexpr int kCycleLength = 10;     ///< paid spins of one later cycle
constexpr int kCoinsMin = 50;        ///< a coins prize is kCoinsMin..kCoinsMax
constexpr int kCoinsMax = 100;

// A character of the content table as the draws see it.
struct Candidate {
  int id = 0;
  bool headUnlocked = false, bodyUnlocked = false, legsUnlocked = false;
  bool starRoad = false, special = false;
  bool HasLockedPart() const { return !headUnlocked || !bodyUnlocked || !legsUnlocked; }
};

// The profile's prize-machine values a draw reads and changes (`skinSet`).
struct SkinSets {
  int skinSet1 = 1, skinSet2 = 2, skinSet3 = 3, skinSet4 = 4;
  int skinSet = -1;  ///< the current character of the later cycles; -1 none
  friend bool operator==(const SkinSets&, const SkinSets&) = default;
};

// What a spin gives: a part (`characterId`, `part` as Data::kHead/kBody/kLegs), or an amount of
// energy or coins (`value`).
struct Prize {
  prizeType prize = prizeType::Coins;
  int characterId = -1;
  int part = -1;
  int value = 0;
  friend bool operator==(const Prize&, const Prize&) = default;
};

// What the primary draw of a paid spin count looks for.
enum class DrawRule {
  SkinSet1,
  SkinSet2,
  SkinSet3,
  SkinSet4,
  NewCycle,          ///< skinSet = -1, then the pool outside the sets (spin 10)
  EnergyOrOutside,   ///< no part when energy is limited, else the pool outside the sets
  CycleStart,        ///< skinSet = -1; outside the sets, else (energy unlimited) any; becomes skinSet
  CurrentCharacter,  ///< the current cycle's skinSet
  Chance,            ///< half the time the pool outside the sets, else no part
  NoPart,
};
// The rule of the `_spinCount`-th paid spin (0 before any: the tutorial's rule).
DrawRule RuleFor(int _spinCount);

// Characters with a locked part that are neither star-road nor special ("any character"), and
// those of them whose id is none of the five skin sets ("outside the sets"); ids, in table order.
std::vector<int> AnyCharacterPool(const std::vector<Candidate>& _characters);
std::vector<int> PoolOutsideSets(const std::vector<Candidate>& _characters, const SkinSets& _sets);

// The primary draw of spin `_spinCount`: a part prize, or none (prize Energy with no character)
// when it finds none. May change `_sets.skinSet` as the rule says.
Prize PrimaryDraw(int _spinCount, bool _energyLimited, SkinSets& _sets, const std::vector<Candidate>& _characters,
                  engine::Random& _random);
// When the primary draw found nothing: energy when it is limited, else a part of any character,
// else coins.
Prize Fallback(bool _energyLimited, const std::vector<Candidate>& _characters, engine::Random& _random);
// The whole draw of a spin: the primary draw, then the fallback.
Prize PickPrize(int _spinCount, bool _energyLimited, SkinSets& _sets, const std::vector<Candidate>& _characters,
                engine::Random& _random);

// The energy of an energy prize for `_u` in [0, 1]: 3 up to 0.5, 5 up to 0.8, else 10.
int EnergyAmount(float _u);

// The coins the first-spin tutorial leaves the player: at least 1.5 times the spin's cost,
// never fewer than before.
int TutorialCoins(int _coinsCount, int _spinCost);

// The reel's texture offset `_elapsed` seconds into a spin of `_duration` seconds: from -3 easing
// out to 0 (cubic), 0 once the spin is over.
float ReelOffset(float _elapsed, float _duration);

}  // namespace prizerules
