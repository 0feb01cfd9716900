#pragma once
// A bot that plays as the local racer through real input: it presses, holds the aim until it
// points where the jump's geometry says, releases, holds to spin for a time set by the drop, and
// lets the game run unchanged. Between plays it goes through the screens as a player does
// (AutoplayScreens): the game-over screen's Next or Home, the world map, the level's pop-up and
// its Play; during a play it answers the tutorial overlay's dialog (Continue). It plays the
// levels of its plan in map order (AutoplayPlan, which also says how it gets past a lock), then a
// pirate run (the map's pirate-world button and its dialog's Play; a profile short of bones is
// given them, as a tester's) and a versus race (the map's multiplayer button); a
// first-time player is put into the tutorial level by the game itself, and that play is
// recorded too. One record per play. With the human player (AutoplayHuman) the jumps are
// played by a model of a person instead, from what the screen shows, through the screens' finger.
//
// The pilot goes for a level's stars, not only its landing: after a level's plain play it plays
// the level again through the game-over screen's Restart for each challenge still open that it
// knows a way to (AutoplayChallenges), at most `retries` times a level. Each record names the
// level's challenges and which the profile has.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "autoplay/AutoplayChallenges.h"
#include "autoplay/AutoplayHuman.h"
#include "autoplay/AutoplayPilot.h"
#include "autoplay/AutoplayPlan.h"
#include "autoplay/AutoplayRecord.h"
#include "autoplay/AutoplayScreens.h"
#include "game/PlaySettlement.h"

class MainScene;

class AutoplayBot : public GameOverWatcher {
 public:
  struct Options {
    int location = 0;  ///< 0: every map location in turn
    int levels = 0;    ///< plays in all; 0: every level of the chosen locations once
    float maxPlaySeconds = 25;  ///< a play that has not ended by then is recorded as a crash
    std::vector<std::string> uids;  ///< these levels in this order instead (location and levels unused)
    float maxMenuSeconds = 60;  ///< game time between plays after which the bot gives up
    // Who plays the jumps: the predictive pilot, or the model of a person (its reactions drawn
    // from `seed`), which touches through the screens' finger as the menus are gone through.
    AutoplayPlayer player = AutoplayPlayer::Pilot;
    uint64_t seed = 1;
    // Plays of a level after its first that go for its open challenges (the pilot's only).
    int retries = 4;
    // Jumps of the pirate runs (counted over the run of the bot) the pilot flies half a turn past
    // upright on purpose, so they come down on the head and crash: a player's misjudged jumps.
    int pirateCrashes = 0;
  };
  AutoplayBot(MainScene& game, Options options);
  ~AutoplayBot();
  AutoplayBot(const AutoplayBot&) = delete;
  AutoplayBot& operator=(const AutoplayBot&) = delete;

  // Feeds this frame's input; call after Input::BeginFrame and before the frame runs.
  void BeforeFrame();
  bool Done() const { return done_; }
  // The bot is in a play: the racer stands in the loaded level and the play has not reached its
  // game-over screen (menus, loading and the screens between plays are not play).
  bool InPlay() const;
  const std::vector<AutoplayRecord>& Records() const { return records_; }
  const std::vector<AutoplayTarget>& Plan() const { return plan_; }
  // Why the bot stopped before its plan was done (empty when it was not blocked).
  const std::string& Problem() const { return problem_; }
  AutoplayScreens& Screens() { return screens_; }
  // The run's summary: the plays, and what the bot did on the way (gifts) with the balances it
  // ended with.
  AutoplaySummary Summary(long _frames, double _wallSeconds) const;
  std::function<void(const AutoplayRecord&)> onRecord;

 private:
  enum class Phase { WaitStart, Menus, Leave, Settle, Aim, Fly, WaitEnd };
  void BetweenPlays();
  // The level the bot is on its way to: a retry of the last, else the plan's next.
  std::string Wanted() const;
  // Frames a play may take before it is given up (a pirate run has several jumps).
  long PlayLimitFrames() const;
  // A level of the map's (not of a pirate run, not a race): the ones whose stars the bot goes for.
  static bool OnTheMap(const Data::Level& level);
  // After a play: another go at the level when one of its open challenges has a way left.
  void PlanRetry(const Data::Level& level);
  void BeginPlay();
  void PrepareWayOn();
  // The end of a play reaches the game-over screen: note it and open the way on first.
  void BeforeGameOverScreen() override;
  void GiveUp(const std::string& why);
  void FinishPlay(bool timedOut);
  // A frame of the human model's jump: what it sees, through the finger.
  void HumanFrame();

  MainScene& game_;
  Options options_;
  AutoplayScreens screens_;
  int partsAtStart_ = -1;  ///< character parts unlocked when the profile was first seen loaded
  static int UnlockedParts(const Data& _data);
  std::vector<AutoplayTarget> plan_;
  size_t next_ = 0;
  AutoplayTarget current_;
  std::optional<AutoplayAttempt> attempt_;  ///< what the play on now goes for (none: the plain play)
  std::optional<AutoplayTarget> retry_;
  std::optional<AutoplayAttempt> retryAttempt_;
  std::map<std::string, std::vector<challengeType>> tried_;
  std::map<std::string, int> retriesUsed_;
  int pirateJumps_ = 0;  ///< jumps aimed on pirate levels
  bool pirateWayOpened_ = false;  ///< the pirate world was opened for the bot on this way to it
  int coinsAtStart_ = 0;
  int restartsSeen_ = 0;
  std::string problem_;
  Phase phase_ = Phase::WaitStart;
  int phaseFrames_ = 0;
  long playFrames_ = 0;
  bool playEnded_ = false;
  bool done_ = false;
  AutoplayPilot pilot_;
  AutoplayHuman human_;
  engine::Vec2 press_{270, 700};
  std::vector<AutoplayRecord> records_;
};

// One frame as a headless run plays it: the input's new frame, the bot's touches, then the
// game's frame of one fixed step.
void PlayAutoplayFrame(MainScene& game, AutoplayBot& bot);
