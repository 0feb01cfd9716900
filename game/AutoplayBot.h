#pragma once
// A bot that plays as the local racer through real input: it presses, holds the aim until it
// points where the jump's geometry says, releases, holds to spin for a time set by the drop, and
// lets the game run unchanged. Between plays it picks the next level and loads it as the level
// pop-up would. One record per play.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/AutoplayPilot.h"

class MainScene;

struct AutoplayRecord {
  int location = 0;
  std::string uid;
  bool landed = false;
  int zone = 10;
  int frontFlips = 0;
  int backFlips = 0;
  int score = 0;
  int stars = 0;
  int bones = 0;
  long frames = 0;
};

class AutoplayBot {
 public:
  struct Options {
    int location = 0;  ///< 0: every map location in turn
    int levels = 0;    ///< plays in all; 0: every level of the chosen locations once
    float maxPlaySeconds = 25;  ///< a play that has not ended by then is recorded as a crash
  };
  AutoplayBot(MainScene& game, Options options);

  // Feeds this frame's input; call after Input::BeginFrame and before the frame runs.
  void BeforeFrame();
  bool Done() const { return done_; }
  const std::vector<AutoplayRecord>& Records() const { return records_; }
  std::function<void(const AutoplayRecord&)> onRecord;

 private:
  enum class Phase { WaitStart, Settle, Aim, Fly, WaitEnd };
  void NextLevel();
  void FinishPlay(bool timedOut);

  MainScene& game_;
  Options options_;
  struct Planned {
    int location, sublocation, levelIndex;
  };
  std::vector<Planned> plan_;
  size_t next_ = 0;
  Planned current_{0, 0, 0};
  Phase phase_ = Phase::WaitStart;
  int phaseFrames_ = 0;
  long playFrames_ = 0;
  bool playEnded_ = false;
  bool done_ = false;
  AutoplayPilot pilot_;
  engine::Vec2 press_{270, 700};
  std::vector<AutoplayRecord> records_;
};
