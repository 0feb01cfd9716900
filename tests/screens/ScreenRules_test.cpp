/*
 * Checks the tables and small functions that decide what happens when the game changes state.
 * TransitionCalls turns a pair of states into an ordered list of screens to hide or show, and
 * RuleOf tells what a screen does to light, currency, deck and time scale. MusicFor looks at the
 * target state alone. No scene is needed, since the results are plain values.
 */
#include <gtest/gtest.h>

#include "screens/ScreenRules.h"

namespace {

using G = gameState;
using S = Screen;

TEST(ScreenRules, TransitionTable) {
  struct Case {
    G from, to;
    std::vector<ScreenCall> calls;
  };
  // Lists are compared in order, so hiding must come before showing. MainMenu to itself hides and
  // shows the same screen again, while Game to itself does nothing. Leaving Settings for MainMenu
  // also hides DeleteAccount, which may lie open over it.
  const Case cases[] = {
      {G::None, G::MainMenu, {{S::MainMenu, true}}},
      {G::Game, G::Debug, {{S::Game, false}}},
      {G::MainMenu, G::Debug, {{S::MainMenu, false}}},
      {G::Game, G::GameOver, {{S::Game, false}, {S::GameOver, true}}},
      {G::GameOver, G::Game, {{S::GameOver, false}, {S::Game, true}}},
      {G::MainMenu, G::MainMenu, {{S::MainMenu, false}, {S::MainMenu, true}}},
      {G::PrizeMachine, G::Character, {{S::PrizeMachine, false}, {S::Character, true}}},
      {G::Settings, G::MainMenu, {{S::DeleteAccount, false}, {S::Settings, false}, {S::MainMenu, true}}},
      {G::Language, G::Settings, {{S::Language, false}, {S::Settings, true}}},
      // Pairs outside the table change no screen.
      {G::Game, G::Game, {}},
      {G::Shop, G::PrizeMachine, {}},
      {G::GameOver, G::Character, {}},
      {G::MainMenu, G::None, {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TransitionCalls(c.from, c.to), c.calls) << ToString(c.from) << " -> " << ToString(c.to);
}

// Tries the state values by number, with 0 only as a source. A state numbered above 10 is not
// covered until both bounds are raised. Hide calls are skipped because they concern the screen
// being left.
TEST(ScreenRules, EveryTargetShownByAPairRecordsThatState) {
  // Whatever a transition shows, the screen shown is the target's own.
  for (int f = 0; f <= 10; ++f)
    for (int t = 1; t <= 10; ++t) {
      auto calls = TransitionCalls(static_cast<G>(f), static_cast<G>(t));
      for (const auto& c : calls) {
        if (c.enabled) {
          EXPECT_EQ(RuleOf(c.screen).state, static_cast<G>(t)) << f << "->" << t;
        }
      }
    }
}

TEST(ScreenRules, MusicRule) {
  struct Case {
    G to;
    MusicRule rule;
  };
  const Case cases[] = {{G::Game, {true, 0}},          {G::PrizeMachine, {true, 0}}, {G::GameOver, {false, 0.5f}},
                        {G::MainMenu, {false, 1}},     {G::Debug, {false, 1}},       {G::Settings, {false, 1}},
                        {G::Character, {false, 1}}};
  for (const auto& c : cases) EXPECT_EQ(MusicFor(c.to), c.rule) << ToString(c.to);
}

TEST(ScreenRules, WhatEachScreenDoes) {
  EXPECT_EQ(RuleOf(S::Game).light, LightRule::Show);
  EXPECT_EQ(RuleOf(S::Game).currency, CurrencyRule::HiddenOnShow);
  EXPECT_EQ(RuleOf(S::MainMenu).deck, DeckRule::ShowWhenMoreThanThreeLevels);
  EXPECT_EQ(RuleOf(S::Settings).currency, CurrencyRule::AlwaysHidden);
  // GameOver leaves both the time scale and the deck as they were.
  EXPECT_FALSE(RuleOf(S::GameOver).resetTimeScale);
  EXPECT_EQ(RuleOf(S::GameOver).deck, DeckRule::Keep);
  EXPECT_EQ(RuleOf(S::Language).light, LightRule::Keep);
}

TEST(ScreenRules, NotEnoughCoinsButtons) {
  struct Case {
    int count, lastDay, today;
    int countAfter;
    bool freeShown;
    float x;
  };
  // Columns are the stored count, the day it was stored and today, then the expected results. With
  // 3 spins from day 5 and today 6, the count drops to 0 and the free button returns, so the other
  // button sits at -130 to make room.
  const Case cases[] = {
      {3, 5, 6, 0, true, -130},  // a new day resets the count
      {3, 6, 6, 3, false, 0},    // all three used today: more coins moves to the centre
      {2, 6, 6, 2, true, -130},
      {0, 0, 1, 0, true, -130},
  };
  for (const auto& c : cases) {
    FreeSpinLayout l = NotEnoughCoinsLayout(c.count, c.lastDay, c.today);
    EXPECT_EQ(l.freeSpinCount, c.countAfter);
    EXPECT_EQ(l.freeSpinButtonShown, c.freeShown);
    EXPECT_FLOAT_EQ(l.moreCoinsX, c.x);
  }
}

TEST(ScreenRules, EnergyCountdownStaysWithinAMinute) {
  // The input is seconds already passed, and the text shows 60 minus that: 5 gives "0:55". Both
  // ends are clamped, so the result stays between "0:00" and "1:00".
  const std::pair<long long, const char*> cases[] = {
      {0, "1:00"}, {5, "0:55"}, {59, "0:01"}, {60, "0:00"},
      {61, "0:00"},   // a late regeneration step: never "0:-01"
      {-30, "1:00"},  // a clock set back
  };
  for (const auto& [s, text] : cases) EXPECT_EQ(EnergyCountdownText(s), text) << s;
}

}  // namespace
