/*
 * Checks the energy, spin and daily gift rules of the economy functions, mostly through tables of
 * inputs and expected results. Those that change state take the caller's variables by reference
 * and report through a bool whether something was given or paid, so the tests check the result and
 * the variables together. Time is passed in as an argument, which lets the cases place energyTime
 * before or after one fixed instant without waiting. The gift tests draw many times from a seeded
 * random source and check ranges and variants instead of single values.
 */
#include "content/Economy.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace {

// A fixed instant to count from: the tests move time by seconds around it.
const DateTime kNow = DateTime::FromTimePoint(std::chrono::system_clock::time_point(std::chrono::hours(480000)),
                                              DateTime::Kind::Local);

// A negative argument gives a moment after kNow, which is how the tables describe a clock that was
// set back.
DateTime Ago(double _seconds) { return kNow.AddSeconds(-_seconds); }

struct RegenCase {
  const char* what;
  int energy;
  double sinceSeconds;  ///< energyTime this long before now (negative: after now)
  int energyAfter;
  double sinceAfter;  ///< energyTime this long before now afterwards
  bool changed;
};

class EnergyRegeneration : public testing::TestWithParam<RegenCase> {};

// Whole minutes are paid out and the rest stays on the clock: 150 s at 24 covers two minutes, the
// cap allows one energy, and energyTime ends 30 s before now. With 125.5 s two are given and 5 s
// carried, the half second being lost. The result tells whether energy was given, so a clock set
// back returns false although energyTime moves to now.
TEST_P(EnergyRegeneration, GivesOneEnergyPerFullMinuteUpToTheCap) {
  const RegenCase& c = GetParam();
  SCOPED_TRACE(c.what);
  int energy = c.energy;
  DateTime energyTime = Ago(c.sinceSeconds);
  EXPECT_EQ(economy::RegenerateEnergy(energy, energyTime, kNow), c.changed);
  EXPECT_EQ(energy, c.energyAfter);
  EXPECT_DOUBLE_EQ(kNow.SecondsSince(energyTime), c.sinceAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EnergyRegeneration,
    testing::Values(RegenCase{"capped after 150 s at 24", 24, 150, 25, 30, true},
                    RegenCase{"a minute exactly gives nothing", 20, 60, 20, 60, false},
                    RegenCase{"61 s gives one, 1 s carried", 20, 61, 21, 1, true},
                    RegenCase{"a part second is dropped", 20, 125.5, 22, 5, true},
                    RegenCase{"above the cap nothing moves", 30, 600, 30, 600, false},
                    RegenCase{"at the cap nothing moves", 25, 600, 25, 600, false},
                    RegenCase{"closed for a day fills to the cap", 0, 86400, 25, 0, true},
                    RegenCase{"clock set back restarts the minute", 10, -3600, 10, 0, false}));

TEST(EnergyRegeneration, AClockSetBackThenRightAgainRegeneratesFromTheEarlierTime) {
  int energy = 10;
  DateTime energyTime = kNow.AddSeconds(3600);  // saved while the clock ran an hour fast
  // Gives nothing but pulls energyTime back from an hour ahead to kNow. Without that move the next
  // call would still see a time in the future; with it, 121 s hold two full minutes and 10 becomes
  // 12.
  EXPECT_FALSE(economy::RegenerateEnergy(energy, energyTime, kNow));
  EXPECT_TRUE(economy::RegenerateEnergy(energy, energyTime, kNow.AddSeconds(121)));
  EXPECT_EQ(energy, 12);
}

TEST(EnergyCountdown, CountsDownTheMinuteInItsRangeAndHidesAtTheCap) {
  struct Case {
    int energy;
    double since;
    std::optional<std::string> text;
  };
  // The text stays between 1:00 and 0:00: a time 30 s ahead still shows a full minute and 75 s
  // shows zero. At 59.9 s a tenth of a second is left, which shows as 0:01. From 25 energy upwards
  // there is no text at all.
  const Case cases[] = {{10, 0, "1:00"},  {10, 5, "0:55"},        {10, 59.9, "0:01"}, {10, 75, "0:00"},
                        {10, -30, "1:00"}, {25, 5, std::nullopt}, {30, 5, std::nullopt}};
  for (const Case& c : cases)
    EXPECT_EQ(economy::EnergyCountdown(c.energy, Ago(c.since), kNow), c.text) << c.energy << " at " << c.since;
}

TEST(FreeRefill, SetsTheCapOnceEvenFromALowBalance) {
  bool used = false;
  int energy = 3;
  EXPECT_TRUE(economy::FreeRefill(used, energy));
  EXPECT_EQ(energy, 25);
  EXPECT_TRUE(used);
  // The balance drops again to show that the used flag, not the amount of energy, refuses the
  // second refill.
  energy = 4;
  EXPECT_FALSE(economy::FreeRefill(used, energy));
  EXPECT_EQ(energy, 4);
}

TEST(SpinCost, RisesByTwentyFiveUpToThreeHundred) {
  // The price is 25 * (spins + 1) held between 25 and 300: 10 spins give 275 and 11 give 300. The
  // largest int must reach the cap without overflowing on the way, and a negative count is priced
  // as zero.
  const std::pair<int, int> cases[] = {{0, 25},   {1, 50},   {10, 275}, {11, 300},
                                       {20, 300}, {-5, 25}, {std::numeric_limits<int>::max(), 300}};
  for (auto [spins, cost] : cases) EXPECT_EQ(economy::SpinCost(spins), cost) << spins << " spins";
}

TEST(PaidSpin, TakesTheRisingPriceOnlyWhenTheCoinsCoverIt) {
  struct Case {
    int coins, spins;
    bool paid;
    int coinsAfter, spinsAfter;
  };
  // With 100 coins after one spin the price is 50, leaving 50 coins and a count of 2. A refused
  // spin, such as 299 coins against a price of 300, leaves both numbers as they were.
  const Case cases[] = {{25, 0, true, 0, 1}, {24, 0, false, 24, 0}, {100, 1, true, 50, 2}, {299, 11, false, 299, 11},
                        {1000, 20, true, 700, 21}};
  for (const Case& c : cases) {
    int coins = c.coins, spins = c.spins;
    EXPECT_EQ(economy::PayForSpin(coins, spins), c.paid) << c.coins << " coins after " << c.spins << " spins";
    EXPECT_EQ(coins, c.coinsAfter);
    EXPECT_EQ(spins, c.spinsAfter);
  }
}

TEST(FreeSpin, CountsForTheDayItWasTakenAndWaitsForTheNextSpin) {
  int count = 2, day = 14, waiting = 0;
  // The count goes on from 2 to 3 although the day changes from 14 to 15; this call records the
  // day and does not restart the count.
  economy::TakeFreeSpin(count, day, waiting, 15);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(day, 15);
  EXPECT_EQ(waiting, 1);
  waiting = -4;  // a damaged store's value
  economy::TakeFreeSpin(count, day, waiting, 15);
  EXPECT_EQ(waiting, 1);
}

TEST(FreeSpin, AWaitingSpinCostsNothingAndMakesASpinReady) {
  struct Case {
    int coins, spins, waiting;
    int cost;
    bool ready;
  };
  // A waiting spin overrides the price, so 24 coins or none are enough. Without one the coins must
  // reach the rising price: 299 fails against 300, and 300 passes.
  const Case cases[] = {
      {0, 0, 0, 25, false},   {25, 0, 0, 25, true},   {24, 0, 1, 0, true},
      {299, 11, 0, 300, false}, {0, 11, 2, 0, true},  {300, 20, 0, 300, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.coins << " coins, " << c.spins << " paid spins, " << c.waiting << " waiting");
    EXPECT_EQ(economy::NextSpinCost(c.spins, c.waiting), c.cost);
    EXPECT_EQ(economy::SpinReady(c.coins, c.spins, c.waiting), c.ready);
  }
}

TEST(DailyGift, IsAlwaysCoinsWithoutEnergyOrWithUnlimitedEnergy) {
  engine::Random random(7);
  for (int i = 0; i < 200; ++i) {
    // One flag feeds both arguments, so even turns draw with energy in use but unlimited, and odd
    // turns with energy not in use.
    const bool useEnergy = i % 2 == 0;  // unlimited with energy in use, or energy not in use
    const economy::GiftDraw g = economy::DrawDailyGift(useEnergy, useEnergy, random);
    EXPECT_TRUE(g.coins);
    EXPECT_GE(g.value, 50);
    EXPECT_LE(g.value, 100);
  }
}

TEST(DailyGift, WithEnergyInUseDrawsBothVariantsInTheirRanges) {
  engine::Random random(11);
  // The extremes start outside the energy range on the far sides, so the first energy draw
  // replaces both.
  int coins = 0, energy = 0, lowest = 100, highest = 0;
  for (int i = 0; i < 400; ++i) {
    const economy::GiftDraw g = economy::DrawDailyGift(true, false, random);
    (g.coins ? coins : energy)++;
    if (g.coins) {
      EXPECT_GE(g.value, 50);
      EXPECT_LE(g.value, 100);
    } else {
      lowest = std::min(lowest, g.value);
      highest = std::max(highest, g.value);
    }
  }
  EXPECT_GT(coins, 120);
  EXPECT_GT(energy, 120);
  // Finding exactly 5 and 10 shows that both ends of the range can be drawn, beyond showing that
  // no draw leaves it.
  EXPECT_EQ(lowest, 5);
  EXPECT_EQ(highest, 10);
}

}  // namespace
