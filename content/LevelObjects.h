#pragma once
// How the content tables reach the level objects (jumps, multi-jumps, challenge areas) without
// knowing their classes. The level objects implement it (gameplay/LevelComponents.h); the scene
// hands one to Data before Data wakes and builds the levels (Data::UseLevelObjects).
namespace engine {
class GameObject;
}
class Jump;
class MultiJump;
class JumpThroughArea;
class LandInArea;
class BumpHeadArea;

class LevelObjects {
 public:
  virtual ~LevelObjects() = default;
  // The launch point on one scene object (a direct child of a level's root), or none.
  virtual Jump* JumpOf(engine::GameObject& _object) const = 0;
  virtual MultiJump* MultiJumpOf(engine::GameObject& _object) const = 0;
  // Number of landing zones of a jump (the direct children of its target).
  virtual int LandingZoneCount(const Jump& _jump) const = 0;
  // The challenge area on the scene object a challenge refers to, or none.
  virtual JumpThroughArea* JumpThroughAreaOf(engine::GameObject& _object) const = 0;
  virtual LandInArea* LandInAreaOf(engine::GameObject& _object) const = 0;
  virtual BumpHeadArea* BumpHeadAreaOf(engine::GameObject& _object) const = 0;
};
