/*
 * Drives a ragdoll of rigid bodies after an animated bone hierarchy. Initiate pairs child bodies
 * with bones and fixes the muscle indices that the per-muscle arrays, the body lookup and the
 * contact relays share. Each FixedUpdate first records the animated poses and the velocities they
 * imply, then either places the bodies on those poses, steers their velocities through Drive, or,
 * while freezing, waits for them to rest. Contact scanning and the behaviours' step callbacks
 * follow. ApplyMode uses the recorded velocities when simulation takes over from animation, so
 * RecordTargets has to run in every mode.
 */
#include "engine/puppet/Puppet.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/puppet/MuscleContactRelay.h"
#include "engine/puppet/PuppetBehaviour.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

using namespace physics_detail;

namespace {

// Rotation vector (axis * angle, radians) of the shortest turn from `from` to `to`.
Vec3 RotationError(const Quat& to, const Quat& from) {
  // World-space rotation that takes `from` to `to`: to = d * from. The order matters, because the
  // resulting vector is compared with world angular velocities.
  Quat d = to * glm::inverse(from);
  // q and -q are the same rotation; the one with w >= 0 has an angle of at most pi, which makes
  // the turn the short way round.
  if (d.w < 0) d = -d;
  Vec3 v(d.x, d.y, d.z);
  float s = glm::length(v);
  // Practically no rotation: the axis is undefined and the division by s below would blow up.
  if (s < 1e-9f) return Vec3(0);
  // s is the sine of the half angle and d.w its cosine. A 90 degree turn has both at 0.707, so
  // atan2 gives 0.785 and the angle is 1.571.
  float angle = 2.0f * std::atan2(s, d.w);
  return v * (angle / s);
}

// A muscle handed from the animation to the simulation keeps at most this much motion of its own
// on top of the character's (m/s, rad/s).
constexpr float kMaxHandOverSpeed = 2.0f;
constexpr float kMaxHandOverAngularSpeed = 6.0f;

// One implicit PD step on a relative state: the new relative velocity for error e and relative
// velocity u, stable for any gains.
Vec3 ImplicitPd(const Vec3& e, const Vec3& u, float kp, float kd, float dt) {
  // Solves u' = u + dt * (kp * (e - dt * u') - kd * u') for u'. With dt 0.02, kp 3600, kd 60, e
  // 0.1 and u 0 this is 7.2 / 3.64 = 1.98, which covers about 0.04 of the 0.1 in one step. Because
  // the gains also stand in the denominator, starting from u = 0 a step cannot pass the target.
  return (u + dt * kp * e) / (1.0f + dt * kd + dt * dt * kp);
}

// The match is exact and case-sensitive. Nothing is returned after f.Fail, so that call must not
// come back.
PuppetMode ParseMode(const FieldReader& f, const std::string& text) {
  if (text == "Active") return PuppetMode::Active;
  if (text == "Kinematic") return PuppetMode::Kinematic;
  if (text == "Disabled") return PuppetMode::Disabled;
  f.Fail("mode", "unknown puppet mode '" + text + "'");
}

}  // namespace

// Per-step state of the puppet. The vectors run parallel to muscles_, so index i means the same
// muscle in each of them.
struct Puppet::Impl {
  struct Track {
    Vec3 position{0};  // target object pose
    Quat rotation{1, 0, 0, 0};
    Vec3 com{0};  // target centre of mass
    Vec3 prevCom{0};
    Quat prevRotation{1, 0, 0, 0};
    Vec3 linear{0};   // velocities the animation gives the muscle
    Vec3 angular{0};
  };
  // Body settings as they were at set-up; ApplyLimp(false) puts them back after a freeze.
  struct Saved {
    float drag = 0, angularDrag = 0.05f;
    CollisionDetectionMode ccd = CollisionDetectionMode::Discrete;
  };
  std::vector<Track> tracks;
  std::vector<Saved> saved;
  // Velocities need two recorded poses, so tracks hold usable ones only from a count of 2.
  int recordedSteps = 0;
  Vec3 rootPosition{0}, rootLinear{0}, rootAngular{0};  // the root's motion, for hand-overs
  Quat rootRotation{1, 0, 0, 0};
  std::vector<Vec3> v, w;  // scratch velocities of the drive
  std::set<uint64_t> touching;  // muscle contacts seen by the last scan
  // Filled once in Initiate and keyed by raw pointer; it is valid only while muscles_ keeps its
  // order and its bodies.
  std::unordered_map<const Rigidbody*, int> indexOfBody;
};

Puppet::Puppet() : impl_(std::make_unique<Impl>()) {}
// Defaulted here rather than in the header because unique_ptr needs the complete Impl to delete
// it.
Puppet::~Puppet() = default;

// ---- muscles

const std::vector<Muscle>& Puppet::muscles() const { return muscles_; }
// An index out of range throws std::out_of_range.
Muscle& Puppet::muscle(int i) { return muscles_.at(size_t(i)); }
int Puppet::muscleCount() const { return int(muscles_.size()); }

// Among muscles of the same name the first in child order wins.
int Puppet::FindMuscle(const std::string& name) const {
  for (size_t i = 0; i < muscles_.size(); ++i)
    if (muscles_[i].name == name) return int(i);
  return -1;
}

int Puppet::MuscleIndexOf(const Rigidbody* body) const {
  if (!body) return -1;
  auto it = impl_->indexOfBody.find(body);
  return it == impl_->indexOfBody.end() ? -1 : it->second;
}

int Puppet::MuscleIndexOf(const GameObject* object) const {
  for (size_t i = 0; i < muscles_.size(); ++i)
    if (object && muscles_[i].object.get() == object) return int(i);
  return -1;
}

void Puppet::SetPinWeights(float w) {
  // Without muscles the loop would have nothing to set, so set-up is forced first; the other
  // weight setters do the same.
  Initiate();
  for (auto& m : muscles_) m.pinWeight = std::clamp(w, 0.0f, 1.0f);
}
void Puppet::SetMuscleWeights(float w) {
  Initiate();
  for (auto& m : muscles_) m.muscleWeight = std::clamp(w, 0.0f, 1.0f);
}
void Puppet::SetPinWeights(MuscleGroup g, float w) {
  Initiate();
  for (auto& m : muscles_)
    if (m.group == g) m.pinWeight = std::clamp(w, 0.0f, 1.0f);
}
void Puppet::SetMuscleWeights(MuscleGroup g, float w) {
  Initiate();
  for (auto& m : muscles_)
    if (m.group == g) m.muscleWeight = std::clamp(w, 0.0f, 1.0f);
}

float Puppet::TotalMass() const {
  float sum = 0;
  for (const auto& m : muscles_)
    if (m.body()) sum += m.body()->mass();
  return sum;
}

Vec3 Puppet::CenterOfMass() const {
  Vec3 sum(0);
  float mass = 0;
  for (const auto& m : muscles_) {
    Rigidbody* rb = m.body();
    if (!rb) continue;
    // A body outside the world has no up-to-date simulated centre, so it is derived from the
    // object's transform.
    Vec3 c = rb->IsInWorld() ? rb->worldCenterOfMass() : m.object->TransformPoint(rb->centerOfMass());
    sum += c * rb->mass();
    mass += rb->mass();
  }
  // Without any mass the puppet's own position stands in, or the origin when it has no object.
  return mass > 0 ? sum / mass : (gameObject() ? gameObject()->position() : Vec3(0));
}

Vec3 Puppet::CenterOfMassVelocity() const {
  Vec3 sum(0);
  float mass = 0;
  for (size_t i = 0; i < muscles_.size(); ++i) {
    Rigidbody* rb = muscles_[i].body();
    if (!rb) continue;
    // Only a simulated body's own velocity counts; for kinematic bodies and those out of the
    // world, the velocity recorded from the animation is used.
    Vec3 v = rb->IsInWorld() && !rb->isKinematic() ? rb->velocity()
                                                   : (i < impl_->tracks.size() ? impl_->tracks[i].linear : Vec3(0));
    sum += v * rb->mass();
    mass += rb->mass();
  }
  return mass > 0 ? sum / mass : Vec3(0);
}

void Puppet::TargetPose(int index, Vec3* position, Quat* rotation) const {
  const Muscle& m = muscles_.at(size_t(index));
  // A muscle without a bone takes its own current pose as target.
  Pose p = m.target ? WorldPose(*m.target) : (m.object ? WorldPose(*m.object) : Pose{});
  Quat q = glm::normalize(p.rotation * m.targetOffsetRotation);
  // The offset is stored in the bone's frame, so it turns with the bone. Either output pointer may
  // be null.
  if (position) *position = p.position + p.rotation * m.targetOffsetPosition;
  if (rotation) *rotation = q;
}

// ---- set-up

void Puppet::ReadFields(const FieldReader& f) {
  // Current values are passed as fallbacks, so the defaults in the header hold for fields the
  // layout leaves out.
  pinWeight = f.Float("pinWeight", pinWeight);
  muscleWeight = f.Float("muscleWeight", muscleWeight);
  pinSpring = f.Float("pinSpring", pinSpring);
  pinDamper = f.Float("pinDamper", pinDamper);
  pinRotationSpring = f.Float("pinRotationSpring", pinRotationSpring);
  pinRotationDamper = f.Float("pinRotationDamper", pinRotationDamper);
  muscleSpring = f.Float("muscleSpring", muscleSpring);
  muscleDamper = f.Float("muscleDamper", muscleDamper);
  centripetalPin = f.Bool("centripetalPin", centripetalPin);
  maxMuscleAngularVelocity = f.Float("maxMuscleAngularVelocity", maxMuscleAngularVelocity);
  solverIterations = f.Int("solverIterations", solverIterations);
  frozenDrag = f.Float("frozenDrag", frozenDrag);
  frozenAngularDrag = f.Float("frozenAngularDrag", frozenAngularDrag);
  frozenLimitCfm = f.Float("frozenLimitCfm", frozenLimitCfm);
  restSpeed = f.Float("restSpeed", restSpeed);
  restAngularSpeed = f.Float("restAngularSpeed", restAngularSpeed);
  restTime = f.Float("restTime", restTime);
  hardLimits = f.Bool("hardLimits", hardLimits);
  internalCollisions = f.Bool("internalCollisions", internalCollisions);
  reportContinuingContacts = f.Bool("reportContinuingContacts", reportContinuingContacts);
  if (f.Has("targetRoot")) targetRoot_.Reset(f.Object("targetRoot"));
  if (f.Has("rootBody")) rootBody_.Reset(f.ComponentRef<Rigidbody>("rootBody"));
  // Only stores the mode; Initiate applies it once the muscles are known.
  if (f.Has("mode")) mode_ = ParseMode(f, f.String("mode", "Kinematic"));
  // Collects name and weight pairs without looking up muscles. Initiate resolves the names after
  // building the list, ignores unknown ones and clamps the weights to 0..1.
  auto weights = [&f](const char* field, std::vector<std::pair<std::string, float>>& out) {
    const auto* raw = f.Raw(field);
    if (!raw) return;
    if (!raw->is_object()) f.Fail(field, "expected {bone: weight}");
    for (auto& [k, v] : raw->items()) {
      if (!v.is_number()) f.Fail(field, "weight of '" + k + "' is not a number");
      out.emplace_back(k, v.get<float>());
    }
  };
  weights("pinWeights", pinWeightFields_);
  weights("muscleWeights", muscleWeightFields_);
}

void Puppet::Awake() { Initiate(); }

void Puppet::Initiate() {
  // Runs once. Without a game object it returns with initiated_ still false, so a later call can
  // do the work.
  if (initiated_ || !gameObject()) return;
  GameObject* go = gameObject();
  if (!rootBody_ && go->parent()) rootBody_.Reset(go->parent()->GetComponent<Rigidbody>());
  if (!targetRoot_) log::Error("Puppet '{}': no target (animated bones) set; the muscles hold their own pose", go->Path());

  for (GameObject* ch : go->children()) {
    Rigidbody* rb = ch->GetComponent<Rigidbody>();
    // The root body may itself be a child of the puppet; it is the pins' reference frame and must
    // not become a muscle.
    if (!rb || rb == rootBody_.get()) continue;
    Muscle m;
    m.name = ch->name();
    m.group = MuscleGroupForBone(m.name);
    m.object.Reset(ch);
    m.rigidbody.Reset(rb);
    m.joint.Reset(ch->GetComponent<CharacterJoint>());
    GameObject* target = nullptr;
    // The root of the animated bones can be a muscle's bone too, so its own name is tested before
    // its descendants.
    if (targetRoot_) target = targetRoot_->name() == m.name ? targetRoot_.get() : targetRoot_->FindInDescendants(m.name);
    if (targetRoot_ && !target) log::Error("Puppet '{}': no animated bone named '{}'", go->Path(), m.name);
    m.target.Reset(target);
    if (target) {
      // Captures where the muscle sits relative to its bone right now, so both hierarchies must be
      // in matching poses at this moment. An unrotated bone at (0, 1, 0) with its muscle at (0,
      // 1.2, 0) gives the offset (0, 0.2, 0), which TargetPose adds back from then on.
      Pose bp = WorldPose(*target), mp = WorldPose(*ch);
      Quat inv = glm::inverse(bp.rotation);
      m.targetOffsetRotation = glm::normalize(inv * mp.rotation);
      m.targetOffsetPosition = inv * (mp.position - bp.position);
    }
    muscles_.push_back(std::move(m));
  }
  // Needs the finished list, and must come before the parent lookup below, since a joint may
  // connect to a muscle that comes later in child order.
  for (size_t i = 0; i < muscles_.size(); ++i) impl_->indexOfBody[muscles_[i].body()] = int(i);
  for (auto& m : muscles_) {
    if (m.joint && hardLimits) {
      m.joint->SetTwistLimitSpring(SoftJointLimitSpring{});
      m.joint->SetSwingLimitSpring(SoftJointLimitSpring{});
    }
    // A joint to a body that is no muscle gives -1, and Drive then skips the joint drive.
    if (m.joint) m.parentIndex = MuscleIndexOf(m.joint->connectedBody());
    m.body()->SetMaxAngularVelocity(maxMuscleAngularVelocity);
  }
  for (auto& [name, w] : pinWeightFields_)
    if (int i = FindMuscle(name); i >= 0) muscles_[size_t(i)].pinWeight = std::clamp(w, 0.0f, 1.0f);
  for (auto& [name, w] : muscleWeightFields_)
    if (int i = FindMuscle(name); i >= 0) muscles_[size_t(i)].muscleWeight = std::clamp(w, 0.0f, 1.0f);

  impl_->tracks.assign(muscles_.size(), Impl::Track{});
  impl_->saved.assign(muscles_.size(), Impl::Saved{});
  impl_->v.assign(muscles_.size(), Vec3(0));
  impl_->w.assign(muscles_.size(), Vec3(0));
  for (size_t i = 0; i < muscles_.size(); ++i) {
    // The relay keeps this index for its reports, so muscles_ must not be reordered afterwards.
    muscles_[i].object->AddComponent<MuscleContactRelay>(this, int(i));
    Rigidbody* rb = muscles_[i].body();
    // Taken before any freeze can overwrite these settings.
    impl_->saved[i] = Impl::Saved{rb->drag(), rb->angularDrag(), rb->collisionDetectionMode()};
  }
  if (!internalCollisions)
    for (size_t i = 0; i < muscles_.size(); ++i)
      for (size_t j = i + 1; j < muscles_.size(); ++j) {
        btRigidBody* a = muscles_[i].body()->bulletBody();
        btRigidBody* b = muscles_[j].body()->bulletBody();
        a->setIgnoreCollisionCheck(b, true);
        b->setIgnoreCollisionCheck(a, true);
      }
  // Set before the mode change and the callbacks below, so that a behaviour calling SetMode or a
  // weight setter from OnInitiate does not start the set-up again.
  initiated_ = true;
  IgnoreRootCollisions();
  PuppetMode start = mode_;
  mode_ = PuppetMode::Active;  // the bodies come as the layout made them: dynamic
  // Passing Active as the old mode means there is no animated motion to hand over: a puppet that
  // starts active stands on its pose with zero velocity.
  ApplyMode(PuppetMode::Active, start);
  mode_ = start;
  // Walks a copy because a callback may change the list. A behaviour added meanwhile gets its
  // OnInitiate from AddBehaviour, not from this loop.
  for (PuppetBehaviour* b : std::vector<PuppetBehaviour*>(behaviours_)) b->OnInitiate(*this);
}

void Puppet::Start() {
  started_ = true;
  PhysicsWorld& world = PhysicsWorld::Of(scene());
  // Raises the world's count but does not lower it, so a higher setting made elsewhere stays.
  if (world.solverIterations() < solverIterations) world.SetSolverIterations(solverIterations);
}

void Puppet::IgnoreRootCollisions() {
  Rigidbody* root = rootBody_.get();
  if (!root) return;
  PhysicsWorld& world = PhysicsWorld::Of(scene());
  // Collisions are switched off per pair of layers, which affects everything on those layers and
  // not just this character. With the root on layer 8 and the muscles on 9, the pair (8, 9) is
  // ignored.
  std::set<int> rootLayers{root->gameObject()->layer};
  for (Collider* c : root->gameObject()->GetComponentsInChildren<Collider>(true))
    if (MuscleIndexOf(c->gameObject()) < 0) rootLayers.insert(c->gameObject()->layer);
  for (const auto& m : muscles_) {
    int ml = m.object->layer;
    for (int rl : rootLayers) {
      // Ignoring a layer against itself would also stop unrelated objects on it from colliding, so
      // the pair is only logged.
      if (rl == ml) {
        log::Debug("Puppet '{}': root body and muscle '{}' share layer {}; they can collide", gameObject()->Path(), m.name, ml);
        continue;
      }
      world.IgnoreLayerCollision(rl, ml);
    }
  }
}

void Puppet::OnDestroy() {
  // Clears the behaviours' pointers to this puppet. The copy keeps the loop valid if SetPuppet
  // removes the behaviour from the list.
  for (PuppetBehaviour* b : std::vector<PuppetBehaviour*>(behaviours_))
    if (b->puppet() == this) b->SetPuppet(nullptr);
  behaviours_.clear();
}

// ---- behaviours

void Puppet::AddBehaviour(PuppetBehaviour* b) {
  // Null and repeated additions are ignored, so a behaviour gets each callback once.
  if (!b || std::find(behaviours_.begin(), behaviours_.end(), b) != behaviours_.end()) return;
  behaviours_.push_back(b);
  // A latecomer missed the round of OnInitiate calls at the end of set-up, so it gets its own
  // here.
  if (initiated_) b->OnInitiate(*this);
}

void Puppet::RemoveBehaviour(PuppetBehaviour* b) {
  behaviours_.erase(std::remove(behaviours_.begin(), behaviours_.end(), b), behaviours_.end());
}

void Puppet::ReportContact(int index, const Collision& col, bool continuing) {
  // Reached from the relays for new contacts and from ScanContinuingContacts for lasting ones.
  if (index < 0 || index >= muscleCount()) return;
  Rigidbody* other = col.rigidbody;
  if (other && (other == rootBody_.get() || MuscleIndexOf(other) >= 0)) return;  // its own body
  if (behaviours_.empty()) return;
  MuscleCollision mc{index, col, continuing};
  // The copy keeps iteration valid, and the lookup skips a behaviour that an earlier callback has
  // removed.
  for (PuppetBehaviour* b : std::vector<PuppetBehaviour*>(behaviours_))
    if (std::find(behaviours_.begin(), behaviours_.end(), b) != behaviours_.end()) b->OnMuscleCollision(mc);
}

// ---- modes

void Puppet::SetMode(PuppetMode to) {
  Initiate();
  if (to == mode_) return;
  PuppetMode from = mode_;
  mode_ = to;
  ApplyMode(from, to);
}

void Puppet::ApplyMode(PuppetMode from, PuppetMode to) {
  // Velocities exist only after two recorded steps; before that the muscles start from rest.
  bool animatedBefore = from != PuppetMode::Active && impl_->recordedSteps >= 2;
  // Leaving Active ends a freeze: drag, collision mode and joint limits return to their saved
  // values before the bodies change state.
  if (to != PuppetMode::Active && freezing_) ApplyLimp(false);
  if (to == PuppetMode::Disabled) {
    for (auto& m : muscles_) {
      // Joints go first, then colliders, then the body they depend on; the way back below enables
      // them in the reverse order.
      if (m.joint) m.joint->SetEnabled(false);
      for (Collider* c : m.object->GetComponents<Collider>()) c->SetEnabled(false);
      m.body()->SetEnabled(false);
    }
    FollowTargets();
    return;
  }
  for (auto& m : muscles_) m.body()->SetIsKinematic(to == PuppetMode::Kinematic);
  if (from == PuppetMode::Disabled) {
    // Places the bodies on the pose before they enter the world, so they do not appear at a stale
    // position.
    if (to == PuppetMode::Kinematic) FollowTargets();
    for (auto& m : muscles_) m.body()->SetEnabled(true);
    for (auto& m : muscles_)
      for (Collider* c : m.object->GetComponents<Collider>()) c->SetEnabled(true);
    for (auto& m : muscles_)
      if (m.joint) m.joint->SetEnabled(true);
  }
  FollowTargets();  // an animated puppet stands on its pose
  if (to == PuppetMode::Kinematic) return;
  // Leaving the animation: start with the motion it gave each muscle.
  for (size_t i = 0; i < muscles_.size(); ++i) {
    Rigidbody* rb = muscles_[i].body();
    rb->SetVelocity(animatedBefore ? impl_->tracks[i].linear : Vec3(0));
    rb->SetAngularVelocity(animatedBefore ? impl_->tracks[i].angular : Vec3(0));
    rb->WakeUp();
  }
}

void Puppet::FollowTargets() {
  for (size_t i = 0; i < muscles_.size(); ++i) {
    Muscle& m = muscles_[i];
    // A muscle without a bone stays where it is.
    if (!m.target || !m.object) continue;
    Vec3 p;
    Quat q;
    TargetPose(int(i), &p, &q);
    m.object->SetPosition(p);
    m.object->SetRotation(q);
  }
}

// ---- freezing

void Puppet::Freeze() {
  Initiate();
  // A repeated call returns here and does not restart the rest timer.
  if (freezing_) return;
  // The mode comes first, so the muscles are dynamic and carry the animation's velocities when
  // they go limp.
  SetMode(PuppetMode::Active);
  freezing_ = true;
  frozen_ = false;
  restTimer_ = 0;
  ApplyLimp(true);
}

void Puppet::ApplyLimp(bool on) {
  if (!on) {
    freezing_ = false;
    frozen_ = false;
  }
  for (size_t i = 0; i < muscles_.size(); ++i) {
    Muscle& m = muscles_[i];
    Rigidbody* rb = m.body();
    const Impl::Saved& s = impl_->saved[i];
    rb->SetDrag(on ? frozenDrag : s.drag);
    rb->SetAngularDrag(on ? frozenAngularDrag : s.angularDrag);
    rb->SetCollisionDetectionMode(on ? CollisionDetectionMode::ContinuousSpeculative : s.ccd);
    rb->sleepLinearThreshold = 0.2f;
    rb->sleepAngularThreshold = 1.0f;
    if (!m.joint) continue;
    if (on) {
      if (auto* c = dynamic_cast<btGeneric6DofSpring2Constraint*>(m.joint->constraint()))
        for (int axis = 3; axis < 6; ++axis) c->setParam(BT_CONSTRAINT_STOP_CFM, frozenLimitCfm, axis);
    } else {
      m.joint->SetTwistLimitSpring(m.joint->twistLimitSpring());  // rebuilds with its own limits
    }
  }
  // Before Start the count is left alone, because Start raises it itself.
  if (on && started_) {
    PhysicsWorld& world = PhysicsWorld::Of(scene());
    if (world.solverIterations() < solverIterations) world.SetSolverIterations(solverIterations);
  }
}

void Puppet::UpdateRest(float dt) {
  bool rest = true;
  for (auto& m : muscles_) {
    Rigidbody* rb = m.body();
    // Bodies that are asleep, kinematic or out of the world count as resting.
    if (!rb->IsInWorld() || rb->isKinematic() || rb->IsSleeping()) continue;
    if (glm::length(rb->velocity()) > restSpeed || glm::length(rb->angularVelocity()) > restAngularSpeed) {
      rest = false;
      break;
    }
  }
  // One muscle over either speed sets the timer back to zero. With restTime 0.5 and steps of 0.02
  // s it takes about 25 quiet steps in a row. Once set, frozen_ stays true until the freeze ends.
  restTimer_ = rest ? restTimer_ + dt : 0.0f;
  if (restTimer_ >= restTime) frozen_ = true;
}

// ---- the step

void Puppet::RecordTargets(float dt) {
  for (size_t i = 0; i < muscles_.size(); ++i) {
    Impl::Track& t = impl_->tracks[i];
    Rigidbody* rb = muscles_[i].body();
    Vec3 p;
    Quat q;
    TargetPose(int(i), &p, &q);
    // The old values must move over before the new pose replaces them; the velocities below are
    // their difference.
    t.prevCom = t.com;
    t.prevRotation = t.rotation;
    t.position = p;
    t.rotation = q;
    t.com = p + q * rb->centerOfMass();
  }
  // The rigid motion of the whole character (its root), and each muscle's own motion in the
  // animation on top of it, limited so that a pose that jumps does not throw the limbs.
  GameObject* rootObject = rootBody_ ? rootBody_->gameObject() : gameObject();
  Pose rp = WorldPose(*rootObject);
  // The first record has no predecessor to subtract, and dt is a divisor.
  if (impl_->recordedSteps >= 1 && dt > 0) {
    impl_->rootLinear = (rp.position - impl_->rootPosition) / dt;
    impl_->rootAngular = RotationError(rp.rotation, impl_->rootRotation) / dt;
    auto limit = [](const Vec3& v, float max) {
      float l = glm::length(v);
      return l > max ? v * (max / l) : v;
    };
    for (auto& t : impl_->tracks) {
      // Velocity of a point fixed to the root's frame: linear motion plus spin times lever arm.
      Vec3 rigid = impl_->rootLinear + glm::cross(impl_->rootAngular, t.com - rp.position);
      // Only the part beyond the rigid motion is limited. If a muscle's centre moves at 15 m/s
      // while the root carries it at 5 in the same direction, the extra 10 is cut to 2 and the
      // muscle gets 7.
      t.linear = rigid + limit((t.com - t.prevCom) / dt - rigid, kMaxHandOverSpeed);
      t.angular = impl_->rootAngular + limit(RotationError(t.rotation, t.prevRotation) / dt - impl_->rootAngular,
                                             kMaxHandOverAngularSpeed);
    }
  }
  // Stored last, since the differences above need the previous step's root pose.
  impl_->rootPosition = rp.position;
  impl_->rootRotation = rp.rotation;
  ++impl_->recordedSteps;
}

void Puppet::FixedUpdate() {
  Initiate();
  float dt = time().fixedDeltaTime;
  // Comes before the switch because Drive reads these tracks, and runs in every mode so that a
  // later change to Active has velocities to hand over.
  RecordTargets(dt);
  switch (mode_) {
    case PuppetMode::Kinematic:
    case PuppetMode::Disabled:
      FollowTargets();
      break;
    case PuppetMode::Active:
      if (freezing_) UpdateRest(dt);
      else Drive(dt);
      break;
  }
  if (reportContinuingContacts && mode_ != PuppetMode::Disabled) ScanContinuingContacts();
  fixedStepWalk_ = behaviours_;  // a behaviour may add or remove behaviours
  for (PuppetBehaviour* b : fixedStepWalk_)
    if (std::find(behaviours_.begin(), behaviours_.end(), b) != behaviours_.end()) b->OnPuppetFixedStep(*this);
}

void Puppet::LateUpdate() {
  // An active puppet is left to the simulation; placing it here would overwrite the simulated
  // pose.
  if (mode_ != PuppetMode::Active) FollowTargets();  // show this frame's animation
}

void Puppet::Drive(float dt) {
  if (muscles_.empty() || dt <= 0) return;
  Vec3 rootCom(0), rootV(0), rootW(0), rootG(0);
  Rigidbody* root = rootBody_.get();
  if (root && root->IsInWorld()) {
    rootCom = root->worldCenterOfMass();
    rootV = root->velocity();
    rootW = root->angularVelocity();
    // Gravity counts only for a root that really falls. Under a kinematic or sleeping root the pin
    // feed becomes minus the muscle's own gravity, so a fully pinned muscle does not sag.
    if (!root->isKinematic() && !root->IsSleeping()) rootG = root->gravity();
  } else if (root) {
    rootCom = root->gameObject()->position();
  }
  std::vector<Vec3>& v = impl_->v;
  std::vector<Vec3>& w = impl_->w;
  const size_t n = muscles_.size();

  // Pins: each muscle towards its animated world pose, relative to the moving root.
  for (size_t i = 0; i < n; ++i) {
    Rigidbody* rb = muscles_[i].body();
    btRigidBody* b = rb->bulletBody();
    // Read even for muscles the pins skip, because the joint pass works on these arrays and the
    // last loop writes them back.
    v[i] = ToVec3(b->getLinearVelocity());
    w[i] = ToVec3(b->getAngularVelocity());
    if (!rb->IsInWorld() || rb->isKinematic() || !muscles_[i].target) continue;
    float wp = std::clamp(pinWeight * muscles_[i].pinWeight, 0.0f, 1.0f);
    if (wp <= 0) continue;
    const Impl::Track& t = impl_->tracks[i];
    Vec3 x = ToVec3(b->getCenterOfMassPosition());
    Quat q = ToQuat(b->getOrientation());
    // Lever arm from the root to the target rather than to the muscle, so vT is the velocity of
    // the target point as it rides on the root.
    Vec3 r = t.com - rootCom;
    Vec3 vT = rootV + glm::cross(rootW, r);
    Vec3 feed = rootG - rb->gravity();
    // Acceleration that keeps the target on its circle, pointing towards the spin axis. At 10
    // rad/s and 0.5 m from the axis it is 50 m/s^2, which the spring would otherwise supply only
    // by lagging behind.
    if (centripetalPin) feed += glm::cross(rootW, glm::cross(rootW, r));
    Vec3 u = v[i] - vT;
    // The PD step acts on the velocity relative to the target, so a muscle moving along with the
    // root is not braked. The weight scales the gains themselves and the feed.
    v[i] = vT + ImplicitPd(t.com - x, u, pinSpring * wp, pinDamper * wp, dt) + feed * (dt * wp);
    Vec3 ua = w[i] - rootW;
    w[i] = rootW + ImplicitPd(RotationError(t.rotation, q), ua, pinRotationSpring * wp, pinRotationDamper * wp, dt);
  }

  // Joint drives: each muscle towards its animated rotation relative to its parent muscle, with
  // equal and opposite angular impulses.
  for (size_t i = 0; i < n; ++i) {
    const Muscle& m = muscles_[i];
    if (m.parentIndex < 0) continue;
    float wm = std::clamp(muscleWeight * m.muscleWeight, 0.0f, 1.0f);
    if (wm <= 0) continue;
    size_t p = size_t(m.parentIndex);
    Rigidbody* rc = m.body();
    Rigidbody* rp = muscles_[p].body();
    if (!rc->IsInWorld() || !rp->IsInWorld() || rc->isKinematic()) continue;
    btRigidBody* bc = rc->bulletBody();
    btRigidBody* bp = rp->bulletBody();
    Quat qc = ToQuat(bc->getOrientation()), qp = ToQuat(bp->getOrientation());
    // The child's animated rotation in its parent's frame. Applied to the parent's simulated
    // rotation, it keeps the pose between the two even when the whole body has turned away from
    // the animation.
    Quat relT = glm::inverse(impl_->tracks[p].rotation) * impl_->tracks[i].rotation;
    Vec3 e = RotationError(qp * relT, qc);
    // Uses the velocities the pins and earlier joints have just changed, so the result depends on
    // muscle order.
    Vec3 u = w[i] - w[p];
    Vec3 du = ImplicitPd(e, u, muscleSpring * wm, muscleDamper * wm, dt) - u;
    btMatrix3x3 invC = bc->getInvInertiaTensorWorld();
    // A kinematic parent cannot be turned: zero inverse inertia gives it no share of the impulse.
    btMatrix3x3 invP = rp->isKinematic() ? btMatrix3x3(0, 0, 0, 0, 0, 0, 0, 0, 0) : bp->getInvInertiaTensorWorld();
    btMatrix3x3 sum = invC + invP;
    // A sum that is nearly singular cannot be inverted reliably, so this joint gets no drive in
    // this step.
    if (std::fabs(sum.determinant()) < 1e-12f) continue;
    // Finds the impulse that changes the relative velocity by du. In one dimension, with inverse
    // inertias 10 and 5 and du 3, J is 0.2: the child gains 2, the parent loses 1, and the
    // difference changes by 3.
    btVector3 J = sum.inverse() * ToBt(du);
    w[i] += ToVec3(invC * J);
    w[p] -= ToVec3(invP * J);
  }

  for (size_t i = 0; i < n; ++i) {
    Rigidbody* rb = muscles_[i].body();
    if (!rb->IsInWorld() || rb->isKinematic()) continue;
    btRigidBody* b = rb->bulletBody();
    b->setLinearVelocity(ToBt(v[i]));
    b->setAngularVelocity(ToBt(w[i]));
    // Forces the body awake, because a sleeping one would not move with the velocity just set.
    b->activate(true);
  }
}

// Contacts that go on from one step to the next, from Bullet's manifolds of the last step.
void Puppet::ScanContinuingContacts() {
  PhysicsWorld& world = PhysicsWorld::Of(scene());
  btDispatcher* dispatcher = world.dynamicsWorld()->getDispatcher();
  struct Found {
    int muscle;
    Collider* own;
    Collider* other;
    std::vector<ContactPoint> points;
  };
  // Gathers the points by collider pair, so a pair spread over several manifolds is reported once.
  std::map<uint64_t, Found> found;
  for (int i = 0; i < dispatcher->getNumManifolds(); ++i) {
    btPersistentManifold* mf = dispatcher->getManifoldByIndexInternal(i);
    for (int j = 0; j < mf->getNumContacts(); ++j) {
      const btManifoldPoint& pt = mf->getContactPoint(j);
      // A manifold can hold points whose surfaces are still apart; those beyond the contact offset
      // do not count as touching.
      if (pt.getDistance() > world.contactOffset) continue;
      Collider* c0 = PhysicsWorld::ColliderOf(mf->getBody0(), pt.m_index0);
      Collider* c1 = PhysicsWorld::ColliderOf(mf->getBody1(), pt.m_index1);
      if (!c0 || !c1) continue;
      int m0 = MuscleIndexOf(c0->attachedRigidbody()), m1 = MuscleIndexOf(c1->attachedRigidbody());
      if ((m0 >= 0) == (m1 >= 0)) continue;  // inside the puppet, or not ours
      bool firstIsOwn = m0 >= 0;
      Collider* own = firstIsOwn ? c0 : c1;
      Collider* other = firstIsOwn ? c1 : c0;
      if (other->attachedRigidbody() && other->attachedRigidbody() == rootBody_.get()) continue;
      // Own collider id in the upper 32 bits, the other's in the lower: 3 and 7 give 12884901895.
      // The order is fixed, so the key does not depend on which body Bullet lists first.
      uint64_t key = (uint64_t(own->id()) << 32) | other->id();
      auto [it, fresh] = found.emplace(key, Found{firstIsOwn ? m0 : m1, own, other, {}});
      Vec3 n = ToVec3(pt.m_normalWorldOnB);  // from body 1 towards body 0
      // Makes the normal point from the other collider towards the muscle in both cases.
      if (!firstIsOwn) n = -n;
      it->second.points.push_back(ContactPoint{0.5f * (ToVec3(pt.getPositionWorldOnA()) + ToVec3(pt.getPositionWorldOnB())),
                                               n, pt.getDistance()});
    }
  }
  std::set<uint64_t> now;
  for (auto& [key, f] : found) {
    now.insert(key);
    // A pair missing from the last scan is new and only remembered here; it is reported from the
    // next scan on if it still touches.
    if (!impl_->touching.count(key)) continue;
    Collision col;
    col.collider = f.other;
    col.rigidbody = f.other->attachedRigidbody();
    col.gameObject = f.other->gameObject();
    col.thisCollider = f.own;
    col.contacts = std::move(f.points);
    col.contactCount = int(col.contacts.size());
    // Velocity of the other body as seen from the muscle; a collider without a rigid body counts
    // as standing still.
    Vec3 ov = col.rigidbody ? col.rigidbody->velocity() : Vec3(0);
    Rigidbody* own = f.own->attachedRigidbody();
    col.relativeVelocity = ov - (own ? own->velocity() : Vec3(0));
    ReportContact(f.muscle, col, true);
  }
  // Replaces the whole set, so a pair that is absent from one scan counts as new when it returns.
  impl_->touching = std::move(now);
}

// ---- contact relay

MuscleContactRelay::MuscleContactRelay(Puppet* puppet, int muscleIndex) : puppet_(puppet), index_(muscleIndex) {}

// Passes on new contacts only, hence the false; does nothing when the puppet reference is empty.
void MuscleContactRelay::OnCollisionEnter(const Collision& collision) {
  if (Puppet* p = puppet_.get()) p->ReportContact(index_, collision, false);
}

}  // namespace engine
