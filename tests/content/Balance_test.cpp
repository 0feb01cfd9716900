// Balances stop at the limits of int instead of wrapping.
#include <gtest/gtest.h>

#include <climits>

#include "content/Balance.h"

namespace {

// The rows beside the limits test both sides: INT_MAX - 5 plus 5 lands exactly on INT_MAX, plus 6
// is held there, while INT_MIN plus INT_MAX is an ordinary -1 that must not be clamped.
TEST(AddToBalance, StopsAtTheLimits) {
  struct Case {
    int balance, amount, expected;
  } cases[] = {
      {0, 0, 0},
      {100, 25, 125},
      {100, -25, 75},
      {INT_MAX - 5, 5, INT_MAX},
      {INT_MAX - 5, 6, INT_MAX},
      {2147483600, 100, INT_MAX},
      {INT_MAX, INT_MAX, INT_MAX},
      {INT_MAX, -1, INT_MAX - 1},
      {INT_MIN + 1, -1, INT_MIN},
      {INT_MIN, -1, INT_MIN},
      {INT_MIN, INT_MIN, INT_MIN},
      {INT_MIN, INT_MAX, -1},
      {0, -1, -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(AddToBalance(c.balance, c.amount), c.expected) << c.balance << " + " << c.amount;
}

}  // namespace
