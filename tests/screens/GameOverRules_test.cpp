/*
 * Checks the rules that turn the figures of a finished play into what the game-over screen shows:
 * button places, headline, score texts, coin timing and the pirate prize. Each test passes plain
 * values to free functions and compares the result, so no game or scene is set up. The pirate
 * prize is the one rule with memory, kept in a variable that the caller owns and hands back on the
 * next call.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "screens/GameOverRules.h"

namespace {

TEST(GameOverRules, ButtonLayouts) {
  struct Case {
    bool newly, unlocked;
    float restartX;
    bool next, home;
    float homeX;
  };
  // Restart and its neighbour share the places -130 and 130. A newly unlocked level puts next on
  // the right and restart on the left; one unlocked earlier swaps restart to the right and puts
  // home on the left. In the first row homeX is still given although home is hidden.
  const Case cases[] = {
      {true, true, -130, true, false, 130},
      {false, true, 130, false, true, -130},
      {false, false, 0, false, false, 0},  // next still locked: only the centred restart
  };
  for (const auto& c : cases) {
    const auto b = GameOverButtonsFor(c.newly, c.unlocked);
    EXPECT_FLOAT_EQ(b.restartX, c.restartX);
    EXPECT_EQ(b.nextShown, c.next);
    EXPECT_EQ(b.homeShown, c.home);
    EXPECT_FLOAT_EQ(b.homeX, c.homeX);
  }
}

TEST(GameOverRules, Headlines) {
  // When the first argument is true, a count of 0 gives the losing headline whatever the last flag
  // says, and a count above it gives the ouch.
  EXPECT_EQ(GameOverHeadline(true, 0, false), "gameover_lose");
  EXPECT_EQ(GameOverHeadline(true, 0, true), "gameover_lose");
  EXPECT_EQ(GameOverHeadline(true, 2, false), "gameover_ouch");
  EXPECT_EQ(GameOverHeadline(false, 0, true), "gameover_well_done");
  EXPECT_EQ(GameOverHeadline(false, 3, false), "gameover_ok");
}

TEST(GameOverRules, VersusResultNamesTheWinnerByWholePoints) {
  struct Case {
    float player, cpu;
    const char* headline;
    const char* numbers;
    const char* playerScore;
    const char* cpuScore;
    bool playerWon;
  };
  // Fractions are cut off, not rounded, before the scores are compared, so the winner agrees with
  // the numbers on screen: 300.2 and 300.9 both become 300 and draw. A draw does not count as a
  // win.
  const Case cases[] = {
      {1250.7f, 900.2f, "versus_you_win", "1250 - 900", "1250", "900", true},
      {0.0f, 480.0f, "versus_cpu_wins", "0 - 480", "0", "480", false},
      {300.2f, 300.9f, "versus_draw", "300 - 300", "300", "300", false},  // the same whole points
      {0.0f, 0.0f, "versus_draw", "0 - 0", "0", "0", false},
  };
  for (const auto& c : cases) {
    const VersusResult r = VersusResultFor(c.player, c.cpu);
    EXPECT_EQ(r.headlineTerm, c.headline) << c.player << " vs " << c.cpu;
    EXPECT_EQ(r.numbers, c.numbers);
    EXPECT_EQ(r.playerScore, c.playerScore);
    EXPECT_EQ(r.cpuScore, c.cpuScore);
    EXPECT_EQ(r.playerWon, c.playerWon);
  }
}

TEST(GameOverRules, Numbers) {
  // The score earns one coin per full hundred, so 1250.5 gives 12 and 99.9 gives none. Whole
  // points equal to the best passed in, 1250 against 1250, still count as a new best.
  auto n = GameOverNumbersFor(1250.5f, 7, 15, 1250);
  EXPECT_EQ(n.goldScore, "+12");
  EXPECT_EQ(n.score, "1250");
  EXPECT_EQ(n.bones, "7");
  EXPECT_EQ(n.goldCollected, "+15");
  EXPECT_TRUE(n.newBest);
  EXPECT_FALSE(GameOverNumbersFor(99.9f, 0, 0, 500).newBest);
  EXPECT_FALSE(GameOverNumbersFor(0.4f, 0, 0, 0).newBest);  // nothing scored: no record
  EXPECT_EQ(GameOverNumbersFor(99.9f, 0, 0, 500).goldScore, "+0");
}

TEST(GameOverRules, CoinFlights) {
  // Both delays grow by 0.4 per star, the coin from 0.6 and the star from 0.3: star 2 waits 0.3 +
  // 2 * 0.4 = 1.1.
  EXPECT_FLOAT_EQ(CoinFlightFor(0).flightDelay, 0.6f);
  EXPECT_FLOAT_EQ(CoinFlightFor(1).flightDelay, 1.0f);
  EXPECT_FLOAT_EQ(CoinFlightFor(0).starDelay, 0.3f);
  EXPECT_FLOAT_EQ(CoinFlightFor(2).starDelay, 1.1f);
  const char* sounds[] = {"sfx_winScreen1", "sfx_winScreen2", "sfx_winScreen3", "sfx_winScreen4",
                          "sfx_winScreen5", "sfx_winScreen1", "sfx_winScreen1"};
  // Past the fifth sound the rule falls back to the first each time; index 6 does not go on to the
  // second.
  for (int i = 0; i < 7; ++i) EXPECT_EQ(CoinFlightFor(i).sound, sounds[i]) << i;
}

TEST(GameOverRules, PiratePrizeOncePerRun) {
  // Holds the number of the last run paid out, with -1 for none yet. A successful call updates it,
  // which is what refuses the repeat.
  int last = -1;
  EXPECT_TRUE(TakePiratePrize(1, last));
  EXPECT_FALSE(TakePiratePrize(1, last));  // shown again: nothing more
  EXPECT_TRUE(TakePiratePrize(2, last));   // the next finished run
  EXPECT_EQ(last, 2);
}

TEST(GameOverRules, GifProgressText) {
  const std::string head = "Getting your replay\nready for sharing!\n\n";
  // The percentage is rounded and held within 0 to 100: 0.456 gives 46, 0.995 already reads 100,
  // and values outside the range stop at its ends.
  const std::pair<float, const char*> cases[] = {
      {0.0f, "0%"}, {0.456f, "46%"}, {0.995f, "100%"}, {1.0f, "100%"}, {-0.2f, "0%"}, {1.7f, "100%"}};
  for (const auto& [p, pct] : cases) EXPECT_EQ(GifProgressText(p), head + pct) << p;
  // Not a number fails every comparison, so an ordinary clamp may let it through; the text must
  // still read 0%.
  EXPECT_EQ(GifProgressText(std::nanf("")), head + "0%");
}

}  // namespace
