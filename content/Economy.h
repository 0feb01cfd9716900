#pragma once
// The rules on the balances and timers of the profile, as plain functions over values: energy
// regeneration and its countdown, the free refill, the price of a paid spin, the daily gift's
// draw, and the one way a balance grows or shrinks (saturating, so no grant wraps a balance).
// The game applies them at the places that own the balances (the game state each frame, the
// map's gift button, the dialogs); they read no clock and no global random source.
#include <optional>
#include <string>

#include "content/PlayerProfile.h"
#include "engine/core/Random.h"

namespace economy {

constexpr int kRegenSeconds = 60;          ///< s: one energy per full minute
constexpr int kSpinCostStep = 25;          ///< coins added to the price by each paid spin
constexpr int kSpinCostMax = 300;          ///< coins
constexpr int kGiftMinutes = 1440;         ///< min until the next daily gift (1 in a debug build)
constexpr int kDailyGiftNotification = 1;  ///< notification type of the daily gift
constexpr const char* kDailyGiftNotificationName = "dailyGift";
constexpr int kStarterPackHours = 48;

// One regeneration step at `_now`: one energy per full minute since `_energyTime`, up to
// `_baseEnergy`, the part-minute carried over. Returns whether the balance changed. Nothing
// happens within the first minute or at the cap. A clock set back before `_energyTime` restarts
// the minute at `_now` (no energy given), so regeneration does not stall until the clock
// catches up again.
bool RegenerateEnergy(int& _energyCount, DateTime& _energyTime, const DateTime& _now,
                      int _baseEnergy = PlayerProfile::baseEnergy);

// The countdown to the next energy point, "m:ss" (1:00 down to 0:00, held in that range), or
// none at or above the cap.
std::optional<std::string> EnergyCountdown(int _energyCount, const DateTime& _energyTime, const DateTime& _now,
                                           int _baseEnergy = PlayerProfile::baseEnergy);

// The one free refill: sets the balance to `_baseEnergy` and marks the refill used; false (nothing
// changed) when it was used before.
bool FreeRefill(bool& _wasFreeRefill, int& _energyCount, int _baseEnergy = PlayerProfile::baseEnergy);

// Price of the next paid spin after `_spinCount` paid spins: 25, 50, 75 ... up to 300.
int SpinCost(int _spinCount);

// A paid spin of the prize machine: false (nothing taken) when the coins are short of
// SpinCost(`_spinCount`); else the price is taken and the paid spin counted.
bool PayForSpin(int& _coinsCount, int& _spinCount);

// A free spin won by advert on `_todayDayOfMonth` (UTC): counted for that day, and waiting for
// the prize machine's next spin.
void TakeFreeSpin(int& _freeSpinCount, int& _lastFreeSpinDay, int& _freeSpinsWaiting, int _todayDayOfMonth);

// What the prize machine's next spin costs: nothing while a free spin waits, else the price.
int NextSpinCost(int _spinCount, int _freeSpinsWaiting);

// A spin can be had now (the deck's and the map's spin-ready marker): a free spin waits, or the
// coins cover the price.
bool SpinReady(int _coinsCount, int _spinCount, int _freeSpinsWaiting);

struct GiftDraw {
  bool coins = true;  ///< else energy
  int value = 0;      ///< 50 to 100 coins or 5 to 10 energy
};
// The daily gift: coins when energy is not in use or unlimited, else coins or energy half and half.
GiftDraw DrawDailyGift(bool _useEnergy, bool _unlimitedEnergy, engine::Random& _random);

// Seconds until `_when` at `_now` (0 or less: due).
double SecondsUntil(const DateTime& _when, const DateTime& _now);

}  // namespace economy
