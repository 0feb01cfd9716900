#pragma once
// Registers every level-object component under its class name ("Jump", "MultiJump",
// "LandInArea", "JumpThroughArea", "BumpHeadArea", "TriggerSensor", "OutOfBoundsArea", "Pickup",
// "Cannon", "Rotate", "Swing", "Pulse", "Bounce", "DestroyAfterTime", "Align", "Tint",
// "LevelDefinition", "Location3DObject", "LocationDefinition", "CharacterRagdoll") and installs
// the content tables' look-ups into them (Data::SetLevelBuildHooks). Call before the scene that
// holds Data is built.
#include "content/LevelBuildHooks.h"

void RegisterLevelComponents();

// The look-ups the content tables use: the components on an object, the zones of a jump.
LevelBuildHooks MakeLevelBuildHooks();
