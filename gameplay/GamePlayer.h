#pragma once
// One racer: places the ragdoll character on the current jump, turns the touch into an aim and a
// launch, spins it in flight, counts flips and builds the score, decides the landing or the crash
// from the character's contacts, and runs the end of the jump by level type (the next jump, a
// retry, or the end of the play, emitted as a PlayOutcome). A racer belongs to a play
// (PlayContext): it writes the play's results, reads its tuning and the player profile, and calls
// the screens and the game through the play's seams. The local racer is the play's `localRacer`
// and its results are the play's; a race adds one CPU racer (isLocal false, playerOrder 1) that
// aims and launches by itself (AutoJump), keeps a score, lives and landing of its own and is not
// shown on the HUD.
//
// Layout block (template "Prefabs/GamePlayer"):
//   {"type": "GamePlayer", "isLocal": true, "playerOrder": 0, "basePoint": "BasePoint",
//    "railPoint": "RailPoint", "leftFootTarget": "LeftFootTarget", "rightFootTarget": "...",
//    "arrow": "Arrow", "spinBar": "SpinBar", "cameraAbove": "", "cameraPreview": "",
//    "particlesHolder": "Particles", "playerLayer": [9], "footCollisionLayer": [8],
//    "aimingAngleCurve": [[0, 0], [0.5, 1], [1, 0]], "characterTemplate": "Prefabs/character03 Root"}
#include <limits>
#include <string>
#include <vector>

#include "content/Data.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/puppet/PuppetTypes.h"
#include "engine/scene/Component.h"
#include "gameplay/GamePlayerCharacter.h"
#include "gameplay/GamePlayerCurve.h"
#include "gameplay/LaunchArc.h"
#include "gameplay/PlayContext.h"
#include "gameplay/PlayOutcome.h"
#include "gameplay/RacerPhase.h"
#include "gameplay/Scoring.h"
#include "gameplay/UnseenRacerListener.h"

namespace engine {
class Input;
class Scene;
class Collider;
}  // namespace engine
class Jump;
class PlayerProfile;
class RacerListener;
class MultiJump;

class GamePlayer : public engine::Component {
 public:
  static constexpr const char* kTemplate = "Prefabs/GamePlayer";

  // One contact reported for a muscle, kept until the end of the frame.
  struct MuscleCollision {
    int muscleIndex = -1;
    engine::Ref<engine::Collider> collider;
    int contactsLength = 0;
    float magnitude = 0;
    bool foot = false;  ///< a foot muscle (or, on a body without a puppet, a collider tagged "Foot")
  };

  // Registers "GamePlayer" and "BehaviourCollision" (and the puppet's components the character
  // template is made of) for scene and template files.
  static void RegisterComponents();
  // A racer from the template, at the origin, active; the caller makes it join a play, sets
  // playerOrder and calls ResetPlayer (the game's main scene makes the local racer with isLocal
  // true). None (logged) when the template has no GamePlayer.
  static GamePlayer* CreateRacer(engine::Scene& _scene, bool _isLocal, engine::GameObject* _parent = nullptr);
  // Makes the racer one of the play's (the local one when isLocal); the play's seams are wired.
  void Join(PlayContext& _play, PlayerProfile& _profile);

  // ---- layout values and state (names as the other screens read them)
  bool isLocal = true;
  int playerOrder = 0;
  engine::GameObject* basePoint = nullptr;
  engine::GameObject* railPoint = nullptr;
  GamePlayerCharacter character;
  engine::Ref<engine::Rigidbody> rbody;
  int finalZone = 10;
  float targetDistance = std::numeric_limits<float>::max();
  engine::GameObject* leftFootTarget = nullptr;
  engine::GameObject* rightFootTarget = nullptr;
  engine::GameObject* arrow = nullptr;
  engine::GameObject* cameraAbove = nullptr;
  engine::GameObject* cameraPreview = nullptr;
  uint32_t playerLayer = engine::LayerBit(9);       ///< the character's muscles (feet included)
  uint32_t footCollisionLayer = engine::LayerBit(8);  ///< ground the feet stand on
  AimCurve aimingAngleCurve = AimCurve::DefaultAim();
  float jumpDuration = 0;
  engine::GameObject* spinBar = nullptr;
  int jumpsCount = 0;
  bool ignoreNextMouseButtonUp = false;
  engine::GameObject* particlesHolder = nullptr;
  std::string characterTemplate = "Prefabs/character03 Root";
  // Input and random source (the running game's when none).
  engine::Input* input = nullptr;
  engine::Random* random = nullptr;

  // ---- operations
  void ResetPlayer(bool _resetLives, bool _firstJump, bool _isLocal);
  void ReadyPlayerToJump(bool _firstJump);
  void DeletePlayer();
  void ResetCamera();
  void ChangePlayerTrick();
  static void RotateAroundAbsolute(engine::GameObject* _object, const engine::Vec3& _point, float _angle, float _sign);
  // The signed tilt of an object (degrees).
  static float SignedTilt(const engine::GameObject* _object);
  // Contacts (from the puppet's collision behaviour, or a body's own contacts in tests).
  void MuscleCollided(int _muscleIndex, const engine::Collision& _collision);
  void MuscleCollided(int _muscleIndex, const engine::Collision& _collision, bool _foot);
  void ResolveMuscleCollision(int _muscleIndex, engine::Collider* _collider, int _contactsLength);
  float ResolveBoneCollision(int _muscleIndex, float _magnitude) const;
  // Whether a muscle is a foot: by the puppet's muscle groups, or on a plain body the index
  // kPlainBodyFoot (its relay reports a "Foot" collider so, every other collider as 1).
  static constexpr int kPlainBodyFoot = 0;
  bool IsFootMuscle(int _muscleIndex) const;
  void Crash();
  // One of this racer's character colliders entered an out-of-bounds volume: the play's local
  // racer crashes at the given unscaled time unless it already touched down or crashed; a CPU
  // racer falling out goes on.
  void FellOutOfBounds(double _unscaledTime);
  void SetPinWeights(int _type);
  // The end of the jump and of the play.
  void CheckChallenges();
  void CheckLandingChallenges();
  void StartGameOverCoroutine();
  engine::Routine GameOverCoroutine();
  // A new tap this long (unscaled s) after a crash skips the rest of the wait for the result.
  static constexpr float kCrashTapSkipDelay = 0.5f;
  // Stops the replay, judges the challenges, clears the coins and emits the play's outcome.
  void GameIsOver(bool _pirateRunCompleted = false);
  // The CPU racer's aim and launch; any racer can be made to jump by itself.
  void AutoJump(bool _spin, float _delay = 0);
  engine::Routine AutoJumpCoroutine(bool _spin, float _delay);

  // ---- the phase of the jump and what it means, read by the HUD, cameras, the bots and tests
  RacerPhase phase() const { return phase_; }
  bool aiming() const { return phase_ == RacerPhase::Aiming; }
  bool jumped() const { return phase_ >= RacerPhase::Flying; }  ///< launched (and since come down)
  bool collided() const { return phase_ >= RacerPhase::TouchingDown; }
  bool landed() const { return phase_ >= RacerPhase::Landed; }  ///< also a crash: the jump is down
  bool crashed() const { return phase_ == RacerPhase::Crashed; }
  bool collidedSafe() const { return collidedSafe_; }  ///< stood on its feet this jump (from the frame after)
  bool frozen() const { return frozen_; }              ///< the end of the jump has begun
  bool targetHit() const { return targetHit_; }        ///< a foot ended in a landing zone
  float collisionTime() const { return collisionTime_; }  ///< unscaled s of the contact that ended the flight
  // This racer's score, lives and bones: the play's results for the local racer, its own for another.
  const PlayResults& racerResults() const { return Results(); }
  // For tests: puts the racer straight into a phase, as if its jump had come so far, with whether
  // the landing hit a zone. Nothing else happens and the way there is not checked.
  void SetPhaseForTest(RacerPhase _phase, bool _targetHit = false) {
    phase_ = _phase;
    targetHit_ = _targetHit;
  }

  // ---- read by the HUD, cameras, the game-over screen and tests
  int frontFlipCount() const { return flips_.frontFlipCount; }
  int backFlipCount() const { return flips_.backFlipCount; }
  float aimAngle() const { return aimAngle_; }
  float minAngle() const { return minAngle_; }
  float maxAngle() const { return maxAngle_; }
  bool didSpin() const { return didSpin_; }
  float playTimeStart() const { return playTimeStart_; }
  const std::vector<MuscleCollision>& muscleCollisions() const { return muscleCollisions_; }
  // The character's root body object (its pose is the character's pose), or none.
  engine::GameObject* characterObject() const { return character.body.get(); }
  bool IsOwnCollider(const engine::Collider& _collider) const;
  // The landing zones of this racer on the current jump, and its start marker.
  std::vector<engine::GameObject*> CurrentZones() const;
  engine::GameObject* CurrentStart() const;

  // ---- lifecycle
  void ReadFields(const engine::FieldReader& fields) override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  // The one place the phase changes; a way the phase table does not have is an error.
  void EnterPhase(RacerPhase _next);
  // Frame steps.
  void HandleTouchPressed();
  void HandleTouchHeld();
  void HandleTouchReleased(bool& skipTimers);
  void AimStanding(float dt);
  void AimRail(float dt);
  void Launch();
  void MarkLaunched();  // Flying, standing collider off, trick button, replay
  engine::ClipPtr VoiceClip(bool _fall) const;
  // Faces the racer as the start marker (turned for a back flip) and signs the aim range.
  void FaceTrick(engine::GameObject* _start, int _trick, bool _move);
  engine::Routine JumpCoroutine();
  engine::Routine JingleCoroutine(engine::ClipPtr _clip);
  void Spin(float dt);
  void ApplySpinTorque(float dt);
  void CountFlipsThisFrame();
  void ApplyInertia(float dt);
  void StandUpright(float dt);
  void DecideLanding();
  // The crash's wait is over: the first tutorial level starts the jump again (true), any other
  // begins the end of the jump (false).
  bool CrashWaitOver();
  // A tap ends the crash's wait now, as if it had run out; true if it did.
  bool SkipCrashWait();
  // Goes on after the end-of-jump wait by level type and outcome: the end of the play, the next
  // jump, a retry or the start again.
  void EndOfJump();
  void ResolveCollisionsEndOfFrame();
  void SafeLanding(const engine::Vec3& _point);
  void TintZones(int _keep);
  void RestoreZones();
  void ActivateCurrentJump();
  void SpawnCharacter();
  void DressCharacter();
  void SetFootWeights(float positionWeight, float rotationWeight);
  void SetPuppetMode(engine::PuppetMode _mode);
  void SetContinuous(bool speculative);
  void PlaySound(const engine::ClipPtr& clip, pitchVariance variance, float volume);
  float Volume() const { return isLocal ? 1.0f : cpuVolume_; }
  bool FirstTutorialLevel() const;
  // Whether the aim arrow shows while aiming on the current level.
  bool AimArrowShown() const;
  levelType CurrentLevelType() const;
  void AddScore(float value);
  void ResetLevelSensors();
  engine::Input& In() const;
  engine::Random& Rng() const;
  bool PointerOverUI() const;
  std::string Translate(const std::string& term) const;
  PlayContext& Play() const;
  Data& Content() const;  ///< the game's content: it is made before any racer
  PlayResults& Results() { return isLocal ? Play().results : ownResults_; }
  const PlayResults& Results() const { return isLocal ? Play().results : ownResults_; }
  RacerListener& Hud();  ///< the play's HUD for the local racer; nowhere for another
  // The crash's heavier gravity on this racer's bodies (on), or the world's again (off).
  void SetCrashGravity(bool _on);
  PlayerProfile& Profile() const;
  int SpinMode() const { return Play().tuning.spinMode; }
  int Trick() const;  ///< the profile's active trick (0 front flip, 1 back flip)
  // The end of the play as the play's end listener receives it.
  PlayOutcome Outcome() const;
  std::string DrawTerm(const std::vector<std::string>& terms) const;

  RacerPhase phase_ = RacerPhase::Ready;
  bool jumpFinished_ = false;  ///< the launch push is over (0.07 s after it began)
  bool collidedSafe_ = false;
  bool frozen_ = false;
  bool targetHit_ = false;
  float collisionTime_ = 0;  ///< unscaled s
  float cpuVolume_ = 0.3f;
  engine::RoutineHandle autoJumpCoroutine_;
  engine::RoutineHandle gameOverCoroutine_;
  engine::Ref<engine::GameObject> aimStart_;
  engine::Vec3 collisionPosition_{0};
  float aimAngle_ = 0;
  float aimStartTime_ = 0;
  float aimDuration_ = 0;
  float jumpFallDuration_ = 0;
  float spinDuration_ = 0;
  bool didSpin_ = false;
  float minAngle_ = 5, maxAngle_ = 45;
  float aimSpeed_ = 3;
  float previousAngle_ = 0;
  scoring::FlipState flips_;
  float tutorialAimDuration_ = launch::kTutorialAimDuration, tutorialFallDuration_ = 0.7f, tutorialSpinAngle_ = 280;
  int tutorialShownStep_ = -1;
  float lastTrampolineCollisionTime_ = 0;
  float lastBrokenBoneTime_ = 0;
  float brokenBoneImpact_ = 0;
  std::vector<MuscleCollision> muscleCollisions_;
  float playTimeStart_ = 0;
  engine::Ref<engine::Component> hinge_;
  PlayContext* play_ = nullptr;
  PlayResults ownResults_;  ///< the results of a racer that is not the local one
  UnseenRacerListener unseenHud_;
  PlayerProfile* profile_ = nullptr;
};
