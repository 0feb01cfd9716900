/*
 * Maps bone names to muscle groups, and groups and modes to fixed strings that callers need not
 * free.
 */
#include "engine/puppet/PuppetTypes.h"

namespace engine {

MuscleGroup MuscleGroupForBone(const std::string& n) {
  auto has = [&n](const char* s) { return n.find(s) != std::string::npos; };
  // The first match wins and case counts: "LeftForeArm" gives Arm, while "leftarm" matches no test
  // and falls through to Spine.
  if (has("Foot") || has("Toe")) return MuscleGroup::Foot;
  if (has("Head") || has("Neck")) return MuscleGroup::Head;
  if (has("Arm") || has("Hand") || has("Shoulder")) return MuscleGroup::Arm;
  if (has("Leg") || has("Knee") || has("Thigh")) return MuscleGroup::Leg;
  if (has("Hips") || has("Pelvis")) return MuscleGroup::Hips;
  return MuscleGroup::Spine;
}

const char* MuscleGroupTag(MuscleGroup g) {
  switch (g) {
    case MuscleGroup::Foot: return "Foot";
    case MuscleGroup::Head: return "Head";
    default: return "Body";
  }
}

const char* PuppetModeName(PuppetMode m) {
  switch (m) {
    case PuppetMode::Active: return "Active";
    case PuppetMode::Kinematic: return "Kinematic";
    case PuppetMode::Disabled: return "Disabled";
  }
  // Reached only by a value that is none of the enumerators.
  return "?";
}

}  // namespace engine
