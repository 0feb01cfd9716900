// The canvases lay out only after something they read changed. Whatever the screens do on the
// way through the game (tweens, texts that size their cards, rows shown and hidden, the map
// built and scrolled), a settled canvas must stay settled: laying it out once more after any
// frame moves and resizes nothing. A change that forgot to mark its canvas shows here, by the
// element it left out of place and the frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ReturningPlayer.h"
#include "autoplay/AutoplayBot.h"
#include "autoplay/AutoplayPlan.h"
#include "content/Data.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIEventSystem.h"
#include "game/GameState.h"
#include "support/GameFixture.h"

namespace {

// The first element a settled canvas of the scene moved on one more layout, or none.
std::string Drift(MainScene& _game) {
  for (engine::Canvas* c : engine::UIEventSystem::SortedCanvases(_game.scene()))
    if (std::string moved = c->LayoutDrift(); !moved.empty()) return moved;
  return {};
}

// Plays `_frames` frames of the bot, checking the canvases after each; the first drift found.
std::string PlayChecking(MainScene& _game, AutoplayBot& _bot, int _frames, int& _played) {
  for (_played = 0; _played < _frames && !_bot.Done(); ++_played) {
    PlayAutoplayFrame(_game, _bot);
    if (std::string moved = Drift(_game); !moved.empty())
      return moved + " at frame " + std::to_string(_played) + " (state " +
             std::to_string(static_cast<int>(GameState::currentGameState)) + ")";
  }
  return {};
}

TEST(LayoutsSettled, ANewPlayersFirstLevelsScreensAndDialogsLeaveNoCanvasUnsettled) {
  zdtest::TempDir dir("layouts-settled-new");
  auto game = zdtest::MakeGame(dir.path());
  Data& d = *game->data;
  AutoplayBot::Options o;
  o.uids = {d.tutorialLevelId1};
  if (const Data::Level* after = NextLevelAfter(d, d.tutorialLevelId1)) o.uids.push_back(after->uid);
  o.retries = 1;  // the challenge cards of the pop-up, the HUD and the game-over screen once more
  AutoplayBot bot(*game, o);
  int played = 0;
  EXPECT_EQ(PlayChecking(*game, bot, 60 * 150, played), "");
  EXPECT_TRUE(bot.Done()) << bot.Problem() << " after " << played << " frames";
  EXPECT_EQ(bot.Records().size(), o.uids.size()) << bot.Problem();
}

TEST(LayoutsSettled, AReturningPlayersWardrobeAndLevelsLeaveNoCanvasUnsettled) {
  zdtest::TempDir dir("layouts-settled-returning");
  autoplaytest::SaveReturningPlayer(dir.path(), [](MainScene& _first) {
    for (int i = 0; i < 5; ++i) _first.data->locations[0]->levels[static_cast<size_t>(i)]->unlocked = true;
  });
  auto game = zdtest::MakeGame(dir.path());
  zdtest::RunFrames(*game, 2);
  ASSERT_TRUE(game->data->UnlockCharacter(1));  // the deck's characters tab, the equip
  AutoplayBot::Options o;
  o.uids = {"1-004", "1-005"};
  o.retries = 0;
  AutoplayBot bot(*game, o);
  int played = 0;
  EXPECT_EQ(PlayChecking(*game, bot, 60 * 150, played), "");
  EXPECT_TRUE(bot.Done()) << bot.Problem() << " after " << played << " frames";
  EXPECT_EQ(bot.Records().size(), o.uids.size()) << bot.Problem();
}

}  // namespace
