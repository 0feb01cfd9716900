#pragma once
// The bot's way through the screens, as a player's: it answers the start-up's consent question
// and any dialog that opens, answers the tutorial overlay, leaves the game-over screen (Next when
// it is offered, else Home, else Restart), finds the wanted level on the world map (dragging the
// map until its button can be pressed), opens its pop-up and presses Play. It acts only through
// its finger (real pointer input), one gesture at a time, and waits a moment after each gesture
// and each change of what is on the screen, as a player does. On the map it opens the star road
// whenever the map offers a claim, claims each station offered (the track glides to it) and
// collects it, then closes the road.
#include <array>
#include <string>

#include "autoplay/AutoplayFinger.h"

class GameUI;
class MainScene;
namespace engine {
class GameObject;
class Input;
}  // namespace engine

class AutoplayScreens {
 public:
  enum class Act {
    None,              ///< nothing for the screens to do (a play is loading or on)
    Wait,              ///< something is moving or about to change
    Consent,           ///< accepted the consent question
    Dialog,            ///< closed a dialog
    TutorialContinue,  ///< the tutorial overlay's Continue
    Next,
    Home,
    Restart,           ///< game-over buttons
    Scroll,            ///< dragged the world map
    OpenLevel,         ///< pressed a level button of the map
    ClosePopup,        ///< the pop-up of another level was open
    Play,              ///< the pop-up's Play
    Pause,
    LeavePlay,         ///< the HUD's pause button, then Home in the pause dialog
    OpenStarRoad,      ///< the map's star-road claim button
    ClaimStation,      ///< a star-road station's claim button
    CollectClaim,      ///< the claim dialog's Collect
    Stuck,             ///< the way is blocked: see problem()
    Count
  };
  static const char* Name(Act _act);

  // Frames a player waits after a gesture and after the screen changes (pop-ins, glides).
  static constexpr int kPauseFrames = 15;
  static constexpr int kSettleFrames = 24;
  static constexpr int kLockWaitFrames = 600;  ///< a level that shows its lock this long is not opening

  AutoplayScreens(MainScene& game, engine::Input& input);
  AutoplayFinger& finger() { return finger_; }

  // Between plays: one step towards a play of `_uid` (the map's button, its pop-up, Play).
  // None once the game is in a play (loading or on).
  Act TowardsLevel(const std::string& _uid);
  // The consent question, and every open dialog but the level pop-up (accept, close or OK).
  Act AnswerDialogs();
  // During a play: the tutorial overlay's dialog (Continue); None when it is not up.
  Act AnswerTutorialDialog();
  // Leaves a play from the HUD: pause, then Home; None once the play is left.
  Act LeavePlay();
  // What blocks the way, when an act returned Stuck.
  const std::string& problem() const { return problem_; }
  // How often each act was done (waits aside).
  int Count(Act _act) const { return counts_[static_cast<size_t>(_act)]; }

  // Feeds the finger and counts the settling frames; call once a frame after the decisions.
  void Step();

 private:
  bool Ready() const;
  Act Did(Act _act);
  Act TapIfReachable(engine::GameObject* _button, Act _act);
  Act LeaveGameOver();
  Act OnMap(const std::string& _uid);
  // The star road while it is open: collect, claim the offered station, or nothing to do here.
  Act OnStarRoad();
  Act ScrollTowards(engine::GameObject* _button, const std::string& _uid);
  Act Stuck(const std::string& _why);
  unsigned long Signature() const;

  MainScene& game_;
  GameUI& ui_;
  AutoplayFinger finger_;
  int wait_ = 0;
  unsigned long signature_ = 0;
  int settled_ = 0;
  std::string target_;
  int scrolls_ = 0, stillScrolls_ = 0, opens_ = 0, lockedFrames_ = 0;
  int starRoadOpens_ = 0;   ///< for the current target: an offer that claims nothing is not opened for ever
  int stationWaits_ = 0;    ///< frames the offered station has been out of reach
  float lastOffset_ = 0;
  std::string problem_;
  std::array<int, static_cast<size_t>(Act::Count)> counts_{};
};
