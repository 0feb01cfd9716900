/*
 * Makes a physics puppet imitate an animated model, with a small debug overlay to launch it, reset
 * it and switch the imitation on. Start stores the pose to return to and the rest rotation of each
 * joint; Update then turns the animator's bone rotations into joint targets measured from those
 * rest rotations, so Start has to run first. Until the first collision Update also makes a
 * separate body target follow this object. A collision sets a flag that stops this following,
 * turns the target off and lets the upper legs go limp; the reset button clears the flag.
 */
#include "gameplay/CharacterRagdoll.h"

#include <string>

#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/puppet/PoseAnimator.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEventSystem.h"

using engine::GameObject;
using engine::Quat;
using engine::Vec2;
using engine::Vec3;

namespace {

constexpr float kMaxAngularVelocity = 200.0f;  ///< rad/s
constexpr float kJumpImpulse = 50.0f;
constexpr float kJumpTorqueImpulse = 0.2f;
constexpr int kOverlaySortOrder = 1000;  ///< above the game's own canvases

// A bone of an animated model, found as the model's animator binds it: by name, on the
// animator's object or below it.
GameObject* BoneOf(const engine::PoseAnimator* anim, const char* name) {
  // Gives null for a missing animator or bone, and the callers then skip that bone, so a partly
  // wired rig still runs.
  if (!anim || !anim->gameObject()) return nullptr;
  GameObject* root = anim->gameObject();
  return root->name() == name ? root : root->FindInDescendants(name);
}

Quat StartRotationOf(const engine::ConfigurableJoint* joint) {
  return joint && joint->gameObject() ? joint->gameObject()->localRotation() : Quat(1, 0, 0, 0);
}

}  // namespace

// ---- the conversion of a bone rotation into a joint target

Vec3 CharacterRagdoll::Normalized(const Vec3& v) {
  // A vector of length 1e-5 or less becomes exactly zero instead of being divided by almost
  // nothing. LookRotation relies on that exact zero to notice a direction it cannot use.
  float length = glm::length(v);
  return length > 1e-5f ? v / length : Vec3(0.0f);
}

// Builds the rotation that takes +z to forward and +y as near to up as possible. Forward (0, 0, 1)
// with up (0, 1, 0) gives x = (1, 0, 0) and y = (0, 1, 0), the identity.
Quat CharacterRagdoll::LookRotation(const Vec3& forward, const Vec3& up) {
  Vec3 z = Normalized(forward);
  if (z == Vec3(0.0f)) return Quat(1, 0, 0, 0);
  Vec3 x = Normalized(glm::cross(up, z));
  // Up is parallel to forward or zero, so it cannot fix the roll; the shortest turn from +z is
  // used instead.
  if (x == Vec3(0.0f)) return glm::rotation(Vec3(0, 0, 1), z);
  Vec3 y = glm::cross(z, x);
  return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

// Expresses the turn between the start and target rotations in the joint's own axes. When target
// equals start the product is the identity, so the joint is asked to stay where it began. The
// target enters inverted, as the joint's target runs the opposite way: with start and toJoint both
// identity, 30 degrees about x becomes -30 degrees about x.
Quat CharacterRagdoll::JointSpaceRotation(const Vec3& forward, const Vec3& up, const Quat& targetRotation,
                                          const Quat& startRotation) {
  Quat toJoint = LookRotation(forward, up);
  return glm::normalize(glm::inverse(toJoint) * glm::inverse(targetRotation) * startRotation * toJoint);
}

Quat CharacterRagdoll::JointTargetRotation(const Vec3& axis, const Vec3& secondaryAxis, const Quat& targetRotation,
                                           const Quat& startRotation) {
  // The secondary axis need not be perpendicular to the main one, so up is computed again from
  // forward and axis. Axis (1, 0, 0) with secondary (0, 1, 0) gives forward (0, 0, 1) and up (0,
  // 1, 0). Parallel axes give a zero forward, for which LookRotation returns the identity.
  Vec3 forward = Normalized(glm::cross(axis, secondaryAxis));
  Vec3 up = Normalized(glm::cross(forward, axis));
  return JointSpaceRotation(forward, up, targetRotation, startRotation);
}

Quat CharacterRagdoll::CopiedRotation(const Vec3& right, const Vec3& forward, const Quat& targetRotation,
                                      const Quat& startRotation) {
  // Here forward is given, so only up has to be derived: (0, 0, 1) crossed with right (1, 0, 0)
  // gives (0, 1, 0).
  Vec3 up = Normalized(glm::cross(forward, right));
  return JointSpaceRotation(forward, up, targetRotation, startRotation);
}

void CharacterRagdoll::SetTargetRotationInternal(engine::ConfigurableJoint* joint, const Quat& targetRotation,
                                                 const Quat& startRotation) {
  if (!joint) return;
  joint->SetTargetRotation(JointTargetRotation(joint->axis(), joint->secondaryAxis(), targetRotation, startRotation));
}

void CharacterRagdoll::CopyRotationInternal(GameObject* target, const Quat& targetRotation, const Quat& startRotation) {
  if (!target) return;
  target->SetRotation(CopiedRotation(target->right(), target->forward(), targetRotation, startRotation));
}

// ---- the rig

void CharacterRagdoll::ReadFields(const engine::FieldReader& f) {
  using engine::ConfigurableJoint;
  // The Has tests, here and in the loops below, leave a reference as it was when the data does not
  // mention it.
  if (f.Has("targetCharacter")) targetCharacter.Reset(f.ComponentRef<engine::PoseAnimator>("targetCharacter"));
  if (f.Has("animationSource")) animationSource.Reset(f.ComponentRef<engine::PoseAnimator>("animationSource"));
  // Ties field names to members. A new joint needs a row here, a start rotation taken in Start and
  // a drive call in Update.
  struct JointField {
    const char* name;
    engine::Ref<ConfigurableJoint>* joint;
  } joints[] = {{"LeftUpLegJoint", &LeftUpLegJoint},   {"LeftLowLegJoint", &LeftLowLegJoint},
                {"LeftFootJoint", &LeftFootJoint},     {"RightUpLegJoint", &RightUpLegJoint},
                {"RightLowLegJoint", &RightLowLegJoint}, {"RightFootJoint", &RightFootJoint},
                {"Spine1Joint", &Spine1Joint},         {"HeadJoint", &HeadJoint}};
  for (const JointField& j : joints)
    if (f.Has(j.name)) j.joint->Reset(f.ComponentRef<ConfigurableJoint>(j.name));
  struct ObjectField {
    const char* name;
    engine::Ref<GameObject>* object;
  } objects[] = {{"Spine0Joint", &Spine0Joint},
                 {"bodyTarget", &bodyTarget},
                 {"leftFootTarget", &leftFootTarget},
                 {"rightFootTarget", &rightFootTarget},
                 {"spine", &spine}};
  for (const ObjectField& o : objects)
    if (f.Has(o.name)) o.object->Reset(f.Object(o.name));
  animationWeight = f.Float("animationWeight", animationWeight);
}

void CharacterRagdoll::Start() {
  ResetCharacter();
  // The pose ButtonReset returns to, so it has to be taken before anything moves this object.
  startingPos = gameObject()->position();
  startingRot = gameObject()->rotation();
  if (auto* rb = gameObject()->GetComponent<engine::Rigidbody>()) rb->SetMaxAngularVelocity(kMaxAngularVelocity);
  // Local rotations at rest, taken before the first Update sets a target. Taken later, they would
  // include motion, and every target computed from them would be off by that amount.
  LeftUpLegJointStartRot = StartRotationOf(LeftUpLegJoint.get());
  LeftLowLegJointStartRot = StartRotationOf(LeftLowLegJoint.get());
  LeftFootJointStartRot = StartRotationOf(LeftFootJoint.get());
  RightUpLegJointStartRot = StartRotationOf(RightUpLegJoint.get());
  RightLowLegJointStartRot = StartRotationOf(RightLowLegJoint.get());
  RightFootJointStartRot = StartRotationOf(RightFootJoint.get());
  Spine1JointStartRot = StartRotationOf(Spine1Joint.get());
  HeadJointStartRot = StartRotationOf(HeadJoint.get());
  if (GameObject* s = Spine0Joint.get()) Spine0JointStartRot = s->localRotation();
  BuildOverlay();
}

// Puts the body target on the chest of targetCharacter, which is a separate reference from the
// animationSource that Update copies. Without that bone the target stays where it is, but it is
// still switched on, which undoes the switch-off in OnCollisionEnter.
void CharacterRagdoll::ResetCharacter() {
  GameObject* target = bodyTarget.get();
  if (!target) return;
  if (GameObject* chest = BoneOf(targetCharacter.get(), "Chest")) {
    target->SetPosition(chest->position());
    target->SetRotation(chest->rotation());
  }
  target->SetActive(true);
}

void CharacterRagdoll::Update() {
  FollowScreen();
  if (!wasCollision) {
    if (GameObject* target = bodyTarget.get()) {
      // A target with a Rigidbody is moved through the physics, so that it sweeps to the new pose
      // as a moving body; setting the transform directly would be a teleport.
      if (auto* rb = target->GetComponent<engine::Rigidbody>()) {
        rb->MovePosition(gameObject()->position());
        rb->MoveRotation(gameObject()->rotation());
      } else {
        target->SetPosition(gameObject()->position());
        target->SetRotation(gameObject()->rotation());
      }
    }
  }
  // The weight works as a switch, not as a blend: 0.3 copies the rotations just as fully as 1. At
  // 0 or below the joints keep the last target they were given.
  if (animationWeight <= 0) return;
  const engine::PoseAnimator* source = animationSource.get();
  // Local rotations are used because a joint turns its body relative to the one it is attached to,
  // as a bone turns relative to its parent.
  auto drive = [&](const engine::Ref<engine::ConfigurableJoint>& joint, const char* bone, const Quat& start) {
    GameObject* b = BoneOf(source, bone);
    if (joint && b) SetTargetRotationInternal(joint.get(), b->localRotation(), start);
  };
  drive(LeftUpLegJoint, "LeftUpperLeg", LeftUpLegJointStartRot);
  drive(LeftLowLegJoint, "LeftLowerLeg", LeftLowLegJointStartRot);
  drive(LeftFootJoint, "LeftFoot", LeftFootJointStartRot);
  drive(RightUpLegJoint, "RightUpperLeg", RightUpLegJointStartRot);
  drive(RightLowLegJoint, "RightLowerLeg", RightLowLegJointStartRot);
  drive(RightFootJoint, "RightFoot", RightFootJointStartRot);
  // The joint and bone names do not match one to one: Spine1Joint follows "Chest", while the
  // "Spine" bone goes to Spine0Joint below.
  drive(Spine1Joint, "Chest", Spine1JointStartRot);
  drive(HeadJoint, "Head", HeadJointStartRot);
  GameObject* spineBone = BoneOf(source, "Spine");
  // Spine0Joint is held as a plain object rather than a joint, so there is no drive to aim and its
  // rotation is set directly.
  if (GameObject* s = Spine0Joint.get(); s && spineBone) s->SetLocalRotation(spineBone->localRotation());
}

// Reacts to any contact, whatever was hit. The flag is set along with switching the target off, so
// Update no longer moves it.
void CharacterRagdoll::OnCollisionEnter(const engine::Collision& collision) {
  wasCollision = true;
  if (GameObject* target = bodyTarget.get()) target->SetActive(false);
  // With zero values the drive has no force left to pull towards its target, so both upper legs
  // swing freely. The other joints keep their drives and still follow the animation.
  const engine::JointDrive limp{0.0f, 0.0f, 0.0f};
  if (auto* j = LeftUpLegJoint.get()) j->SetSlerpDrive(limp);
  if (auto* j = RightUpLegJoint.get()) j->SetSlerpDrive(limp);
}

void CharacterRagdoll::ButtonJump() {
  if (GameObject* t = leftFootTarget.get()) t->SetActive(false);
  if (GameObject* t = rightFootTarget.get()) t->SetActive(false);
  auto* rb = gameObject()->GetComponent<engine::Rigidbody>();
  if (!rb) return;
  // Must come before the impulses, because a kinematic body does not respond to forces.
  rb->SetIsKinematic(false);
  // An impulse changes velocity by its size divided by the mass, so 50 gives a 10 kg body 5 m/s
  // upwards. The small torque about the right axis adds some pitch.
  rb->AddForce(kJumpImpulse * engine::kUp, engine::ForceMode::Impulse);
  rb->AddTorque(kJumpTorqueImpulse * gameObject()->right(), engine::ForceMode::Impulse);
}

void CharacterRagdoll::ButtonReset() {
  // Made kinematic first, so that gravity and leftover motion do not carry the body away from the
  // pose set next. It stays so until ButtonJump.
  if (auto* rb = gameObject()->GetComponent<engine::Rigidbody>()) rb->SetIsKinematic(true);
  gameObject()->SetPosition(startingPos);
  gameObject()->SetRotation(startingRot);
  // Lets Update move the body target again; ResetCharacter then switches it back on.
  wasCollision = false;
  ResetCharacter();
}

void CharacterRagdoll::ButtonCopyAnim() {
  if (GameObject* t = leftFootTarget.get()) t->SetActive(false);
  if (GameObject* t = rightFootTarget.get()) t->SetActive(false);
  // Opens the check in Update, so copying starts with the next one. None of the buttons turns it
  // off again.
  animationWeight = 1.0f;
}

// ---- the debug overlay

void CharacterRagdoll::BuildOverlay() {
  // Keeps a second call from making a second set of buttons.
  if (overlay_) return;
  engine::Scene& s = scene();
  engine::UIEventSystem::Of(s);  // the overlay's buttons need pointer events
  // Created without a parent, so it does not follow this object's state or lifetime; OnEnable,
  // OnDisable and OnDestroy pass these on.
  GameObject* root = s.CreateObject(gameObject()->name() + " Debug");
  root->AddComponent<engine::RectTransform>();
  auto* canvas = root->AddComponent<engine::Canvas>();
  canvas->sortOrder = kOverlaySortOrder;
  overlay_.Reset(root);
  canvas_.Reset(canvas);
  FollowScreen();

  auto button = [&](const char* label, float y, void (CharacterRagdoll::*action)()) {
    GameObject* o = s.CreateObject(label, root);
    auto* rect = o->AddComponent<engine::RectTransform>();
    // Anchors and pivot sit at the top left and y points up, hence the minus below. "Jump" with y
    // = 200 covers 200 to 270 pixels from the top, and "Reset" starts at 300, leaving a gap of 30.
    rect->SetAnchors(Vec2(0, 1), Vec2(0, 1));
    rect->SetPivot(Vec2(0, 1));
    rect->SetSizeDelta(Vec2(100, 70));
    rect->SetAnchoredPosition(Vec2(10, -y));
    o->AddComponent<engine::Image>()->color = engine::Vec4(0.85f, 0.85f, 0.85f, 0.9f);
    auto* b = o->AddComponent<engine::Button>();
    // The listener holds a Ref and asks it at each click instead of capturing this, so a click
    // does nothing once the component is gone.
    engine::Ref<CharacterRagdoll> self(this);
    b->onClick.AddListener([self, action] {
      if (CharacterRagdoll* rig = self.get()) (rig->*action)();
    });

    GameObject* caption = s.CreateObject("Text", o);
    auto* captionRect = caption->AddComponent<engine::RectTransform>();
    // Anchors in opposite corners with a zero size delta stretch the caption over the whole
    // button.
    captionRect->SetAnchors(Vec2(0, 0), Vec2(1, 1));
    captionRect->SetSizeDelta(Vec2(0, 0));
    captionRect->SetAnchoredPosition(Vec2(0, 0));
    auto* text = caption->AddComponent<engine::Text>();
    text->SetText(label);
    text->fontSize = 20.0f;
    text->color = engine::Vec4(0, 0, 0, 1);
    return b;
  };
  jump_.Reset(button("Jump", 200, &CharacterRagdoll::ButtonJump));
  reset_.Reset(button("Reset", 300, &CharacterRagdoll::ButtonReset));
  copyAnim_.Reset(button("Copy anim", 400, &CharacterRagdoll::ButtonCopyAnim));
  // OnEnable can run before the overlay exists and then has nothing to switch, so the state is
  // matched here once.
  root->SetActive(IsActiveAndEnabled());
}

// One canvas unit a screen pixel, whatever the window's size, so the buttons keep their pixel
// rectangles from the top left.
void CharacterRagdoll::FollowScreen() {
  engine::Canvas* canvas = canvas_.get();
  // Called from every Update, so it returns early unless the screen size has changed.
  if (!canvas || canvas->referenceResolution == canvas->screenSize()) return;
  // The resolution is changed inside this call so that the anchored positions of the buttons
  // survive the change of scale.
  engine::RectTransform::KeepAnchoredPositions(canvas->gameObject(),
                                               [&] { canvas->referenceResolution = canvas->screenSize(); });
}

GameObject* CharacterRagdoll::overlay() const { return overlay_.get(); }
engine::Button* CharacterRagdoll::jumpButton() const { return jump_.get(); }
engine::Button* CharacterRagdoll::resetButton() const { return reset_.get(); }
engine::Button* CharacterRagdoll::copyAnimButton() const { return copyAnim_.get(); }

void CharacterRagdoll::OnEnable() {
  // The overlay is empty until Start has built it, so an earlier enable does nothing.
  if (GameObject* o = overlay_.get()) o->SetActive(true);
}

void CharacterRagdoll::OnDisable() {
  if (GameObject* o = overlay_.get()) o->SetActive(false);
}

void CharacterRagdoll::OnDestroy() {
  // The overlay is not part of this object's tree and would otherwise stay on screen after it.
  if (GameObject* o = overlay_.get()) scene().Destroy(o);
}
