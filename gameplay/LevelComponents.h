#pragma once
// Registers every level-object component under its class name ("Jump", "MultiJump",
// "LandInArea", "JumpThroughArea", "BumpHeadArea", "TriggerSensor", "OutOfBoundsArea", "Pickup",
// "Cannon", "Rotate", "Swing", "Pulse", "Bounce", "DestroyAfterTime", "Align", "Tint",
// "LevelDefinition", "Location3DObject", "LocationDefinition", "CharacterRagdoll"). Call before the
// scene that holds Data is built.
#include "content/LevelObjects.h"

void RegisterLevelComponents();

// The level objects as the content tables find them: the components on an object, the zones of a
// jump. The scene hands one to Data (Data::UseLevelObjects).
class ComponentLevelObjects : public LevelObjects {
 public:
  Jump* JumpOf(engine::GameObject& _object) const override;
  MultiJump* MultiJumpOf(engine::GameObject& _object) const override;
  int LandingZoneCount(const Jump& _jump) const override;
  JumpThroughArea* JumpThroughAreaOf(engine::GameObject& _object) const override;
  LandInArea* LandInAreaOf(engine::GameObject& _object) const override;
  BumpHeadArea* BumpHeadAreaOf(engine::GameObject& _object) const override;
};
