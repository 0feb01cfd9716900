#pragma once
// A returning player's profile saved in `_dir`: past the first run and the tutorials (the spin
// tutorial too, so the map shows the deck, the star road and the prize machine), with `_more`
// given before the save (levels opened, a balance).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/GameState.h"
#include "game/MainScene.h"
#include "support/GameFixture.h"

namespace autoplaytest {

inline void SaveReturningPlayer(const std::string& _dir, const std::function<void(MainScene&)>& _more) {
  auto first = zdtest::MakeGame(_dir);
  zdtest::RunFrames(*first, 2);
  GameState& gs = *first->gameState;
  gs.firstRun = false;
  gs.tutorialFinished = gs.tutorialBackflipFinished = gs.tutorialSpinFinished = true;
  _more(*first);
  ASSERT_TRUE(gs.SaveBase());
}

}  // namespace autoplaytest
