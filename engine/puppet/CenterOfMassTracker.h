#pragma once
// Tracks the balance of a puppet: its centre of mass over the point it stands on (the middle of
// its feet, dropped onto the ground when ground layers are given) and the tilt of the line
// between them from world up.
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/scene/Object.h"

namespace engine {

class Puppet;

class CenterOfMassTracker {
 public:
  // Starts tracking. `groundLayers` are the layers a ray from the feet looks for the ground in
  // (0: the feet's middle is the support point).
  void Initiate(Puppet& puppet, uint32_t groundLayers);
  bool initiated() const { return puppet_.get() != nullptr; }
  // Recomputes from the muscles' current poses (call once a fixed step).
  void Update();

  Vec3 position() const { return position_; }       ///< centre of mass, world
  Vec3 velocity() const { return velocity_; }       ///< m/s
  Vec3 supportPoint() const { return support_; }    ///< world
  bool grounded() const { return grounded_; }       ///< the ground ray found ground
  float angle() const { return angle_; }            ///< degrees, 0 upright, 180 upside down
  float groundRayLength = 0.5f;  ///< m below the feet

 private:
  Ref<Puppet> puppet_;
  uint32_t groundLayers_ = 0;
  Vec3 position_{0}, velocity_{0}, support_{0};
  bool grounded_ = false;
  float angle_ = 0;
};

}  // namespace engine
