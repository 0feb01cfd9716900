// The prize machine's schedule: what each paid spin gives over the first 40 in both energy modes,
// how a dry pool falls back, and the amounts and the tutorial's coins.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "content/Data.h"
#include "engine/core/Random.h"
#include "screens/PrizeRules.h"

namespace {

using prizerules::Candidate;
using prizerules::Prize;
using prizerules::SkinSets;

// A table like the game's: 0 and 7 complete from the start, 1 to 4 the skin sets, 5 to 17
// outside them, 18 special and 19 of the star road (both locked, never drawn).
std::vector<Candidate> Table() {
  // Each id equals its place in the vector, and the schedule test relies on this when it reads
  // table[current] and table[id].
  std::vector<Candidate> t;
  for (int id = 0; id < 20; ++id) {
    Candidate c;
    c.id = id;
    c.headUnlocked = c.bodyUnlocked = c.legsUnlocked = id == 0 || id == 7;
    c.special = id == 18;
    c.starRoad = id == 19;
    t.push_back(c);
  }
  return t;
}

// Marks the part a prize gave, so that the next spin sees it as taken. PickPrize also accepts a
// const table, so the caller has to record the gift. A failed ASSERT here leaves only this helper,
// and the caller's loop goes on.
void Grant(std::vector<Candidate>& _t, const Prize& _p) {
  if (_p.prize != prizeType::BodyPart) return;
  for (Candidate& c : _t)
    if (c.id == _p.characterId) {
      // The order fixes the part numbers: 0 head, 1 body, 2 legs.
      bool* flag[] = {&c.headUnlocked, &c.bodyUnlocked, &c.legsUnlocked};
      ASSERT_GE(_p.part, 0);
      ASSERT_FALSE(*flag[_p.part]) << "a part given twice";
      *flag[_p.part] = true;
    }
}

bool InSets(int _id) { return _id >= 1 && _id <= 4; }

// What a spin of a count must give.
enum class Want {
  Set1, Set2, Set3, Set4,
  Outside,      ///< a part of a character outside the sets (and not the current one)
  NewCurrent,   ///< a part of a character outside the sets, which becomes the current one
  Current,      ///< a part of the current character
  Energy,       ///< 3, 5 or 10 energy
  AnyPart,      ///< a part of any eligible character
  OutsideOrEnergy,
  OutsideOrAny,
};

// The expected schedule, written out apart from RuleFor so that the two can disagree. Up to 18
// each skin set has exactly three counts, one for each part; from 19 on a cycle of ten repeats.
Want WantFor(int _c, bool _limited) {
  using W = Want;
  if (_c <= 18) {
    switch (_c) {
      case 1: case 4: case 6: return W::Set1;
      case 3: case 8: case 12: return W::Set2;
      case 7: case 11: case 14: return W::Set3;
      case 15: case 16: case 18: return W::Set4;
      case 10: return W::Outside;
      default: return _limited ? W::Energy : W::Outside;
    }
  }
  // Spin 19 gives 1 and starts a cycle, 22 gives 4, and 28 gives 0, the cycle's last spin; 29
  // gives 1 again.
  switch ((_c - 18) % 10) {
    case 1: return W::NewCurrent;
    case 4: case 0: return W::Current;
    // With free energy the fallback is a part of any character, which also covers the outside
    // ones, so the check for OutsideOrAny asks only for a part.
    case 3: case 5: case 7: case 8: return _limited ? W::OutsideOrEnergy : W::OutsideOrAny;
    default: return _limited ? W::Energy : W::AnyPart;
  }
}

bool IsEnergy(const Prize& _p) {
  return _p.prize == prizeType::Energy && (_p.value == 3 || _p.value == 5 || _p.value == 10);
}
bool IsPart(const Prize& _p) { return _p.prize == prizeType::BodyPart && _p.part >= 0 && _p.part <= 2; }
// A current of -1 matches no id and so excludes nobody. Ids 18 and 19 would pass here; the
// schedule test rejects them separately.
bool IsOutside(const Prize& _p, int _current) {
  return IsPart(_p) && !InSets(_p.characterId) && _p.characterId != _current;
}

TEST(PrizeRules, ScheduleOfTheFirstFortyPaidSpinsInBothEnergyModes) {
  for (const bool limited : {true, false}) {
    // Generator, table and sets are made anew for each mode but live through all its spins,
    // because later draws depend on the parts already given and on the current character.
    engine::Random random(limited ? 11 : 12);
    std::vector<Candidate> table = Table();
    SkinSets sets;
    // Counts 0 to 40 are 41 spins: the opening, two full cycles (19 to 28 and 29 to 38) and the
    // start of a third. Twelve go to the skin sets, so with free energy 29 parts come from the
    // other characters. Those hold 12 x 3 = 36, so the outside pool cannot run dry here.
    for (int c = 0; c <= 40; ++c) {
      SCOPED_TRACE("spin " + std::to_string(c) + (limited ? ", energy limited" : ", energy free"));
      // Read before the spin, since PickPrize may change sets.skinSet: a cycle start replaces it
      // and spin 10 clears it.
      const int current = sets.skinSet;
      const Prize p = prizerules::PickPrize(c, limited, sets, table, random);
      const int id = p.characterId;
      EXPECT_NE(id, 18) << "a special character";
      EXPECT_NE(id, 19) << "a star-road character";
      switch (WantFor(c, limited)) {
        case Want::Set1: EXPECT_TRUE(IsPart(p) && id == 1); break;
        case Want::Set2: EXPECT_TRUE(IsPart(p) && id == 2); break;
        case Want::Set3: EXPECT_TRUE(IsPart(p) && id == 3); break;
        case Want::Set4: EXPECT_TRUE(IsPart(p) && id == 4); break;
        case Want::Outside: EXPECT_TRUE(IsOutside(p, current)); break;
        case Want::NewCurrent:
          EXPECT_TRUE(IsPart(p) && !InSets(id));
          EXPECT_EQ(sets.skinSet, id) << "the character found is the cycle's";
          break;
        case Want::Current: {
          // A current character completed by earlier free draws gives the fallback.
          const bool locked = current >= 0 && table[static_cast<size_t>(current)].HasLockedPart();
          // The table does not yet hold this spin's prize, so `locked` describes what PickPrize
          // saw. A character found at 19 with all parts locked gets its second at 22 and its third
          // at 28, unless a free draw took one in between.
          if (locked) EXPECT_TRUE(IsPart(p) && id == current);
          else EXPECT_TRUE(limited ? IsEnergy(p) : IsPart(p));
          break;
        }
        case Want::Energy: EXPECT_TRUE(IsEnergy(p)); break;
        case Want::AnyPart: EXPECT_TRUE(IsPart(p)); break;
        case Want::OutsideOrEnergy: EXPECT_TRUE(IsOutside(p, current) || IsEnergy(p)); break;
        case Want::OutsideOrAny: EXPECT_TRUE(IsPart(p)); break;
      }
      if (c == 10) {
        EXPECT_EQ(sets.skinSet, -1) << "spin 10 clears the current character";
      }
      // Must follow the checks, which need the table as it was before the spin, and precede the
      // next spin, which could otherwise give the same part twice.
      Grant(table, p);
    }
    // Each skin set had its three draws: complete.
    for (int id = 1; id <= 4; ++id) EXPECT_FALSE(table[static_cast<size_t>(id)].HasLockedPart()) << "skin set " << id;
  }
}

TEST(PrizeRules, SpinBeforeAnyPaidOneIsTheTutorialsRule) {
  // The first-spin tutorial's spin (count 0) and a free spin at count 0 share the rule of 0.
  EXPECT_EQ(prizerules::RuleFor(0), prizerules::DrawRule::EnergyOrOutside);
  EXPECT_EQ(prizerules::RuleFor(-5), prizerules::DrawRule::EnergyOrOutside) << "a tampered count";
  EXPECT_EQ(prizerules::RuleFor(1), prizerules::DrawRule::SkinSet1);
  EXPECT_EQ(prizerules::RuleFor(19), prizerules::DrawRule::CycleStart);
  // (1009 - 18) % 10 = 991 % 10 = 1, the same place in the cycle as 19.
  EXPECT_EQ(prizerules::RuleFor(1009), prizerules::DrawRule::CycleStart);
}

// Every candidate but `_locked` complete.
std::vector<Candidate> OnlyLocked(const std::vector<int>& _locked) {
  std::vector<Candidate> t = Table();
  for (Candidate& c : t) {
    // Special and star-road characters stay locked in every case, so a draw that wrongly let them
    // in would give a part where energy or coins are expected.
    const bool locked = std::find(_locked.begin(), _locked.end(), c.id) != _locked.end() || c.special || c.starRoad;
    c.headUnlocked = c.bodyUnlocked = c.legsUnlocked = !locked;
  }
  return t;
}

// One spin from a prepared state. The rows fill the fields by position, so a new field or a
// changed order affects them all.
struct DryCase {
  const char* name;
  int spinCount;
  std::vector<int> locked;  ///< eligible characters with a locked part
  int skinSet;              ///< the current character before the spin
  bool limited;
  prizeType want;
  std::vector<int> wantFrom;  ///< for a part: the characters it may come from
  int wantSkinSet;            ///< the current character after the spin
};

TEST(PrizeRules, DryPoolsFallBack) {
  // The count selects the rule: 1 and 3 are skin sets, 2 a free draw, 10 an outside draw, 19 and
  // 29 cycle starts, 22, 28 and 32 the current character. Id 99 is beyond the table's 20 entries,
  // so it must be handled without being used as an index.
  const DryCase cases[] = {
      {"a complete skin set, energy limited: energy", 1, {5, 6}, -1, true, prizeType::Energy, {}, -1},
      {"a complete skin set, energy free: any character's part", 1, {5, 6}, -1, false, prizeType::BodyPart, {5, 6}, -1},
      {"nothing left, energy limited: energy", 3, {}, -1, true, prizeType::Energy, {}, -1},
      {"nothing left, energy free: coins", 3, {}, -1, false, prizeType::Coins, {}, -1},
      {"nothing left on a free draw, energy free: coins", 2, {}, -1, false, prizeType::Coins, {}, -1},
      {"no current character at 22: the fallback", 22, {5}, -1, true, prizeType::Energy, {}, -1},
      {"no current character at 28, energy free: any part", 28, {5}, -1, false, prizeType::BodyPart, {5}, -1},
      {"a current character that is complete: the fallback", 22, {5}, 6, false, prizeType::BodyPart, {5}, 6},
      {"a current character that names none: the fallback", 32, {}, 99, false, prizeType::Coins, {}, 99},
      {"cycle start, only the sets left, energy limited: energy, no current", 19, {2, 3}, 9, true, prizeType::Energy,
       {}, -1},
      {"cycle start, only the sets left, energy free: a set's part becomes current", 19, {2}, 9, false,
       prizeType::BodyPart, {2}, 2},
      {"cycle start, nothing at all, energy free: coins", 29, {}, 9, false, prizeType::Coins, {}, -1},
      {"spin 10 clears the current character even when it finds none", 10, {}, 9, true, prizeType::Energy, {}, -1},
  };
  engine::Random random(3);
  for (const DryCase& k : cases) {
    SCOPED_TRACE(k.name);
    const std::vector<Candidate> table = OnlyLocked(k.locked);
    SkinSets sets;
    sets.skinSet = k.skinSet;
    // Draws are random, so each case is repeated. The table is never granted anything, which keeps
    // the pool the same in every round.
    for (int round = 0; round < 8; ++round) {
      // A fresh copy each round: after one spin 10 the current character would be -1 instead of 9,
      // and later rounds would no longer test the clearing.
      SkinSets s = sets;
      const Prize p = prizerules::PickPrize(k.spinCount, k.limited, s, table, random);
      // Stops the test on a wrong kind, because the checks below read the field that belongs to
      // the expected one.
      ASSERT_EQ(p.prize, k.want);
      EXPECT_EQ(s.skinSet, k.wantSkinSet);
      if (k.want == prizeType::BodyPart) {
        EXPECT_NE(std::find(k.wantFrom.begin(), k.wantFrom.end(), p.characterId), k.wantFrom.end()) << p.characterId;
      } else if (k.want == prizeType::Coins) {
        EXPECT_TRUE(p.value >= 50 && p.value <= 100) << p.value;
      } else {
        EXPECT_TRUE(IsEnergy(p)) << p.value;
      }
    }
  }
}

// Of 20 characters, 0 and 7 are complete and 18 and 19 undrawable, which leaves 16. The outside
// pool also drops the four sets and the current 5, leaving 11. Comparing vectors also fixes the
// order, that of the table.
TEST(PrizeRules, PoolsLeaveOutTheSetsTheCurrentAndTheUndrawable) {
  std::vector<Candidate> t = Table();
  SkinSets sets;
  sets.skinSet = 5;
  const std::vector<int> outside = prizerules::PoolOutsideSets(t, sets);
  const std::vector<int> any = prizerules::AnyCharacterPool(t);
  EXPECT_EQ(outside, (std::vector<int>{6, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}));
  EXPECT_EQ(any, (std::vector<int>{1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}));
}

TEST(PrizeRules, AmountsAndTutorialCoins) {
  // The upper bounds are inclusive: 0.5 still gives 3 and 0.8 still gives 5.
  const std::pair<float, int> energy[] = {{0.0f, 3}, {0.5f, 3}, {0.51f, 5}, {0.8f, 5}, {0.81f, 10}, {1.0f, 10}};
  for (const auto& [u, amount] : energy) EXPECT_EQ(prizerules::EnergyAmount(u), amount) << u;
  struct Coins {
    int balance, cost, want;
  };
  // The result is the new balance, not an amount to add. A low balance rises to one and a half
  // times the cost, fraction dropped: 25 gives 37.5, so 37. A balance already there or above is
  // kept, and a negative one is raised like any other.
  const Coins coins[] = {{10, 25, 37}, {100, 25, 100}, {0, 300, 450}, {37, 25, 37}, {-5, 25, 37}};
  for (const Coins& c : coins) EXPECT_EQ(prizerules::TutorialCoins(c.balance, c.cost), c.want) << c.balance;
}

// The values fit a cubic ease-out, -3 x (1 - t / duration)^3: halfway it is -3 x 0.125 = -0.375.
// Past the duration the offset stays at 0 and does not overshoot.
TEST(PrizeRules, ReelEasesFromMinusThreeToRest) {
  EXPECT_FLOAT_EQ(prizerules::ReelOffset(0.0f, 1.5f), -3.0f);
  EXPECT_FLOAT_EQ(prizerules::ReelOffset(0.75f, 1.5f), -0.375f);
  EXPECT_FLOAT_EQ(prizerules::ReelOffset(1.5f, 1.5f), 0.0f);
  EXPECT_FLOAT_EQ(prizerules::ReelOffset(2.0f, 1.5f), 0.0f);
}

}  // namespace
