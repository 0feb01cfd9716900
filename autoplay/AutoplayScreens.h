#pragma once
// The bot's way through the screens, as a player's: it answers the start-up's consent question
// and any dialog that opens, answers the tutorial overlay, leaves the game-over screen (Next when
// it is offered, else Home, else Restart; Restart first when the wanted level is the one just
// played), finds the wanted level on the world map (dragging the
// map until its button can be pressed), opens its pop-up and presses Play. It acts only through
// its finger (real pointer input), one gesture at a time, and waits a moment after each gesture
// and each change of what is on the screen, as a player does. On the map it first claims the
// daily gift when it is due, and opens the star road whenever the map offers a claim, claims each
// station offered (the track glides to it) and collects it, then closes the road. Once a level,
// when it can pay for a spin (or the first spin's tutorial pays for it), it opens the prize
// machine through the map's button, spins while it can (a few times at most), claims each prize
// and leaves by the back button (the tutorial's claim goes back to the map by itself); short of
// coins, while the day's free spins are offered and a video is there, it takes them through the
// not-enough-coins dialog's advert and spins each through the reward's Spin.
// When parts of boys or girls were given since that category's last look (its new mark), it
// opens the character screen through the deck, picks that category (the worn body's first when
// both are new), equips the character the list travels to when it is whole, and on every other visit mixes
// a look in customise mode (head, body and legs of different characters where the unlocked parts
// allow) and equips it, then goes back to the map.
#include <array>
#include <string>

#include "autoplay/AutoplayFinger.h"
#include "content/Enums.h"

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
    DailyGift,         ///< the map's gift button, while the gift is due
    Pause,
    LeavePlay,         ///< the HUD's pause button, then Home in the pause dialog
    Trick,             ///< the HUD's trick button (front flip / back flip)
    OpenPirateWorld,   ///< the map's pirate-world button (its dialog opens)
    PlayPirateWorld,   ///< the pirate-world dialog's Play
    OpenRace,          ///< the map's multiplayer (versus) button
    Claim,             ///< the pirate run's prize on its game-over screen
    OpenStarRoad,      ///< the map's star-road claim button
    ClaimStation,      ///< a star-road station's claim button
    CollectClaim,      ///< the claim dialog's Collect
    OpenPrizeMachine,  ///< the map's prize-machine button
    Spin,              ///< the prize machine's spin button
    ClaimPrize,        ///< the prize machine's claim button
    LeavePrizeMachine, ///< the prize machine's back button
    OpenCharacters,    ///< the deck's characters tab
    Category,          ///< a category button of the character screen
    Equip,             ///< the character screen's equip of the centred character
    Customise,         ///< into customise mode
    PartArrow,         ///< a part's arrow in customise mode
    EquipMix,          ///< customise mode's equip of the edited look
    CustomiseDone,     ///< out of customise mode
    LeaveCharacters,   ///< the character screen's back button
    WatchAd,           ///< a rewarded advert's button (the pirate run's save-life, out of energy, a free spin)
    FreeSpin,          ///< the free-spin reward's Spin (the machine spins the spin just won)
    CloseAd,           ///< the advert overlay's close (a reward's panel, no video, a connect that timed out)
    Stuck,             ///< the way is blocked: see problem()
    Count
  };
  static const char* Name(Act _act);

  // Frames a player waits after a gesture and after the screen changes (pop-ins, glides).
  static constexpr int kPauseFrames = 15;
  static constexpr int kSettleFrames = 24;
  static constexpr int kLockWaitFrames = 600;  ///< a level that shows its lock this long is not opening
  static constexpr int kSpinsPerVisit = 2;     ///< spins at most in one visit of the prize machine

  AutoplayScreens(MainScene& game, engine::Input& input);
  AutoplayFinger& finger() { return finger_; }

  // Between plays: one step towards a play of `_uid` (the map's button, its pop-up, Play).
  // None once the game is in a play (loading or on).
  Act TowardsLevel(const std::string& _uid);
  // Between plays: one step towards a pirate run (the map's pirate-world button, its dialog's
  // Play) or a versus race (the map's multiplayer button). None once the game is in a play.
  Act TowardsPirateRun();
  Act TowardsRace();
  // Gives the profile the bones the map's pirate-world button asks for when it lacks them, as a
  // tester's profile is given what it has not earned, and shows the map's ready button; true when
  // it gave any (the log says so). The button shows once the first spin is claimed.
  bool OpenPirateWorld();
  // After the plan's last play: a lost pirate run's game-over screen offers the life back for an
  // advert, which a player takes (once a run); the advert is watched to its end. None when there
  // is no such offer or advert on screen.
  Act TakeOfferedLife();
  // The current pirate run has had its life back for an advert.
  bool LifeSavedThisRun() const { return lifeSavedInRun_ == Count(Act::PlayPirateWorld); }
  // The consent question, and every open dialog but the level pop-up (accept, close or OK).
  Act AnswerDialogs();
  // During a play: a dialog left open over it is closed (as AnswerDialogs); None when none is.
  Act CloseDialogsOverPlay();
  // During a play: the tutorial overlay's dialog (Continue); None when it is not up.
  Act AnswerTutorialDialog();
  // During a play, before the aim: turns the trick button until the profile's trick is
  // `_trick` (0 front flip, 1 back flip). None once it is, or when the HUD does not offer the
  // button (the caller reads the trick to know).
  Act SetTrick(int _trick);
  // Leaves a play from the HUD: pause, then Home; None once the play is left.
  Act LeavePlay();
  // The profile's coins (a pirate run's prize is paid in them).
  int Coins() const;
  // Looks equipped in customise mode that wear three different characters' parts.
  int MixesOfThree() const { return mixesOfThree_; }
  // What blocks the way, when an act returned Stuck.
  const std::string& problem() const { return problem_; }
  // How often each act was done (waits aside).
  int Count(Act _act) const { return counts_[static_cast<size_t>(_act)]; }
  // The prizes won from the prize machine of a kind (BodyPart, Energy or Coins).
  int Spins(prizeType _kind) const;
  // Spins taken for nothing (a free-spin advert's reward).
  int FreeSpins() const { return freeSpins_; }

  // Feeds the finger and counts the settling frames; call once a frame after the decisions.
  void Step();

 private:
  bool Ready() const;
  Act Did(Act _act);
  Act TapIfReachable(engine::GameObject* _button, Act _act);
  Act LeaveGameOver(const std::string& _uid);
  // The lost pirate run's save-life advert, when the game-over screen offers it and this run has
  // not had it; None otherwise.
  Act SaveLife();
  // The checks every way to a play makes first: dialogs, loading, the game-over screen. `_onMap`
  // is set when the map is up and ready for the way's own buttons.
  Act BeforeMap(const std::string& _uid, bool* _onMap);
  Act OnMap(const std::string& _uid);
  // Closes the level pop-up when it is open (None when it is not).
  Act ClosePopup();
  // The star road while it is open: collect, claim the offered station, or nothing to do here.
  Act OnStarRoad();
  // On the map: the prize machine's button, when a spin can be paid and the machine was not
  // visited for this target yet; None otherwise.
  Act TowardsPrizeMachine();
  // On the prize machine: spin, claim, or leave.
  Act OnPrizeMachine();
  bool CanPaySpin() const;
  // Short of coins, the not-enough-coins dialog would offer today's free spin for an advert, and
  // a video is there to watch.
  bool FreeSpinOffered() const;
  Act ScrollTowards(engine::GameObject* _button, const std::string& _uid);
  // The map's way to the character screen when parts are new; None when there is nothing to see.
  Act TowardsCharacters();
  // One gesture on the character screen (browse or customise mode).
  Act OnCharacters();
  Act OnCustomise();
  Act Stuck(const std::string& _why);
  unsigned long Signature() const;

  // The advert overlay over any screen: waited out while an advert plays, closed as a player
  // closes it. None when it is not up.
  Act OnAdvertOverlay();
  MainScene& game_;
  int lifeSavedInRun_ = -1;
  static constexpr int kNoVideoFrames = 150;  ///< a player reads "no video" this long, then closes it
  int noVideoFrames_ = 0;  ///< the pirate run (its count of Play presses) whose life an advert saved
  GameUI& ui_;
  AutoplayFinger finger_;
  int wait_ = 0;
  unsigned long signature_ = 0;
  int settled_ = 0;
  std::string target_;
  int scrolls_ = 0, stillScrolls_ = 0, opens_ = 0, lockedFrames_ = 0;
  int starRoadOpens_ = 0;   ///< for the current target: an offer that claims nothing is not opened for ever
  int stationWaits_ = 0;    ///< frames the offered station has been out of reach
  int prizeOpens_ = 0;      ///< for the current target: visits of the prize machine
  int spinsThisVisit_ = 0;
  int freeSpins_ = 0;
  bool prizeCounted_ = true;  ///< the prize of the last spin has been counted
  std::array<int, 3> spins_{};  ///< claimed prizes by prizeType (BodyPart, Energy, Coins)
  float lastOffset_ = 0;
  int wardrobeVisits_ = 0;  ///< for the current target
  int wardrobeCount_ = 0;   ///< visits of the character screen over the run
  int mixesOfThree_ = 0;
  // The current visit of the character screen.
  struct Wardrobe {
    bool equipped = false, customised = false, headTapped = false, mixDone = false, mixEquipped = false;
    int bodyTaps = 0, legsTaps = 0, frames = 0;
    int startBody = 0;  ///< the worn body as customise mode opened
    int category = 0;   ///< the category dressed in (boys or girls)
  } wardrobe_;
  std::string problem_;
  std::array<int, static_cast<size_t>(Act::Count)> counts_{};
};
