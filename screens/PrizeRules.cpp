/*
 * Decides what a spin of the prize machine gives. PickPrize runs PrimaryDraw, which turns the spin
 * count into a rule through RuleFor and looks for a locked part, and only when that finds none
 * does Fallback supply energy, a part or coins. The one value carried from spin to spin is the
 * caller's skinSet, which a cycle's first spin fills and later spins of that cycle read.
 * Candidates are only read here, so granting the prize is left to the caller.
 */
#include "screens/PrizeRules.h"

#include <algorithm>
#include <cmath>

#include "content/Data.h"
#include "content/PlayerProfile.h"
#include "engine/core/Random.h"

namespace prizerules {
namespace {

// Marks a draw that found nothing. Found looks at the prize type alone, so this zero-energy value
// has to be replaced by Fallback before it counts as a real prize.
Prize NoPart() { return {prizeType::Energy, -1, -1, 0}; }
bool Found(const Prize& _p) { return _p.prize == prizeType::BodyPart; }

bool Eligible(const Candidate& _c) { return _c.HasLockedPart() && !_c.starRoad && !_c.special; }

// GetCharacterPieceOrEnergy: a random locked part of the character of id `_id`; none when the
// id names no character or the character is complete.
Prize PieceOf(int _id, const std::vector<Candidate>& _characters, engine::Random& _random) {
  // An id of -1, the empty skinSet, takes this path too and gives no part as long as no candidate
  // carries that id.
  const auto it = std::find_if(_characters.begin(), _characters.end(), [&](const Candidate& c) { return c.id == _id; });
  if (it == _characters.end()) return NoPart();
  const int part = RandomLockedPart(!it->headUnlocked, !it->bodyUnlocked, !it->legsUnlocked, _random);
  if (part == Data::kNoPart) return NoPart();
  return {prizeType::BodyPart, _id, part, 0};
}

// A uniform choice from a pool (shuffled, its first taken) and a random locked part of it.
Prize FromPool(const std::vector<int>& _pool, const std::vector<Candidate>& _characters, engine::Random& _random) {
  if (_pool.empty()) return NoPart();
  // Each character in the pool has the same chance, however many parts it still lacks. The early
  // return above keeps front() off an empty list.
  const int id = PlayerProfile::Randomize(_pool, _random).front();
  return PieceOf(id, _characters, _random);
}

int SkinSetOf(DrawRule _rule, const SkinSets& _sets) {
  switch (_rule) {
    case DrawRule::SkinSet1: return _sets.skinSet1;
    case DrawRule::SkinSet2: return _sets.skinSet2;
    case DrawRule::SkinSet3: return _sets.skinSet3;
    case DrawRule::SkinSet4: return _sets.skinSet4;
    default: return _sets.skinSet;
  }
}

}  // namespace

DrawRule RuleFor(int _spinCount) {
  // Negative counts are treated as 0, which falls under EnergyOrOutside.
  const int c = std::max(0, _spinCount);
  if (c <= kScheduleLength) {
    switch (c) {
      case 1: case 4: case 6: return DrawRule::SkinSet1;
      case 3: case 8: case 12: return DrawRule::SkinSet2;
      case 7: case 11: case 14: return DrawRule::SkinSet3;
      case 15: case 16: case 18: return DrawRule::SkinSet4;
      case 10: return DrawRule::NewCycle;
      default: return DrawRule::EnergyOrOutside;  // 0, 2, 5, 9, 13, 17
    }
  }
  // Spin 19 gives 1 and starts a cycle, spins 22 and 28 give 4 and 0 and draw from its character,
  // and spin 29 starts the next one.
  switch ((c - kScheduleLength) % kCycleLength) {
    case 1: return DrawRule::CycleStart;
    case 4: case 0: return DrawRule::CurrentCharacter;
    case 3: case 5: case 7: case 8: return DrawRule::Chance;
    default: return DrawRule::NoPart;  // 2, 6, 9
  }
}

std::vector<int> AnyCharacterPool(const std::vector<Candidate>& _characters) {
  std::vector<int> ids;
  for (const Candidate& c : _characters)
    if (Eligible(c)) ids.push_back(c.id);
  return ids;
}

std::vector<int> PoolOutsideSets(const std::vector<Candidate>& _characters, const SkinSets& _sets) {
  std::vector<int> ids;
  for (const Candidate& c : _characters)
    if (Eligible(c) && c.id != _sets.skinSet1 && c.id != _sets.skinSet2 && c.id != _sets.skinSet3 &&
        c.id != _sets.skinSet4 && c.id != _sets.skinSet)
      ids.push_back(c.id);
  return ids;
}

Prize PrimaryDraw(int _spinCount, bool _energyLimited, SkinSets& _sets, const std::vector<Candidate>& _characters,
                  engine::Random& _random) {
  const DrawRule rule = RuleFor(_spinCount);
  switch (rule) {
    case DrawRule::SkinSet1:
    case DrawRule::SkinSet2:
    case DrawRule::SkinSet3:
    case DrawRule::SkinSet4:
    case DrawRule::CurrentCharacter: return PieceOf(SkinSetOf(rule, _sets), _characters, _random);
    case DrawRule::NewCycle:
      // Cleared before the pool is built, so the previous current character is no longer excluded
      // from it.
      _sets.skinSet = -1;
      return FromPool(PoolOutsideSets(_characters, _sets), _characters, _random);
    case DrawRule::EnergyOrOutside:
      if (_energyLimited) return NoPart();
      return FromPool(PoolOutsideSets(_characters, _sets), _characters, _random);
    case DrawRule::CycleStart: {
      _sets.skinSet = -1;
      Prize p = FromPool(PoolOutsideSets(_characters, _sets), _characters, _random);
      // With limited energy this wider search is skipped, and the spin ends in an energy prize
      // instead.
      if (!Found(p) && !_energyLimited) p = FromPool(AnyCharacterPool(_characters), _characters, _random);
      // skinSet stays -1 here, so the cycle's later CurrentCharacter draws have no character set.
      if (!Found(p)) return p;
      // The character found becomes the cycle's, and its part is drawn again.
      _sets.skinSet = p.characterId;
      // The candidates have not changed since the first draw, so the chosen character still has a
      // locked part to give.
      return PieceOf(_sets.skinSet, _characters, _random);
    }
    case DrawRule::Chance:
      if (_random.Value() > 0.5f) return FromPool(PoolOutsideSets(_characters, _sets), _characters, _random);
      return NoPart();
    case DrawRule::NoPart: return NoPart();
  }
  return NoPart();
}

Prize Fallback(bool _energyLimited, const std::vector<Candidate>& _characters, engine::Random& _random) {
  if (_energyLimited) return {prizeType::Energy, -1, -1, EnergyAmount(_random.Value())};
  if (Prize p = FromPool(AnyCharacterPool(_characters), _characters, _random); Found(p)) return p;
  // The + 1 is there because Range leaves out its upper bound, and kCoinsMax itself should be
  // possible.
  return {prizeType::Coins, -1, -1, _random.Range(kCoinsMin, kCoinsMax + 1)};
}

Prize PickPrize(int _spinCount, bool _energyLimited, SkinSets& _sets, const std::vector<Candidate>& _characters,
                engine::Random& _random) {
  if (Prize p = PrimaryDraw(_spinCount, _energyLimited, _sets, _characters, _random); Found(p)) return p;
  return Fallback(_energyLimited, _characters, _random);
}

int EnergyAmount(float _u) {
  struct Entry {
    float weight;
    int amount;
  };
  constexpr Entry kEntries[] = {{25.0f / 50.0f, 3}, {15.0f / 50.0f, 5}, {10.0f / 50.0f, 10}};
  float s = 0.0f;
  for (const Entry& e : kEntries) {
    // Both ends count, so a value on a shared edge goes to the earlier entry: 0.5 gives 3, not 5.
    if (_u >= s && _u <= s + e.weight) return e.amount;
    s += e.weight;
  }
  return kEntries[2].amount;  // rounding at the top end
}

int TutorialCoins(int _coinsCount, int _spinCost) {
  // Rounds down to whole coins: a cost of 75 gives 112. A negative cost counts as 0.
  const int least = static_cast<int>(std::floor(1.5 * std::max(0, _spinCost)));
  return std::max(_coinsCount, least);
}

float ReelOffset(float _elapsed, float _duration) {
  if (_duration <= 0.0f || _elapsed > _duration) return 0.0f;
  // Halfway through, the cube of 0.5 is 0.125 and the offset -0.375, so most of the travel happens
  // early. The clamp holds the offset at -3 if the elapsed time is negative.
  const float k = std::clamp(std::pow(1.0f - _elapsed / _duration, 3.0f), 0.0f, 1.0f);
  return -3.0f * k;
}

}  // namespace prizerules
