// The bot goes for a level's stars: which play it chooses for each open challenge (in the order
// of the level's challenges, each kind's ways in turn, the areas found in the scene), that the
// choice earns the challenge on a shipped level that has it (the real game, headless), and what
// the records and the summary say of the stars earned and missed.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "autoplay/AutoplayBot.h"
#include "autoplay/AutoplayChallenges.h"
#include "content/Data.h"
#include "content/DataRecords.h"
#include "support/GameFixture.h"

namespace {

std::shared_ptr<Data::Challenge> MakeChallenge(challengeType type, bool completed = false) {
  auto c = std::make_shared<Data::Challenge>(1, "", type, 1.0f);
  c->completed = completed;
  return c;
}

Data::Level MakeLevel(const std::vector<std::shared_ptr<Data::Challenge>>& challenges) {
  Data::Level l("9-001", "test", true, levelType::SingleJump, 9, 0, 0, cameraStyle::Default, false);
  for (const auto& c : challenges) l.AddChallenge(c);
  return l;
}

// The aims the bot goes through for a level whose challenges stay open, as the retries ask.
std::vector<std::string> Sequence(const Data::Level& level) {
  std::vector<challengeType> tried;
  std::vector<std::string> out;
  while (auto a = NextAttempt(level, tried)) {
    out.push_back(ChallengeKindName(a->aim) + std::string(a->trick ? "/back" : "") + (a->turnMargin == 0 ? "/bold" : a->turnMargin > 0 ? "/careful" : "") +
                  (a->headFirst ? "/head-first" : "") + (a->spinOut ? "/spin-out" : ""));
    tried.push_back(a->aim);
    if (out.size() > 20) break;
  }
  return out;
}

TEST(AutoplayChallenges, EachOpenChallengeGetsItsWaysInTheLevelsOrder) {
  const Data::Level level = MakeLevel({MakeChallenge(challengeType::LandOnTarget, true),
                                       MakeChallenge(challengeType::BackFlips), MakeChallenge(challengeType::Bones),
                                       MakeChallenge(challengeType::Score, true)});
  EXPECT_EQ(Sequence(level), (std::vector<std::string>{"back_flips/back", "back_flips/back/careful", "bones/head-first",
                                                       "bones/spin-out"}))
      << "earned challenges are skipped; a back flip is tried plainly, then with a turn fewer";

  // The goal missed: the plain play again (twice), before the rest.
  const Data::Level missed = MakeLevel({MakeChallenge(challengeType::LandOnTarget), MakeChallenge(challengeType::FrontFlips)});
  EXPECT_EQ(Sequence(missed), (std::vector<std::string>{"land_on_target", "land_on_target", "front_flips/bold"}));

  // An area challenge whose area is not in the scene has no way; nothing open, nothing to try.
  const Data::Level areas = MakeLevel({MakeChallenge(challengeType::LandInArea), MakeChallenge(challengeType::JumpThroughArea),
                                       MakeChallenge(challengeType::BumpHeadArea)});
  EXPECT_TRUE(Sequence(areas).empty());
  const Data::Level done = MakeLevel({MakeChallenge(challengeType::LandOnTarget, true)});
  EXPECT_TRUE(Sequence(done).empty());
}

struct EarnCase {
  const char* level;
  challengeType kind;
  const char* aim;  ///< the play that earns it ("" the plain one)
};

// A new player's profile: the game puts it into the tutorial first, then the bot plays the level
// (opened for it), and again for its open challenges.
TEST(AutoplayChallenges, ThePlanChosenForEachKindEarnsItOnAShippedLevel) {
  const EarnCase cases[] = {
      {"1-002", challengeType::LandOnTarget, ""},   {"1-002", challengeType::Score, ""},
      {"1-010", challengeType::FrontFlips, ""},     {"2-001", challengeType::JumpThroughArea, ""},
      {"4-004", challengeType::LimitedJumps, ""},   {"1-005", challengeType::BackFlips, "back_flips"},
      {"2-007", challengeType::Bones, "bones"},     {"1-010", challengeType::LandInArea, "land_in"},
      {"3-006", challengeType::BumpHeadArea, "bump_head"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.level) + " " + ChallengeKindName(c.kind));
    auto game = zdtest::MakeGame("", 1);
    AutoplayBot::Options o;
    o.uids = {c.level};
    AutoplayBot bot(*game, o);
    for (long f = 0; f < 60L * 240 && !bot.Done(); ++f) PlayAutoplayFrame(*game, bot);
    ASSERT_TRUE(bot.Done());
    EXPECT_EQ(bot.Problem(), "");
    const Data::Level* level = game->data->GetLevel(c.level);
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(level->IsChallengeCompleted(c.kind)) << "the profile has it";
    // The play that earned it went for it (or was the plain one), and says so in its record.
    const char* kind = ChallengeKindName(c.kind);
    const auto earned = [&](const AutoplayRecord& r) {
      return r.uid == c.level && std::any_of(r.challenges.begin(), r.challenges.end(),
                                              [&](const ChallengeState& s) { return s.kind == kind && s.earned; });
    };
    const auto& records = bot.Records();
    const auto first = std::find_if(records.begin(), records.end(), earned);
    ASSERT_NE(first, records.end()) << "no record says it was earned";
    EXPECT_EQ(first->aim, c.aim);
  }
}

}  // namespace
