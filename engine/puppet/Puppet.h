#pragma once
// The active ragdoll: one muscle (rigid body, collider, character joint) per bone, following an
// animated bone hierarchy (the target).
//
// Setup. The muscles are the children of the puppet's object that carry a Rigidbody (in child
// order, the root muscle first); each follows the bone of the same name under `targetRoot`, and
// a muscle's parent is the muscle its joint connects to. The character's root body (`rootBody`)
// is the frame the pins follow during a flight; it never collides with the muscles.
//
// Modes. Kinematic: the muscles are kinematic bodies placed on the animated pose every step and
// after every frame. Active: each fixed step, before the Bullet step, a pin pulls each muscle's
// centre of mass and rotation towards its animated world pose (implicit PD, mass independent,
// scaled by the pin weight, with the root's centripetal acceleration and gravity difference fed
// forward), and each joint drive turns the muscle towards the animated rotation relative to its
// parent muscle (equal and opposite impulses, scaled by the muscle weight). Disabled: bodies,
// colliders and joints leave the world; the muscle objects show the animated pose. Switching
// modes keeps the muscles' motion: a muscle leaving the animation starts with the velocity the
// animation gave it.
//
// Freeze: pins and drives let go, the body goes limp with the landing settings (continuous
// collision, damping, sleeping, softer limits) and isFrozen() turns true once every muscle has
// stayed under the rest speeds for `restTime`.
#include <memory>
#include <vector>

#include "engine/physics/PhysicsTypes.h"
#include "engine/puppet/Muscle.h"
#include "engine/puppet/PuppetTypes.h"
#include "engine/scene/Component.h"

namespace engine {

class PuppetBehaviour;

class Puppet : public Component {
 public:
  Puppet();
  ~Puppet() override;

  // ---- tuning (layout fields of the same names)
  float pinWeight = 1.0f;     ///< scales every muscle's pin weight
  float muscleWeight = 1.0f;  ///< scales every muscle's joint drive
  float pinSpring = 3600.0f;          ///< 1/s^2, pin stiffness at weight 1
  float pinDamper = 60.0f;            ///< 1/s; keep pinDamper * step <= 1
  float pinRotationSpring = 1600.0f;  ///< 1/s^2
  float pinRotationDamper = 40.0f;    ///< 1/s
  float muscleSpring = 1200.0f;       ///< 1/s^2, joint drive
  float muscleDamper = 35.0f;         ///< 1/s
  bool centripetalPin = true;         ///< feed the root's spin into the pin targets
  float maxMuscleAngularVelocity = 40.0f;  ///< rad/s
  int solverIterations = 20;          ///< the world is raised to at least this many
  // Limp (freeze) settings.
  float frozenDrag = 0.1f;
  float frozenAngularDrag = 0.5f;
  float frozenLimitCfm = 0.01f;  ///< angular stop softness of the joints while limp
  float restSpeed = 0.05f;       ///< m/s, a muscle is at rest under this...
  float restAngularSpeed = 0.5f; ///< rad/s ...and this
  float restTime = 0.5f;         ///< s the whole body must stay at rest
  // Whether muscles that are not joined collide with each other (off: a tuck folds the legs
  // into the trunk, and self-contacts would fight the pose).
  bool internalCollisions = false;
  // Hard joint limits: the soft limit springs of a ragdoll description (225, 10) let the light
  // limbs of this Bullet gain speed at their limits; the puppet runs its joints without them.
  bool hardLimits = true;
  // Also report contacts that go on from the previous step (isContinuing set), once a step.
  bool reportContinuingContacts = false;

  // ---- muscles
  const std::vector<Muscle>& muscles() const;
  Muscle& muscle(int index);
  int muscleCount() const;
  int FindMuscle(const std::string& name) const;         ///< -1 when none
  int MuscleIndexOf(const Rigidbody* body) const;        ///< -1 when none
  int MuscleIndexOf(const GameObject* object) const;     ///< -1 when none
  void SetPinWeights(float weight);     ///< every muscle
  void SetMuscleWeights(float weight);  ///< every muscle
  void SetPinWeights(MuscleGroup group, float weight);
  void SetMuscleWeights(MuscleGroup group, float weight);

  Rigidbody* rootBody() const { return rootBody_.get(); }
  // Before the puppet initiates (in code-built characters): the animated bones' root and the
  // root body (default: the Rigidbody on the puppet object's parent).
  void SetTargetRoot(GameObject* root) { targetRoot_.Reset(root); }
  void SetRootBody(Rigidbody* body) { rootBody_.Reset(body); }
  GameObject* targetRoot() const { return targetRoot_.get(); }
  bool initiated() const { return initiated_; }

  // ---- modes
  PuppetMode mode() const { return mode_; }
  void SetMode(PuppetMode mode);

  // ---- freezing
  void Freeze();            ///< goes active if needed; pins and drives off, limp
  bool isFreezing() const { return freezing_; }
  bool isFrozen() const { return frozen_; }

  // ---- behaviours
  void AddBehaviour(PuppetBehaviour* behaviour);
  void RemoveBehaviour(PuppetBehaviour* behaviour);

  // Total mass and mass-weighted centre and velocity of the muscles.
  float TotalMass() const;
  Vec3 CenterOfMass() const;
  Vec3 CenterOfMassVelocity() const;
  // The animated world pose each muscle follows (its bone's pose times the muscle's offset).
  void TargetPose(int index, Vec3* position, Quat* rotation) const;

  // Collects the muscles now (normally done when the puppet wakes); safe to call again.
  void Initiate();

  // Layout fields: the tuning above, "targetRoot" (path), "rootBody" (path to an object with a
  // Rigidbody; default the parent's), "mode" ("Active", "Kinematic", "Disabled"; default
  // Kinematic), "pinWeights" / "muscleWeights" ({bone: weight}).
  void ReadFields(const FieldReader& fields) override;
  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void LateUpdate() override;
  void OnDestroy() override;

  // Called by the muscles' contact relays.
  void ReportContact(int muscleIndex, const Collision& collision, bool continuing);

 private:
  struct Impl;
  void Drive(float dt);
  void FollowTargets();
  void ApplyMode(PuppetMode from, PuppetMode to);
  void ApplyLimp(bool on);
  void UpdateRest(float dt);
  void RecordTargets(float dt);
  void ScanContinuingContacts();
  void IgnoreRootCollisions();

  std::vector<Muscle> muscles_;
  Ref<GameObject> targetRoot_;
  Ref<Rigidbody> rootBody_;
  PuppetMode mode_ = PuppetMode::Kinematic;
  bool initiated_ = false;
  bool started_ = false;
  bool freezing_ = false;
  bool frozen_ = false;
  float restTimer_ = 0.0f;
  std::vector<PuppetBehaviour*> behaviours_;
  std::vector<PuppetBehaviour*> fixedStepWalk_;  // FixedUpdate's copy, kept for its room
  std::vector<std::pair<std::string, float>> pinWeightFields_, muscleWeightFields_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
