#pragma once
// The autoplay bot's hands: from a jump's geometry and the racer's state each frame it decides
// where to aim, when to let go of the aim, and when to press and let go of the spin. It reads
// nothing from the game itself; ReadPilotJump/ReadPilotBody fill its inputs from a running game.
//
// The spin is flown by prediction: each frame the pilot tracks the body's pitch (unwrapped) and
// its rate, works out the time left until the feet reach the landing plane from the ballistic
// state, and predicts where the pitch ends if the touch is let go now (the rate relaxes to the
// slow coast of the inertia torque). It holds until that prediction reaches the chosen upright
// pitch (a whole number of turns) and presses again if it falls short.
//
// The aim is found by casting arcs against the level (safe ground nearest the zone, or the
// middle of a trampoline's pad), and the launch waits for swinging weights and cannon balls to
// leave the arc; off a bar, it lets go when the swing's arc comes down on the zone with time to
// turn upright.
#include <functional>

#include "engine/core/Math.h"

class MainScene;

// What a straight piece of an arc runs into first.
struct ProbeHit {
  enum Kind { None, Ground, Crash, Bounce, OutOfBounds };
  Kind kind = None;
  engine::Vec3 point{0};
  bool bounced = false;  ///< (an arc's landing) it came off a trampoline first
};
// Casts the segment from `from` to `to` against the level.
using SurfaceProbe = std::function<ProbeHit(const engine::Vec3& from, const engine::Vec3& to)>;

// What the pilot knows of the jump ahead, read once when the aim starts.
struct PilotJump {
  engine::Vec3 start{0};          ///< where the racer stands (or hangs, on a rail)
  engine::Vec3 target{0};         ///< centre of the best landing zone
  engine::Vec3 launchStart{0};    ///< the jump's start marker
  float gravity = 5.3f;           ///< magnitude, downwards
  float minAngle = 5, maxAngle = 45;  ///< the racer's aim range, degrees
  bool fromRail = false;          ///< launched by letting go of a swinging bar
  bool hasZone = true;            ///< false: no zone known, aim in the middle of the range
  float minAimSeconds = 0;        ///< the aim launches only when held this long
  bool tutorial = false;          ///< the first tutorial: it stops the game until it gets a touch
  engine::Vec3 forward{0, 0, 1};  ///< the racer's horizontal facing (the launch's direction)
  float zoneRadius = 0.6f;        ///< radius of the best zone
  SurfaceProbe probe;             ///< the level's surfaces; without one the aim is the plain arc
  // A challenge's play: the arc passes as near this point as it can; any aim, not only those
  // that come down on safe ground; the turns' margin; the spin held until the
  // body touches; the turns flown half a turn past upright (a landing on the head); no spin.
  bool throughPoint = false;
  engine::Vec3 via{0};
  bool targetIsArea = false;  ///< the target is a challenge's area: the landing nearest it, over a pad too
  bool anyLanding = false;
  float turnMargin = -1;  ///< degrees kept in hand on the turns; < 0 the spin model's
  bool spinOut = false;
  bool headFirst = false;
  bool noSpin = false;
  /// Moving obstacles: true when an arc from `from` at `velocity`, starting now, passes clear.
  std::function<bool(const engine::Vec3& from, const engine::Vec3& velocity)> clearNow;
};

// The racer's state this frame.
struct PilotBody {
  float aimAngle = 0;            ///< degrees
  engine::Vec3 position{0};      ///< of the body's root
  engine::Vec3 velocity{0};      ///< of the body's root
  float pitch = 0;               ///< the body's turn in the jump's plane, degrees (-180..180), as tilt is signed
  float groundY = 0;             ///< height of the surface the arc comes down on
  bool groundBounces = false;    ///< that surface is a trampoline
  bool hasGround = false;        ///< false: nothing found under the arc (use the zone's height)
  float dt = 1.0f / 60.0f;       ///< this frame's time, seconds
  bool jumped = false;
  bool collided = false;
  bool crashed = false;
};

// How the body turns, measured on the ragdoll (rates in degrees per second).
struct SpinModel {
  float coastRate = 100;      ///< the rate the inertia torque alone keeps
  float coastTime = 0.1f;     ///< time constant of the rate's fall to the coast once let go
  float holdRate = 400;       ///< the rate a held spin reaches
  float holdTime = 0.1f;      ///< time constant of the rate's rise while held
  float rootAboveFeet = 1.0f; ///< height of the root over the feet at touchdown, upright
  float lead = 6;             ///< degrees short of the upright pitch at which a held spin is let go
  float repress = 30;         ///< degrees short of upright (predicted) at which a coast is pressed again
  float margin = 45;          ///< degrees a held spin must have in hand for one more turn
  float lastPress = 0.25f;    ///< no new press when less than this is left before touchdown, seconds
  // The measured models of the standing launch and of the bar swing.
  static SpinModel Standing();
  static SpinModel Rail();
};

class AutoplayPilot {
 public:
  // Input the bot should give this frame.
  enum class Act { None, Press, Release };

  // The aim is about to be pressed for this jump.
  void BeginAim(const PilotJump& jump, const PilotBody& body);
  // Each frame while the aim is held: true when the bot should let go now (the launch).
  bool AimFrame(const PilotBody& body);
  // Each frame of the flight, from the first after the launch. Flying() turns false once the
  // body has touched something (after a last Release if the touch was held).
  Act FlyFrame(const PilotBody& body);
  bool Flying() const { return flying_; }

  float targetAim() const { return targetAim_; }
  // The pitch (degrees, unwrapped from the launch) the spin is flown to; 0 before it is chosen.
  float goalPitch() const { return goal_; }
  float pitch() const { return pitch_; }
  int presses() const { return presses_; }
  void SetModel(const SpinModel& m) { model_ = m; modelSet_ = true; }

  // The launch angle (degrees, clamped to the racer's range) whose arc at the launch speed
  // passes through the target, as the CPU racer aims.
  static float ArcAim(const PilotJump& jump);
  // Degrees the body still turns in `t` seconds when let go now at `rate` (signed).
  static float CoastTurn(const SpinModel& m, float rate, float t);
  // Degrees it turns in `t` seconds when held for `hold` of them and then let go.
  static float HoldTurn(const SpinModel& m, float rate, float hold, float t);
  // Where an arc launched at `aim` (degrees from the vertical) first comes down, with a bounce
  // off a trampoline followed; kind None when it finds nothing in a few seconds.
  static ProbeHit Landing(const PilotJump& jump, float aim);
  // The launch velocity of the standing jump at `aim`.
  static engine::Vec3 LaunchVelocity(const PilotJump& jump, float aim);
  // The same for a body at `from` moving at `velocity`.
  static ProbeHit ArcLanding(const PilotJump& jump, const engine::Vec3& from, const engine::Vec3& velocity);
  // The aim for the jump: among the aims whose landing (and its neighbours') is safe ground,
  // the one that comes down nearest the target; the plain arc when no probe or no safe aim.
  static float ChooseAim(const PilotJump& jump);
  // How near the plain arc launched at `aim` passes `point` (before it comes down below it).
  static float PassDistance(const PilotJump& jump, float aim, const engine::Vec3& point);
  // The upright pitch to fly to: a whole number of turns in the direction `dir` (+1 or -1), the
  // most that holding can still reach with `margin` in hand, and never short of where the body
  // coasts to anyway. `coastEnd` and `holdEnd` are the predicted end pitches.
  static float ChooseGoal(float coastEnd, float holdEnd, float dir, float margin);

 private:
  float TimeLeft(const PilotBody& body) const;
  float FlipDirection() const;

  PilotJump jump_;
  SpinModel model_;
  bool modelSet_ = false;
  float targetAim_ = 0;
  float lastAim_ = 0;
  float prevAim_ = 0;
  int aimFrames_ = 0;
  // Flight
  bool flying_ = false;
  bool holding_ = false;
  int flyFrames_ = 0;
  int presses_ = 0;
  float pitch_ = 0;
  float lastPitch_ = 0;
  float rate_ = 0;
  float goal_ = 0;
  bool goalSet_ = false;
  int stillFrames_ = 0;
  float lastVy_ = 0;
};

// Readers from a running game (the local racer and the current jump).
PilotJump ReadPilotJump(MainScene& game);
PilotBody ReadPilotBody(MainScene& game);
