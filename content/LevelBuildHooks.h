#pragma once
// How the content tables reach the level objects (jumps, multi-jumps, challenge areas) without
// knowing their classes. The level objects install the real look-ups once at start-up
// (Data::SetLevelBuildHooks); until then a level has no jumps and a challenge points at no area.
#include <functional>

namespace engine {
class GameObject;
}
class Jump;
class MultiJump;
class JumpThroughArea;
class LandInArea;
class BumpHeadArea;

struct LevelBuildHooks {
  // The launch point on one scene object (a direct child of a level's root), or none.
  std::function<Jump*(engine::GameObject& object)> jumpOf;
  std::function<MultiJump*(engine::GameObject& object)> multiJumpOf;
  // Number of landing zones of a jump (the direct children of its target).
  std::function<int(const Jump& jump)> landingZoneCount;
  // The challenge area on a scene object a challenge refers to, or none.
  std::function<JumpThroughArea*(engine::GameObject& object)> jumpThroughAreaOf;
  std::function<LandInArea*(engine::GameObject& object)> landInAreaOf;
  std::function<BumpHeadArea*(engine::GameObject& object)> bumpHeadAreaOf;
};
