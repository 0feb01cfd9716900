#pragma once
// The one way a coin, bone or energy balance of the profile changes: ChangeBalance (a saturating
// add, see Balance.h) or SetBalance, each with the reason. The profile's ledger counts, for the
// run, the amount each reason actually moved (what a cap or a limit cut off is not counted), so
// start + sources - sinks is always the balance. Only the profile's load writes a balance
// directly (and opens the ledger at what it read); nothing of the ledger is stored.
#include <array>
#include <cstddef>

class PlayerProfile;

enum class currency { Coins, Bones, Energy };
constexpr std::size_t kCurrencyCount = 3;

enum class balanceReason {
  PlayReward,          ///< a play's score and broken bones
  Pickup,              ///< coins picked up in a play
  ChallengeReward,     ///< coins of a challenge met in a play
  DailyGift,
  StarRoad,            ///< a star-road station
  Prize,               ///< the prize machine's prize
  AdvertReward,        ///< a rewarded advert
  Purchase,            ///< a store purchase
  GateGift,            ///< the map gate's gift
  PiratePrize,         ///< a finished pirate run
  PirateWorld,         ///< the bones paid to enter the pirate world
  SpinCost,            ///< a paid spin of the prize machine
  FirstSpin,           ///< the coins the first spin is given
  Refill,              ///< the one free energy refill
  TutorialEnd,         ///< the energy filled when the tutorial ends
  EnergySpend,         ///< a play's start
  EnergyRegeneration,  ///< a point a minute
  Reset,               ///< the profile locked back to a first run
  Debug,               ///< debug buttons and the bot's own grants
};
constexpr std::size_t kBalanceReasonCount = static_cast<std::size_t>(balanceReason::Debug) + 1;

const char* ToString(currency _currency);
const char* ToString(balanceReason _reason);

class BalanceLedger {
 public:
  struct Book {
    long long start = 0;
    std::array<long long, kBalanceReasonCount> sources{};  ///< by reason, what it added
    std::array<long long, kBalanceReasonCount> sinks{};    ///< by reason, what it took (positive)
  };
  // A fresh ledger starting at these balances (the profile's load).
  void Open(int _coins, int _bones, int _energy);
  // `_applied` moved `_currency` for `_reason`: a source when positive, a sink when negative.
  void Count(currency _currency, balanceReason _reason, long long _applied);
  const Book& book(currency _currency) const { return books_[static_cast<std::size_t>(_currency)]; }
  // start + sources - sinks.
  long long Expected(currency _currency) const;

 private:
  std::array<Book, kCurrencyCount> books_{};
};

// Adds `_amount` (saturating) to the profile's `_currency` balance and counts what was applied
// under `_reason`; returns the amount applied.
int ChangeBalance(PlayerProfile& _profile, currency _currency, balanceReason _reason, int _amount);
// Sets the profile's `_currency` balance to `_value` and counts the difference under `_reason`.
void SetBalance(PlayerProfile& _profile, currency _currency, balanceReason _reason, int _value);
