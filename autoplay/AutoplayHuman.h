#pragma once
// A player modelled on a person at the screen, beside the predictive pilot: it acts only on what
// is drawn (the tutorial's prompts and pauses, the character's pose and where it is, the aim
// arrow, the target zone) and acts a reaction time after it sees the cue, drawn per action from
// 150–350 ms. It reads no physics state (no rates, no predicted arc, no time to touchdown).
//
// Its habits are what a person learns by playing: the launch is always as strong, so the arrow
// looks right leaning forward by so much per metre to the target (less for a deeper drop), and a
// trampoline in front is aimed at instead of the zone behind it; the spin is pressed when the
// body starts to fall (or when the tutorial stops the game and asks) and let go at a learned
// turn, well before the body looks upright (the turn winds down and coasts on after the touch
// is let go); a body that has turned near its release turn by itself when it starts to fall
// (the long flight off a trampoline) is not spun at all. A person anticipates a moving cue by
// about their own mean reaction time; what is left over is the spread of the reaction. After
// each jump it corrects both habits a little from what it saw: how far short or long it came
// down, and how far past upright it touched.
// In the tutorial it does what the prompts say and nothing else.
#include <cstdint>
#include <random>

#include "engine/core/Math.h"

class MainScene;

// What a person at the screen sees in one frame.
struct HumanView {
  bool ready = false;      ///< the racer stands (or hangs) at the start, waiting for the touch
  bool aiming = false;     ///< the racer crouches to aim (or pumps the bar)
  bool launched = false;   ///< the racer left the start
  bool touched = false;    ///< the racer has come down on something
  bool onBar = false;      ///< the jump starts hanging from a bar
  bool dialog = false;     ///< a tutorial dialogue is up (the screens answer it)
  int hint = -1;           ///< the tutorial prompt on screen (its index), -1 for none
  bool stopped = false;    ///< the game stands still (the tutorial waits for the player)
  bool arrowShown = false;
  float arrowAngle = 0;    ///< the aim arrow, degrees from the vertical towards the facing
  float minAim = 5, maxAim = 45;  ///< the arrow's swing, as a player soon sees it
  float pitch = 0;         ///< the body's turn in the jump's plane as drawn, degrees (-180..180)
  float flipSign = -1;     ///< the sense the flip turns `pitch` (front flip off the start: down)
  engine::Vec3 body{0};    ///< where the body is drawn
  engine::Vec3 facing{0, 0, 1};  ///< the jump's direction, level
  bool hasTarget = false;
  engine::Vec3 target{0};  ///< the best zone's marker
  bool padAhead = false;   ///< a trampoline lies between the racer and the target
  engine::Vec3 pad{0};     ///< the nearest such trampoline
};

class AutoplayHuman {
 public:
  enum class Act { None, Press, Release };

  struct Habits {
    float reactionMin = 0.15f, reactionMax = 0.35f;  ///< seconds from a cue to the finger
    float anticipation = 0.25f;  ///< seconds ahead a moving cue is acted on (the mean reaction)
    // The arrow's lean that looks right, degrees: aimBase + aimPerMetre × metres to the target
    // (along the jump) + aimPerRise × metres the target lies above the body (a drop is negative).
    float aimBase = 3.5f, aimPerMetre = 5.2f, aimPerRise = 1.2f;
    float aimSpread = 2.0f;      ///< degrees, the judgement of "looks right" from jump to jump
    float releaseTurn = 250.0f;  ///< degrees turned since the launch at which the spin is let go
    float releaseSpread = 12.0f; ///< degrees, the same from jump to jump
    float learnRate = 0.3f;      ///< share of a seen miss corrected on the next jump
    float barPump = 1.5f;        ///< seconds of swinging on a bar before a release is looked for
  };

  AutoplayHuman(uint64_t seed, const Habits& habits);
  explicit AutoplayHuman(uint64_t seed) : AutoplayHuman(seed, Habits{}) {}

  // The racer stands at a new jump: the person gets ready to play it.
  void BeginJump();
  // One frame of `dt` seconds of the person's time (it runs on while the game stands still):
  // what the finger does now.
  Act Frame(const HumanView& view, float dt);
  // From the start of a jump until its touchdown has been seen and the finger is up.
  bool Jumping() const { return stage_ != Stage::Idle; }
  bool Holding() const { return holding_; }

  const Habits& habits() const { return habits_; }
  // The reaction time of the latest act, seconds.
  float lastReaction() const { return lastReaction_; }
  // The arrow angle that looked right for this jump (0 before it was judged).
  float aimGoal() const { return aimGoal_; }
  // The turn at which this jump's spin is let go.
  float releaseGoal() const { return releaseGoal_; }

 private:
  enum class Stage { Idle, Start, Aim, Fly, Down };
  float Reaction();
  // Acts a reaction time from now; nothing new is decided while an act is on its way.
  void Plan(Act act);
  // The arrow angle that looks right for the target, as seen from the body.
  float LookedRightAim(const HumanView& view);
  void Aim(const HumanView& view);
  void Fly(const HumanView& view, float dt);
  void Learn(const HumanView& view);

  Habits habits_;
  std::mt19937_64 rng_;
  Stage stage_ = Stage::Idle;
  float now_ = 0, due_ = 0, lastReaction_ = 0;
  Act planned_ = Act::None;
  bool holding_ = false;
  bool tutorial_ = false;  ///< the tutorial's prompts showed in this jump
  float aimGoal_ = 0, lastArrow_ = 0, arrowRate_ = 0, aimTime_ = 0;
  bool aimJudged_ = false;
  float releaseGoal_ = 0;
  float turn_ = 0, lastPitch_ = 0, turnRate_ = 0, lastY_ = 0, flyTime_ = 0;
  bool spun_ = false, released_ = false;
  bool padAhead_ = false, fell_ = false, bounced_ = false;
  engine::Vec3 launchedFrom_{0};
};

// What the local racer's player sees in a running game.
HumanView ReadHumanView(MainScene& game);
