/*
 * Searches and sums a plan's bodies by linear scan; the pointer from Find aims into the vector, so
 * changing bodies can invalidate it.
 */
#include "engine/puppet/RagdollPlan.h"

namespace engine {

const RagdollBodyPlan* RagdollBuildPlan::Find(const std::string& _boneName) const {
  for (const RagdollBodyPlan& b : bodies) {
    if (b.boneName == _boneName) return &b;
  }
  return nullptr;
}

float RagdollBuildPlan::TotalMass() const {
  float total = 0;
  for (const RagdollBodyPlan& b : bodies) total += b.mass;
  return total;
}

}  // namespace engine
