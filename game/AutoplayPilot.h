#pragma once
// The autoplay bot's hands: from a jump's geometry and the racer's state each frame it decides
// where to aim, when to let go of the aim, and when to press and let go of the spin. It reads
// nothing from the game itself; ReadPilotJump/ReadPilotBody fill its inputs from a running game.
#include "engine/core/Math.h"

class MainScene;

// What the pilot knows of the jump ahead, read once when the aim starts.
struct PilotJump {
  engine::Vec3 start{0};          ///< where the racer stands (or hangs, on a rail)
  engine::Vec3 target{0};         ///< centre of the best landing zone
  engine::Vec3 launchStart{0};    ///< the jump's start marker (the drop is measured from it)
  float gravity = 9.81f;          ///< magnitude, downwards
  float launchSpeed = 5.0f;       ///< speed the aim's arc is computed for
  float minAngle = 5, maxAngle = 45;  ///< the racer's aim range, degrees
  bool fromRail = false;          ///< launched by letting go of a swinging bar
  bool hasZone = true;            ///< false: no zone known, aim in the middle of the range
};

// The racer's state this frame.
struct PilotBody {
  float aimAngle = 0;            ///< degrees
  engine::Vec3 velocity{0};      ///< of the body
  bool jumped = false;
  bool collided = false;
};

class AutoplayPilot {
 public:
  // Input the bot should give this frame.
  enum class Act { None, Press, Release };

  // The aim is about to be pressed for this jump.
  void BeginAim(const PilotJump& jump, const PilotBody& body);
  // Each frame while the aim is held: true when the bot should let go now (the launch).
  bool AimFrame(const PilotBody& body);
  // Each frame of the flight, from the first after the launch: Press starts the spin, Release
  // ends it (and the flight's input: after a Release the pilot asks for nothing more).
  Act FlyFrame(const PilotBody& body);

  float targetAim() const { return targetAim_; }
  int spinFrames() const { return spinFrames_; }

  // The launch angle (degrees, clamped to the racer's range) whose arc at the jump's launch
  // speed passes through the target.
  static float ArcAim(const PilotJump& jump);

 private:
  PilotJump jump_;
  float targetAim_ = 0;
  float lastAim_ = 0;
  float prevAim_ = 0;
  int aimFrames_ = 0;
  int flyFrames_ = 0;
  int spinFrames_ = 0;
  bool flying_ = false;
};

// Readers from a running game (the local racer and the current jump).
PilotJump ReadPilotJump(MainScene& game);
PilotBody ReadPilotBody(MainScene& game);
