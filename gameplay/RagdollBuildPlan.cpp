/*
 * Turns a ragdoll description into checked numbers for one bone hierarchy, and measures bone
 * rotations against the joint limits that come out of it. MakeRagdollBuildPlan walks the bones
 * from the root down and has ColliderPlan and JointPlan convert the parts of each described bone.
 * Findings collect in one RagdollPlanResult through Problems, so a single run can report the
 * faults of many bones. The plan is handed out only if the error list is still empty at the end.
 * MeasureJointAngles and WithinJointLimits then rely on the unit, mutually perpendicular axes that
 * JointPlan made.
 */
#include "gameplay/RagdollBuildPlan.h"

#include "gameplay/MathHelper.h"

#include <fmt/format.h>

#include <cmath>
#include <map>

namespace {

// Collects the problems of one bone with the bone's name in front.
class Problems {
 public:
  // Keeps a reference, so entries land directly in the caller's result, which must outlive this
  // object.
  explicit Problems(RagdollPlanResult& result) : result_(result) {}
  void Error(const std::string& bone, const std::string& what) {
    result_.errors.push_back(fmt::format("bone \"{}\": {}", bone, what));
  }
  void Warning(const std::string& bone, const std::string& what) {
    result_.warnings.push_back(fmt::format("bone \"{}\": {}", bone, what));
  }
  // Takes the text as it is, without the bone prefix. Entries here do not block the plan, because
  // only the error list is tested at the end.
  void Passed(const std::string& what) { result_.passed.push_back(what); }

 private:
  RagdollPlanResult& result_;
};

bool Finite(float v) { return std::isfinite(v); }

// An empty return means the problem has already been reported, so callers only test for a value
// and add no message of their own.
std::optional<engine::Vec3> Vector(const std::string& text, const std::string& bone,
                                   const char* element, const char* attribute,
                                   Problems& problems) {
  std::optional<engine::Vec3> v = MathHelper::FromString(text);
  if (!v) {
    problems.Error(bone, fmt::format("<{}> {} \"{}\" is not three numbers", element, attribute,
                                     text));
  } else if (!Finite(v->x) || !Finite(v->y) || !Finite(v->z)) {
    problems.Error(bone, fmt::format("<{}> {} \"{}\" is not finite", element, attribute, text));
    v.reset();
  }
  return v;
}

// A number that must be finite and at least `low` (or above it when `strict`), at most `high`.
bool InRange(float v, float low, float high, bool strict, const std::string& bone,
             const char* element, const char* attribute, Problems& problems) {
  // With a low of 0, the value 0 fails when strict (a mass, a radius) and passes otherwise (a
  // capsule height, a swing limit).
  bool ok = Finite(v) && (strict ? v > low : v >= low) && v <= high;
  if (!ok) {
    problems.Error(bone, fmt::format("<{}> {} {} is out of range ({} {}..{})", element, attribute,
                                     MathHelper::FormatFloat(v), strict ? "above" : "from",
                                     MathHelper::FormatFloat(low), MathHelper::FormatFloat(high)));
  }
  return ok;
}

// Upper bound for masses and collider dimensions; a larger value is an error even though it is
// finite.
constexpr float kHuge = 1e6f;

// An empty return has two meanings: no collider was described, which is only passed on, or the
// described one is faulty, which is an error and blocks the whole plan.
std::optional<RagdollColliderPlan> ColliderPlan(const RagdollJoint& joint, Problems& problems) {
  const std::string& bone = joint.boneName;
  int described = (joint.boxColliderSettings ? 1 : 0) + (joint.sphereColliderSettings ? 1 : 0) +
                  (joint.capsuleColliderSettings ? 1 : 0);
  if (described == 0) {
    problems.Passed("Ragdoll Loader: collider type is not supported (" + bone + ")");
    return std::nullopt;
  }
  RagdollColliderPlan plan;
  bool ok = true;
  // Box goes before sphere and sphere before capsule. A bone with a sphere and a capsule gets the
  // sphere and a warning, and the values of the capsule are not checked.
  if (const auto& box = joint.boxColliderSettings) {
    if (described > 1) problems.Warning(bone, "several colliders described; the box is used");
    plan.shape = RagdollColliderShape::Box;
    auto center = Vector(box->center, bone, "boxColliderSettings", "center", problems);
    auto size = Vector(box->size, bone, "boxColliderSettings", "size", problems);
    ok = center && size;
    if (size) {
      for (int i = 0; i < 3; ++i) {
        // InRange stands left of the && so that it runs for each component even after a failure: a
        // size of 0, 0, 1 reports two errors, not one. The other checks joined with ok keep the
        // same order for this reason.
        ok = InRange((*size)[i], 0, kHuge, true, bone, "boxColliderSettings", "size", problems) &&
             ok;
      }
    }
    if (ok) {
      plan.center = *center;
      plan.size = *size;
    }
  } else if (const auto& sphere = joint.sphereColliderSettings) {
    if (described > 1) problems.Warning(bone, "several colliders described; the sphere is used");
    plan.shape = RagdollColliderShape::Sphere;
    auto center = Vector(sphere->center, bone, "sphereColliderSettings", "center", problems);
    ok = InRange(sphere->radius, 0, kHuge, true, bone, "sphereColliderSettings", "radius",
                 problems) &&
         center;
    if (ok) {
      plan.center = *center;
      plan.radius = sphere->radius;
    }
  } else {
    // At least one collider is described and it is neither a box nor a sphere, so the capsule
    // record is present.
    const CapsuleColliderSettings& capsule = *joint.capsuleColliderSettings;
    plan.shape = RagdollColliderShape::Capsule;
    auto center = Vector(capsule.center, bone, "capsuleColliderSettings", "center", problems);
    ok = InRange(capsule.radius, 0, kHuge, true, bone, "capsuleColliderSettings", "radius",
                 problems);
    ok = InRange(capsule.height, 0, kHuge, false, bone, "capsuleColliderSettings", "height",
                 problems) &&
         ok;
    if (capsule.direction < 0 || capsule.direction > 2) {
      problems.Error(bone, fmt::format("<capsuleColliderSettings> direction {} is not 0, 1 or 2",
                                       capsule.direction));
      ok = false;
    }
    if (ok && center) {
      plan.center = *center;
      plan.radius = capsule.radius;
      plan.height = capsule.height;
      plan.direction = capsule.direction;
    }
    ok = ok && center;
  }
  if (!ok) return std::nullopt;
  return plan;
}

// Checks the values of a joint before giving up, then builds its axes. The connected bone is not
// resolved here; the caller fills in connectedIndex.
std::optional<RagdollJointPlan> JointPlan(const RagdollJoint& joint, const CharacterJointSettings& s,
                                          Problems& problems) {
  const std::string& bone = joint.boneName;
  const char* el = "characterJointSettings";
  RagdollJointPlan plan;
  plan.connectedBody = s.connectedBody;
  auto anchor = Vector(s.anchor, bone, el, "anchor", problems);
  auto connectedAnchor = Vector(s.connectedAnchor, bone, el, "connectedAnchor", problems);
  auto axis = Vector(s.axis, bone, el, "axis", problems);
  auto swingAxis = Vector(s.swingAxis, bone, el, "swingAxis", problems);
  bool ok = anchor && connectedAnchor && axis && swingAxis;
  // Normalizing a zero vector would divide by zero, so near-zero axes are rejected before the axes
  // are built below.
  if (axis && glm::length(*axis) < 1e-6f) {
    problems.Error(bone, "<characterJointSettings> axis is zero");
    ok = false;
  }
  if (swingAxis && glm::length(*swingAxis) < 1e-6f) {
    problems.Error(bone, "<characterJointSettings> swingAxis is zero");
    ok = false;
  }
  ok = InRange(s.lowTwistLimit_Limit, -180, 180, false, bone, el, "lowTwistLimit_Limit",
               problems) && ok;
  ok = InRange(s.highTwistLimit_Limit, -180, 180, false, bone, el, "highTwistLimit_Limit",
               problems) && ok;
  ok = InRange(s.swing1Limit_Limit, 0, 180, false, bone, el, "swing1Limit_Limit", problems) && ok;
  ok = InRange(s.swing2Limit_Limit, 0, 180, false, bone, el, "swing2Limit_Limit", problems) && ok;
  // Values that are not finite were already reported by InRange and are left out of this
  // comparison. Equal limits are accepted and hold the twist at one angle.
  if (Finite(s.lowTwistLimit_Limit) && Finite(s.highTwistLimit_Limit) &&
      s.lowTwistLimit_Limit > s.highTwistLimit_Limit) {
    problems.Error(bone, fmt::format("<characterJointSettings> lowTwistLimit_Limit {} is above "
                                     "highTwistLimit_Limit {}",
                                     MathHelper::FormatFloat(s.lowTwistLimit_Limit),
                                     MathHelper::FormatFloat(s.highTwistLimit_Limit)));
    ok = false;
  }
  // Past this point all four vectors are present and both axes have a length, which the
  // dereferences and normalizations below depend on.
  if (!ok) return std::nullopt;
  engine::Vec3 a = glm::normalize(*axis);
  // Removes the part of the swing axis that runs along the twist axis, so the two need not be
  // exactly perpendicular in the text. For axis (1,0,0) and swingAxis (1,1,0) the dot product is
  // 1, which leaves (0,1,0), and swing2Axis becomes (0,0,1).
  engine::Vec3 sw = *swingAxis - glm::dot(*swingAxis, a) * a;
  // The threshold is relative to the written length, so long and short axes are judged alike: the
  // two must be at least about 0.06 degrees apart.
  if (glm::length(sw) < 1e-3f * glm::length(*swingAxis)) {
    problems.Error(bone, "<characterJointSettings> swingAxis is parallel to axis");
    return std::nullopt;
  }
  plan.anchor = *anchor;
  plan.connectedAnchor = *connectedAnchor;
  plan.axis = a;
  plan.swingAxis = glm::normalize(sw);
  plan.swing2Axis = glm::cross(plan.axis, plan.swingAxis);
  plan.lowTwistLimit = s.lowTwistLimit_Limit;
  plan.highTwistLimit = s.highTwistLimit_Limit;
  plan.swing1Limit = s.swing1Limit_Limit;
  plan.swing2Limit = s.swing2Limit_Limit;
  return plan;
}

}  // namespace

std::string RagdollPlanResult::ErrorText() const {
  std::string text;
  for (const std::string& e : errors) text += (text.empty() ? "" : "; ") + e;
  return text;
}

// Works in stages: index the description by name, settle the root, collect the bones below it,
// then plan each described one. Problems with the root return at once, while those of single bones
// are gathered and the walk goes on.
RagdollPlanResult MakeRagdollBuildPlan(const Ragdoll& _ragdoll, const engine::Skeleton& _hierarchy,
                                       const std::string& _rootName) {
  RagdollPlanResult result;
  Problems problems(result);

  // Points into the caller's list, which must stay unchanged during the call.
  std::map<std::string, const RagdollJoint*> described;
  std::vector<std::string> order;  // described names, first appearance
  for (const RagdollJoint& j : _ragdoll.ragdollJoints) {
    if (described.count(j.boneName)) {
      problems.Warning(j.boneName, "described more than once; the later entry is used");
    } else {
      order.push_back(j.boneName);
    }
    // Replaces the pointer but leaves the name once in the order list: a bone described with mass
    // 2 and then 5 is built with 5.
    described[j.boneName] = &j;
  }

  // The default root name below is read from the first bone, so there has to be one.
  if (_hierarchy.Count() == 0) {
    result.errors.push_back("the bone hierarchy is empty");
    return result;
  }
  std::string rootName = _rootName.empty() ? _hierarchy.Bones()[0].name : _rootName;
  int rootIndex = _hierarchy.Find(rootName);
  if (rootIndex < 0) {
    result.errors.push_back(fmt::format("root bone \"{}\" is not in the hierarchy", rootName));
    return result;
  }
  if (!described.count(rootName)) {
    result.errors.push_back("Ragdoll Loader: target needs to be the root bone!");
    return result;
  }

  RagdollBuildPlan plan;
  plan.rootName = rootName;
  std::vector<int> subtree = _hierarchy.Subtree(rootIndex);
  std::map<std::string, int> inSubtree;
  for (int b : subtree) {
    const std::string& name = _hierarchy.Bones()[static_cast<size_t>(b)].name;
    // Takes in bones without a description too, so physics left on them from before is also
    // removed when the plan is applied.
    plan.clearBones.push_back(name);
    inSubtree[name] = b;
  }
  for (const std::string& name : order) {
    if (!inSubtree.count(name)) {
      problems.Warning(name, fmt::format("described but not in the hierarchy below \"{}\"; ignored",
                                         rootName));
    }
  }

  // Needed only for the check further down that the two anchors of a joint meet.
  std::vector<engine::Vec3> restPositions;
  std::vector<engine::Quat> restRotations;
  _hierarchy.ModelSpace({}, &restPositions, &restRotations);

  // Maps a bone name to its position in plan.bodies, which is not its index in the hierarchy,
  // because undescribed bones get no body.
  std::map<std::string, int> bodyIndex;
  for (int b : subtree) {
    const std::string& name = _hierarchy.Bones()[static_cast<size_t>(b)].name;
    auto found = described.find(name);
    // An undescribed bone may lie between two bodies. This is why a joint may connect to any
    // ancestor with a body, not just the direct parent.
    if (found == described.end()) continue;
    const RagdollJoint& joint = *found->second;
    RagdollBodyPlan body;
    body.boneName = name;
    body.boneIndex = b;
    body.collider = ColliderPlan(joint, problems);
    if (!joint.rigidbodySettings) {
      problems.Error(name, "no <rigidbodySettings>");
    } else if (InRange(joint.rigidbodySettings->mass, 0, kHuge, true, name, "rigidbodySettings",
                       "mass", problems)) {
      body.mass = joint.rigidbodySettings->mass;
    }
    // The root hangs from nothing, so joint settings written for it are not even looked at.
    if (b != rootIndex) {
      if (!joint.characterJointSettings) {
        problems.Error(name, "no <characterJointSettings> (every bone but the root needs one)");
      } else {
        const CharacterJointSettings& s = *joint.characterJointSettings;
        const auto mapped = inSubtree.find(s.connectedBody);
        const bool connectedFound = !s.connectedBody.empty() && mapped != inSubtree.end();
        const bool hasBody = connectedFound && described.count(s.connectedBody) > 0;
        // In both of these cases the joint is still planned below, with its own values fully
        // checked, but connectedIndex keeps its default.
        if (!connectedFound) {
          problems.Passed("Ragdoll Loader: connected joint not found (" + s.connectedBody + " with " + name + ")");
        } else if (!hasBody) {
          problems.Passed(fmt::format("Ragdoll Loader: connected joint \"{}\" of {} has no body; the joint is left "
                                      "unconnected",
                                      s.connectedBody, name));
        }
        if (hasBody && !_hierarchy.IsAncestor(mapped->second, b)) {
          problems.Error(name, fmt::format("<characterJointSettings> connectedBody \"{}\" is not "
                                           "above \"{}\" in the hierarchy",
                                           s.connectedBody, name));
        } else if (std::optional<RagdollJointPlan> jp = JointPlan(joint, s, problems)) {
          if (hasBody) {
            // at() throws on an unknown name. The connected bone is a described ancestor, so its
            // entry exists as long as Subtree lists ancestors before their descendants.
            jp->connectedIndex = bodyIndex.at(s.connectedBody);
            auto ub = static_cast<size_t>(b), uc = static_cast<size_t>(mapped->second);
            // Brings both anchors into model space by rotating them with their bone and adding its
            // position. Anchors that land at heights 1.00 and 1.02 are 0.02 apart and give a
            // warning, but the joint keeps the values as written.
            engine::Vec3 here = restPositions[ub] + restRotations[ub] * jp->anchor;
            engine::Vec3 there = restPositions[uc] + restRotations[uc] * jp->connectedAnchor;
            if (glm::length(here - there) > 0.01f) {
              problems.Warning(name, fmt::format("anchor and connectedAnchor are {:.3f} m apart in "
                                                 "the rest pose",
                                                 glm::length(here - there)));
            }
          }
          body.joint = std::move(jp);
        }
      }
    }
    // The index is taken before the push, so it equals the new body's position. Bones with errors
    // are entered as well, so that their descendants can still be looked up and checked in the
    // same run.
    bodyIndex[name] = static_cast<int>(plan.bodies.size());
    plan.bodies.push_back(std::move(body));
  }

  if (result.errors.empty()) result.plan = std::move(plan);
  return result;
}

// Splits the rotation into a twist about the joint axis and the swing that remains. The joint's
// three axes must be unit length and perpendicular, as JointPlan leaves them.
RagdollJointAngles MeasureJointAngles(const RagdollJointPlan& _joint,
                                      const engine::Quat& _relative) {
  engine::Quat q = glm::normalize(_relative);
  // A quaternion and its negative are the same rotation; a w of at least 0 picks the shorter way
  // round, so a twist of 350 degrees reads as -10.
  if (q.w < 0) q = -q;
  engine::Vec3 v(q.x, q.y, q.z);
  float along = glm::dot(v, _joint.axis);
  engine::Quat twist(q.w, _joint.axis.x * along, _joint.axis.y * along, _joint.axis.z * along);
  float twistLength = glm::length(twist);
  RagdollJointAngles angles;
  if (twistLength < 1e-9f) {
    twist = engine::Quat(1, 0, 0, 0);  // a half-turn swing: no twist to speak of
  } else {
    twist = twist / twistLength;
    // The quaternion holds half angles: for a quarter turn both atan2 arguments are about 0.707,
    // which gives 45 degrees, doubled to 90.
    angles.twist = 2.0f * std::atan2(glm::dot(engine::Vec3(twist.x, twist.y, twist.z),
                                              _joint.axis),
                                     twist.w) *
                   engine::kRad2Deg;
    // With w not negative the angle already lies within -180..180, so apart from rounding only
    // -180 itself is moved, to 180.
    if (angles.twist > 180.0f) angles.twist -= 360.0f;
    if (angles.twist <= -180.0f) angles.twist += 360.0f;
  }
  // The rotation is swing * twist, so multiplying by the inverse twist on the right leaves the
  // swing; for a unit quaternion the conjugate is the inverse.
  engine::Quat swing = q * glm::conjugate(twist);
  if (swing.w < 0) swing = -swing;
  engine::Vec3 sv(swing.x, swing.y, swing.z);
  float s = glm::length(sv);
  if (s > 1e-9f) {
    float angle = 2.0f * std::atan2(s, swing.w) * engine::kRad2Deg;
    engine::Vec3 n = sv / s;
    // Shares the one swing angle between the axes by direction: 30 degrees about a line midway
    // between them gives about 21.2 on each.
    angles.swing1 = angle * glm::dot(n, _joint.swingAxis);
    angles.swing2 = angle * glm::dot(n, _joint.swing2Axis);
  }
  return angles;
}

// Twist is tested alone against its range, the two swings together against an ellipse. With limits
// 40 and 20 and tolerance 0.5, swings of 30 and 10 sum to about 0.79 and pass; 30 and 15 sum to
// about 1.08 and fail, although each is below its own limit.
bool WithinJointLimits(const RagdollJointPlan& _joint, const engine::Quat& _relative,
                       float _toleranceDegrees) {
  RagdollJointAngles a = MeasureJointAngles(_joint, _relative);
  float t = _toleranceDegrees;
  if (a.twist < _joint.lowTwistLimit - t || a.twist > _joint.highTwistLimit + t) return false;
  auto part = [t](float angle, float limit) {
    float l = limit + t;
    // The 2 exceeds the ellipse's bound of 1 by itself, so the other swing cannot make up for it.
    // A limit of 0 with a positive tolerance does not come here and allows that tolerance.
    if (l <= 0) return angle == 0 ? 0.0f : 2.0f;  // a locked axis allows no swing at all
    return (angle / l) * (angle / l);
  };
  return part(a.swing1, _joint.swing1Limit) + part(a.swing2, _joint.swing2Limit) <= 1.0f;
}
