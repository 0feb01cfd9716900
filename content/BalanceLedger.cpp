/*
 * Moves the profile's balances and keeps an account of the moves by reason. Both ways in take the
 * same path: BalanceOf picks the profile field, the field is written, and the difference between
 * its new and old value goes to Count, so the books follow what happened and not what was asked.
 * Open has to run when balances are loaded, since Expected builds on the start values it stores.
 */
#include "content/BalanceLedger.h"

#include "content/Balance.h"
#include "content/PlayerProfile.h"

#include <cassert>

const char* ToString(currency _currency) {
  switch (_currency) {
    case currency::Coins: return "coins";
    case currency::Bones: return "bones";
    case currency::Energy: return "energy";
  }
  assert(false && "a currency has a name");
  return "?";
}

const char* ToString(balanceReason _reason) {
  switch (_reason) {
    case balanceReason::PlayReward: return "playReward";
    case balanceReason::Pickup: return "pickup";
    case balanceReason::ChallengeReward: return "challengeReward";
    case balanceReason::DailyGift: return "dailyGift";
    case balanceReason::StarRoad: return "starRoad";
    case balanceReason::Prize: return "prize";
    case balanceReason::AdvertReward: return "advertReward";
    case balanceReason::Purchase: return "purchase";
    case balanceReason::GateGift: return "gateGift";
    case balanceReason::PiratePrize: return "piratePrize";
    case balanceReason::PirateWorld: return "pirateWorld";
    case balanceReason::SpinCost: return "spinCost";
    case balanceReason::FirstSpin: return "firstSpin";
    case balanceReason::Refill: return "refill";
    case balanceReason::TutorialEnd: return "tutorialEnd";
    case balanceReason::EnergySpend: return "energySpend";
    case balanceReason::EnergyRegeneration: return "energyRegeneration";
    case balanceReason::Reset: return "reset";
    case balanceReason::Debug: return "debug";
  }
  assert(false && "a balance reason has a name");
  return "?";
}

void BalanceLedger::Open(int _coins, int _bones, int _energy) {
  // Drops the earlier sources and sinks too, so they cannot mix with the new start values.
  books_ = {};
  books_[static_cast<std::size_t>(currency::Coins)].start = _coins;
  books_[static_cast<std::size_t>(currency::Bones)].start = _bones;
  books_[static_cast<std::size_t>(currency::Energy)].start = _energy;
}

void BalanceLedger::Count(currency _currency, balanceReason _reason, long long _applied) {
  Book& b = books_[static_cast<std::size_t>(_currency)];
  const auto r = static_cast<std::size_t>(_reason);
  assert(r < kBalanceReasonCount && "a known balance reason");
  // Sinks are kept positive by subtracting a negative amount: -50 raises the sink by 50. Zero
  // takes the second branch and changes nothing.
  if (_applied > 0) b.sources[r] += _applied;
  else b.sinks[r] -= _applied;
}

long long BalanceLedger::Expected(currency _currency) const {
  const Book& b = book(_currency);
  // A start of 100, a source of 30 and a sink of 50 give 80.
  long long v = b.start;
  for (std::size_t r = 0; r < kBalanceReasonCount; ++r) v += b.sources[r] - b.sinks[r];
  return v;
}

namespace {
int& BalanceOf(PlayerProfile& _profile, currency _currency) {
  switch (_currency) {
    case currency::Coins: return _profile.coinsCount;
    case currency::Bones: return _profile.bonesCount;
    case currency::Energy: return _profile.energyCount;
  }
  assert(false && "a currency has a balance");
  return _profile.coinsCount;
}
}  // namespace

int ChangeBalance(PlayerProfile& _profile, currency _currency, balanceReason _reason, int _amount) {
  int& balance = BalanceOf(_profile, _currency);
  const int before = balance;
  balance = AddToBalance(before, _amount);
  // At INT_MAX - 5 an addition of 10 stops at INT_MAX and counts as 5. The result lies between 0
  // and `_amount`, so the cast to int below loses nothing.
  const long long applied = static_cast<long long>(balance) - before;
  _profile.ledger.Count(_currency, _reason, applied);
  return static_cast<int>(applied);
}

void SetBalance(PlayerProfile& _profile, currency _currency, balanceReason _reason, int _value) {
  int& balance = BalanceOf(_profile, _currency);
  // Taken before the write, while the old value is still there, and in long long because two ints
  // can lie further apart than int holds: from -1 to INT_MAX is 2147483648.
  const long long applied = static_cast<long long>(_value) - balance;
  balance = _value;
  _profile.ledger.Count(_currency, _reason, applied);
}
