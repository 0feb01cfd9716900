#pragma once
// The physics layers and collider tags that levels, the character and the player controller
// agree on. Level files write the layer numbers; the controller's masks are built from them.
#include <cstdint>

#include "engine/physics/PhysicsTypes.h"

namespace level_layers {

constexpr int kDefault = 0;
// Trigger volumes of the level: landing zones, challenge sensors, coins, out-of-bounds. Rays and
// foot tests never look at this layer.
constexpr int kTriggers = 2;
// Static scenery the feet can stand on: platforms, ground, trampolines. The landing ray of the
// controller (footCollisionLayer) and the ground tracker (groundLayers) use this layer.
constexpr int kGround = 8;
// The character's own colliders ("Body", "Foot", "Head"): the controller's playerLayer and the
// coins' playerMask.
constexpr int kPlayer = 9;
// Movable props under a location's sceneDynamic and cannon balls: they collide with everything
// (a contact with them is a crash unless tagged "DontCrash").
constexpr int kProps = 10;
// Cannon balls: they collide with everything as props do, but the gameplay camera looks past them.
constexpr int kProjectiles = 12;
// The level geometry that blocks the gameplay camera's view: the ground and the props.
constexpr uint32_t kCameraBlockMask = engine::LayerBit(kGround) | engine::LayerBit(kProps);

constexpr uint32_t kGroundMask = engine::LayerBit(kGround);
constexpr uint32_t kPlayerMask = engine::LayerBit(kPlayer);

}  // namespace level_layers

namespace level_tags {

// The character's colliders.
inline constexpr const char* kBody = "Body";
inline constexpr const char* kFoot = "Foot";
inline constexpr const char* kHead = "Head";
// Surfaces the controller's contact handler reads.
inline constexpr const char* kTrampoline = "Trampoline";  ///< bounces; its parent gets the punch
inline constexpr const char* kCrash = "Crash";            ///< always a crash, even on the feet
inline constexpr const char* kDontCrash = "DontCrash";    ///< the contact is ignored

}  // namespace level_tags
