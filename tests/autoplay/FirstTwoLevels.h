#pragma once
// The bot over a new player's first two levels (the tutorial's and the one after it) on a fresh
// game, with `_onceLoaded` run once as soon as the profile is loaded (to give it what a case
// needs); at most 150 s of game time.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "autoplay/AutoplayBot.h"
#include "autoplay/AutoplayPlan.h"
#include "content/Data.h"
#include "game/GameState.h"
#include "game/MainScene.h"

namespace autoplaytest {

inline std::unique_ptr<AutoplayBot> PlayFirstTwoLevels(MainScene& _game, const std::function<void()>& _onceLoaded) {
  Data& d = *_game.data;
  const Data::Level* after = NextLevelAfter(d, d.tutorialLevelId1);
  EXPECT_NE(after, nullptr);
  AutoplayBot::Options o;
  o.uids = {d.tutorialLevelId1};
  if (after) o.uids.push_back(after->uid);
  auto bot = std::make_unique<AutoplayBot>(_game, o);
  bool given = false;
  for (int i = 0; i < 60 * 150 && !bot->Done(); ++i) {
    if (!given && _game.gameState->startGameFinished) {
      _onceLoaded();
      given = true;
    }
    PlayAutoplayFrame(_game, *bot);
  }
  return bot;
}

}  // namespace autoplaytest
