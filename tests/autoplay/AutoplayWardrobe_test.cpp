// The bot looks at parts given to it as a player does: on the map, through the deck's characters
// tab, it equips the whole character the list travels to, and on its next visit equips the next one
// and then mixes a look of three characters in customise mode, and then goes on to its level. The looks are saved.
#include <gtest/gtest.h>

#include <memory>

#include "ReturningPlayer.h"
#include "autoplay/AutoplayBot.h"
#include "content/DataRecords.h"
#include "game/GameState.h"
#include "screens/GameUI.h"
#include "support/GameFixture.h"

namespace {

using Act = AutoplayScreens::Act;

TEST(AutoplayWardrobe, TheBotEquipsNewCharactersThroughTheDeckAndMixesALookOfThree) {
  zdtest::TempDir dir("autoplay-wardrobe");
  // A returning player past the tutorials with the first five levels open (the deck shows).
  autoplaytest::SaveReturningPlayer(dir.path(), [](MainScene& _first) {
    for (int i = 0; i < 5; ++i) _first.data->locations[0]->levels[static_cast<size_t>(i)]->unlocked = true;
  });
  auto game = zdtest::MakeGame(dir.path());
  zdtest::RunFrames(*game, 2);
  Data& data = *game->data;
  ASSERT_TRUE(data.UnlockCharacter(1));  // list position 4
  AutoplayBot::Options o;
  o.uids = {"1-004", "1-005"};
  o.retries = 0;
  auto owned = std::make_unique<AutoplayBot>(*game, o);
  AutoplayBot& bot = *owned;
  int i = 0;
  for (; i < 60 * 120 && bot.Records().empty(); ++i) PlayAutoplayFrame(*game, bot);
  ASSERT_EQ(bot.Records().size(), 1u) << bot.Problem();
  EXPECT_EQ(bot.Screens().Count(Act::OpenCharacters), 1);
  EXPECT_EQ(bot.Screens().Count(Act::Equip), 1);
  EXPECT_EQ(data.selectedHeadIndex, 4);
  EXPECT_EQ(data.selectedBodyIndex, 4);
  EXPECT_EQ(data.selectedLegsIndex, 4);
  // More parts before the next level: this visit mixes a look.
  ASSERT_TRUE(data.UnlockCharacter(3));  // list position 6
  for (; i < 60 * 240 && !bot.Done(); ++i) PlayAutoplayFrame(*game, bot);
  ASSERT_TRUE(bot.Done()) << bot.Problem();
  EXPECT_EQ(bot.Problem(), "");
  EXPECT_EQ(bot.Screens().Count(Act::OpenCharacters), 2);
  EXPECT_EQ(bot.Screens().Count(Act::Equip), 2) << "the new character whole first";
  EXPECT_EQ(bot.Screens().Count(Act::EquipMix), 1);
  EXPECT_EQ(bot.Screens().MixesOfThree(), 1);
  const int worn[3] = {data.selectedHeadIndex, data.selectedBodyIndex, data.selectedLegsIndex};
  EXPECT_TRUE(worn[0] != worn[1] && worn[1] != worn[2] && worn[0] != worn[2])
      << worn[0] << " " << worn[1] << " " << worn[2];
  const AutoplaySummary s = bot.Summary(0, 0);
  EXPECT_EQ(s.equips, 3);
  EXPECT_EQ(s.mixesOfThree, 1);
  // The second character's parts came during the run, and the prize machine's parts beside them.
  EXPECT_EQ(s.partsUnlocked, 3 + s.spinsBodyPart);
  EXPECT_EQ(bot.Records().size(), 2u);
  // Saved: the next start wears the mix.
  owned.reset();
  game.reset();
  auto next = zdtest::MakeGame(dir.path());
  EXPECT_EQ(next->data->selectedHeadIndex, worn[0]);
  EXPECT_EQ(next->data->selectedBodyIndex, worn[1]);
  EXPECT_EQ(next->data->selectedLegsIndex, worn[2]);
}

}  // namespace
