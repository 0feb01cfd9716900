// Over real plays (the bot through the first two levels: the screens, the ragdoll's flight and
// crash, cameras, tweens, the level objects), every object's cached world pose is, after every
// frame, the one a walk up its parents gives, bit for bit.
#include <gtest/gtest.h>

#include <string>

#include "autoplay/AutoplayBot.h"
#include "autoplay/AutoplayPlan.h"
#include "content/Data.h"
#include "support/GameFixture.h"
#include "support/WalkedPose.h"

namespace {

// The first object whose cached pose is not the walked one, with what differs; counts the
// objects looked at.
std::string FirstStalePose(const engine::GameObject& o, long& looked) {
  ++looked;
  if (std::string fault = zdtest::CachedPoseFault(o); !fault.empty()) return fault;
  for (const engine::GameObject* ch : o.children())
    if (std::string fault = FirstStalePose(*ch, looked); !fault.empty()) return fault;
  return "";
}

TEST(CachedPosesInPlay, EveryObjectsCachedPoseIsTheWalkedOneAfterEveryFrame) {
  zdtest::TempDir dir("cached-poses");
  auto game = zdtest::MakeGame(dir.path());
  Data& d = *game->data;
  const Data::Level* after = NextLevelAfter(d, d.tutorialLevelId1);
  ASSERT_NE(after, nullptr);
  AutoplayBot::Options o;
  o.uids = {d.tutorialLevelId1, after->uid};
  AutoplayBot bot(*game, o);
  long looked = 0, framesInPlay = 0;
  for (int frame = 0; frame < 60 * 150 && !bot.Done(); ++frame) {
    PlayAutoplayFrame(*game, bot);
    if (bot.InPlay()) ++framesInPlay;
    for (const engine::GameObject* root : game->scene().Roots()) {
      const std::string fault = FirstStalePose(*root, looked);
      ASSERT_EQ(fault, "") << "after frame " << frame;
    }
  }
  EXPECT_TRUE(bot.Done()) << bot.Problem();
  EXPECT_EQ(bot.Records().size(), 2u);
  EXPECT_GT(framesInPlay, 300);
  EXPECT_GT(looked, 1000000);
}

}  // namespace
