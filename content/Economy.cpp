/*
 * Balances and timestamps come in by reference and change in place; the time, the day and the
 * random source are handed in by the caller. The spin functions all price through SpinCost, so the
 * displayed price, the ready marker and the charge agree. PayForSpin does not look at waiting free
 * spins, so the caller has to choose between the two.
 */
#include "content/Economy.h"

#include "content/Balance.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace economy {

bool RegenerateEnergy(int& _energyCount, DateTime& _energyTime, const DateTime& _now, int _baseEnergy) {
  const double elapsed = _now.SecondsSince(_energyTime);
  if (elapsed < 0) {
    _energyTime = _now;
    return false;
  }
  const long long s = static_cast<long long>(std::trunc(elapsed));
  if (s <= kRegenSeconds) return false;
  if (_energyCount >= _baseEnergy) return false;
  // With 150 s elapsed this gives 2 points and sets the time to 30 s before now, so the next point
  // is 30 s away.
  const long long gained = s / kRegenSeconds;
  // The sum is 64-bit, so a very long absence is capped before it is narrowed to int.
  _energyCount = static_cast<int>(std::min<long long>(_baseEnergy, _energyCount + gained));
  _energyTime = _now.AddSeconds(-static_cast<double>(s % kRegenSeconds));
  return true;
}

std::optional<std::string> EnergyCountdown(int _energyCount, const DateTime& _energyTime, const DateTime& _now,
                                           int _baseEnergy) {
  if (_energyCount >= _baseEnergy) return std::nullopt;
  const long long since = static_cast<long long>(std::trunc(_now.SecondsSince(_energyTime)));
  // 45 s gone leaves "0:15"; a timestamp ahead of the clock would give more than a minute and is
  // held at "1:00".
  const long long r = std::clamp<long long>(kRegenSeconds - since, 0, kRegenSeconds);
  return fmt::format("{}:{:02}", r / 60, r % 60);
}

bool FreeRefill(bool& _wasFreeRefill, int& _energyCount, int _baseEnergy) {
  if (_wasFreeRefill) return false;
  _wasFreeRefill = true;
  _energyCount = _baseEnergy;
  return true;
}

int SpinCost(int _spinCount) {
  const long long paid = std::max(_spinCount, 0);
  // 3 paid spins give 100, 11 give 300, and 12 would give 325 but stay at 300.
  return static_cast<int>(std::clamp<long long>(kSpinCostStep * (paid + 1), kSpinCostStep, kSpinCostMax));
}

bool PayForSpin(int& _coinsCount, int& _spinCount) {
  const int cost = SpinCost(_spinCount);
  if (_coinsCount < cost) return false;
  _coinsCount = AddToBalance(_coinsCount, -cost);
  _spinCount = AddToBalance(_spinCount, 1);
  return true;
}

void TakeFreeSpin(int& _freeSpinCount, int& _lastFreeSpinDay, int& _freeSpinsWaiting, int _todayDayOfMonth) {
  _freeSpinCount = AddToBalance(_freeSpinCount, 1);
  _lastFreeSpinDay = _todayDayOfMonth;
  // A negative count is raised to zero first, so the spin just won is not swallowed.
  _freeSpinsWaiting = AddToBalance(std::max(_freeSpinsWaiting, 0), 1);
}

int NextSpinCost(int _spinCount, int _freeSpinsWaiting) { return _freeSpinsWaiting > 0 ? 0 : SpinCost(_spinCount); }

bool SpinReady(int _coinsCount, int _spinCount, int _freeSpinsWaiting) {
  return _freeSpinsWaiting > 0 || _coinsCount >= SpinCost(_spinCount);
}

GiftDraw DrawDailyGift(bool _useEnergy, bool _unlimitedEnergy, engine::Random& _random) {
  const float v = _random.Value();
  // Without energy the 1.0 stands in for the draw and always picks coins.
  if ((_useEnergy ? v : 1.0f) > 0.5f || _unlimitedEnergy) return {true, _random.Range(50, 101)};
  return {false, _random.Range(5, 11)};
}

double SecondsUntil(const DateTime& _when, const DateTime& _now) { return _when.SecondsSince(_now); }

}  // namespace economy
