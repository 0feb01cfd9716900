/*
 * Bends an animated model's legs toward their effectors by rewriting only the local rotations of
 * three bones per leg. Awake looks the bones up by name; until then Solve finds empty legs and
 * changes nothing. Solve hands each leg to SolveLeg, which works in world rotations and converts
 * them to local ones at the end.
 */
#include "engine/puppet/FootIK.h"

#include <algorithm>

#include "engine/physics/BulletMath.h"
#include "engine/puppet/TwoBoneIK.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/GameObject.h"

namespace engine {

using physics_detail::Pose;
using physics_detail::WorldPose;

void FootIK::ReadFields(const FieldReader& f) {
  if (f.Has("leftFootTarget")) leftFoot.target.Reset(f.Object("leftFootTarget"));
  if (f.Has("rightFootTarget")) rightFoot.target.Reset(f.Object("rightFootTarget"));
  float pw = f.Float("positionWeight", leftFoot.positionWeight);
  float rw = f.Float("rotationWeight", leftFoot.rotationWeight);
  // One pair of weights serves both feet, so weights set differently for the right foot before
  // this call are overwritten.
  leftFoot.positionWeight = rightFoot.positionWeight = pw;
  leftFoot.rotationWeight = rightFoot.rotationWeight = rw;
}

void FootIK::Awake() { Bind(); }

void FootIK::Bind() {
  GameObject* go = gameObject();
  auto find = [go](const char* n) { return Ref<GameObject>(go->FindInDescendants(n)); };
  left_ = Leg{find("LeftUpperLeg"), find("LeftLowerLeg"), find("LeftFoot")};
  right_ = Leg{find("RightUpperLeg"), find("RightLowerLeg"), find("RightFoot")};
}

bool FootIK::bound() const { return left_.foot && right_.foot; }

void FootIK::Solve() {
  if (!IsActiveAndEnabled()) return;
  SolveLeg(left_, leftFoot);
  SolveLeg(right_, rightFoot);
}

void FootIK::SolveLeg(const Leg& leg, const IKEffector& e) {
  if (!leg.upper || !leg.lower || !leg.foot) return;
  float pw = std::clamp(e.positionWeight, 0.0f, 1.0f);
  float rw = std::clamp(e.rotationWeight, 0.0f, 1.0f);
  if (pw <= 0 && rw <= 0) return;
  Vec3 targetPos = e.target ? e.target->position() : e.position;
  Quat targetRot = e.target ? e.target->rotation() : e.rotation;

  GameObject* upper = leg.upper.get();
  GameObject* lower = leg.lower.get();
  GameObject* foot = leg.foot.get();
  // All world poses are read before anything is written, since turning the upper leg also moves
  // the knee and the foot.
  Pose hip = WorldPose(*upper), knee = WorldPose(*lower), ankle = WorldPose(*foot);
  Quat parentRot = upper->parent() ? WorldPose(*upper->parent()).rotation : Quat(1, 0, 0, 0);

  TwoBoneIKResult r = SolveTwoBoneIK(TwoBoneChain{hip.position, knee.position, ankle.position}, targetPos,
                                     gameObject()->forward(), pw);
  Quat upperW = glm::normalize(r.upperDelta * hip.rotation);
  Quat lowerW = glm::normalize(r.lowerDelta * knee.rotation);
  // The foot is carried along by the lower leg's turn. With rw at 0.25 it then goes a quarter of
  // the way to the target's rotation.
  Quat footW = glm::normalize(r.lowerDelta * ankle.rotation);
  if (rw > 0) footW = glm::normalize(glm::slerp(footW, targetRot, rw));
  // Each local rotation is the inverse of the parent's new world rotation times the bone's own.
  // This takes the lower leg to be a direct child of the upper leg, and the foot of the lower leg.
  upper->SetLocalRotation(glm::normalize(glm::inverse(parentRot) * upperW));
  lower->SetLocalRotation(glm::normalize(glm::inverse(upperW) * lowerW));
  foot->SetLocalRotation(glm::normalize(glm::inverse(lowerW) * footW));
}

}  // namespace engine
