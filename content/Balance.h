#pragma once
// Balances and counters (coins, bones, energy, a play's pickups) never wrap: an addition stops
// at the limits of int, so a huge stored balance stays huge instead of turning negative.
#include <climits>

inline int AddToBalance(int _balance, int _amount) {
  int sum = 0;
  if (!__builtin_add_overflow(_balance, _amount, &sum)) return sum;
  return _amount > 0 ? INT_MAX : INT_MIN;
}
