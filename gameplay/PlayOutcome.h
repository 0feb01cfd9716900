#pragma once
// The end of a play as a value, and who receives it. The racer emits one PlayOutcome when the play
// is over (its records and challenges already judged); the game settles it into the profile, the
// match report and the advert decision, then shows the game-over screen.

// How the play ended.
struct PlayOutcome {
  float score = 0;            ///< the play's score (jumpScore) at its end
  int zone = 10;              ///< the landing zone of the last jump (10: none)
  int frontFlips = 0;
  int backFlips = 0;
  int bonesBroken = 0;
  int coinsPicked = 0;
  bool landed = false;        ///< the local racer's last jump came down
  bool crashed = false;       ///< the local racer's last jump crashed
  bool pirateRunCompleted = false;  ///< the last level of a pirate run was cleared
  float duration = 0;         ///< s of unscaled game time from the first touch of the play
};

class PlayEndListener {
 public:
  virtual ~PlayEndListener() = default;
  virtual void OnPlayOver(const PlayOutcome& _outcome) = 0;
};
