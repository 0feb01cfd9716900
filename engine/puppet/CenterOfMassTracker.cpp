/*
 * Takes the puppet's mass centre and velocity, averages its foot muscles into a support point,
 * drops that onto the ground if a ray hits, then measures the tilt between the two.
 */
#include "engine/puppet/CenterOfMassTracker.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/puppet/Puppet.h"
#include "engine/scene/Scene.h"

namespace engine {

void CenterOfMassTracker::Initiate(Puppet& puppet, uint32_t groundLayers) {
  puppet_.Reset(&puppet);
  groundLayers_ = groundLayers;
  Update();
}

void CenterOfMassTracker::Update() {
  Puppet* p = puppet_.get();
  if (!p) return;
  position_ = p->CenterOfMass();
  velocity_ = p->CenterOfMassVelocity();
  Vec3 feet(0);
  int count = 0;
  for (const Muscle& m : p->muscles())
    if (m.group == MuscleGroup::Foot && m.object) {
      feet += m.object->position();
      ++count;
    }
  // Without feet the support is the mass centre itself, so the tilt below comes out as 0.
  support_ = count ? feet / float(count) : position_;
  grounded_ = false;
  if (groundLayers_ && count) {
    RaycastHit hit;
    // Starting 0.1 above the feet finds ground they touch or slightly sink into; the length gains
    // the same 0.1, so the reach below them stays groundRayLength.
    Vec3 start = support_ + Vec3(0, 0.1f, 0);
    if (PhysicsWorld::Of(p->scene()).Raycast(start, Vec3(0, -1, 0), hit, 0.1f + groundRayLength, groundLayers_)) {
      support_ = hit.point;
      grounded_ = true;
    }
  }
  Vec3 d = position_ - support_;
  angle_ = glm::length(d) < 1e-6f ? 0.0f : Angle(d, kUp);
}

}  // namespace engine
