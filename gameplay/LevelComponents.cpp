/*
 * Ties the level components to the two ways other code reaches them. RegisterLevelComponents binds
 * each class to the string that layout blocks give as their "type", and ComponentLevelObjects
 * answers component lookups on objects through the LevelObjects interface. The lookups keep no
 * state, so each call asks the object again.
 */
#include "gameplay/LevelComponents.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "gameplay/Align.h"
#include "gameplay/Bounce.h"
#include "gameplay/BumpHeadArea.h"
#include "gameplay/Cannon.h"
#include "gameplay/CharacterRagdoll.h"
#include "gameplay/DestroyAfterTime.h"
#include "gameplay/Jump.h"
#include "gameplay/JumpThroughArea.h"
#include "gameplay/LandInArea.h"
#include "content/LevelDefinition.h"
#include "gameplay/Location3DObject.h"
#include "gameplay/LocationDefinition.h"
#include "gameplay/MultiJump.h"
#include "gameplay/OutOfBoundsArea.h"
#include "gameplay/Pickup.h"
#include "gameplay/Pulse.h"
#include "gameplay/Rotate.h"
#include "gameplay/Swing.h"
#include "gameplay/Tint.h"
#include "gameplay/TriggerSensor.h"

// Like the lookups below, this asks the given object itself, not its parents or children.
Jump* ComponentLevelObjects::JumpOf(engine::GameObject& _object) const { return _object.GetComponent<Jump>(); }
MultiJump* ComponentLevelObjects::MultiJumpOf(engine::GameObject& _object) const {
  return _object.GetComponent<MultiJump>();
}
// Takes the jump by reference, so a caller must have checked the pointer from JumpOf before coming
// here.
int ComponentLevelObjects::LandingZoneCount(const Jump& _jump) const { return _jump.ZoneCount(); }
JumpThroughArea* ComponentLevelObjects::JumpThroughAreaOf(engine::GameObject& _object) const {
  return _object.GetComponent<JumpThroughArea>();
}
LandInArea* ComponentLevelObjects::LandInAreaOf(engine::GameObject& _object) const {
  return _object.GetComponent<LandInArea>();
}
BumpHeadArea* ComponentLevelObjects::BumpHeadAreaOf(engine::GameObject& _object) const {
  return _object.GetComponent<BumpHeadArea>();
}

// The strings are matched against level data, so renaming a class must leave its string alone
// unless the layouts change too. A new level component needs its own line here; LandingDust is
// registered separately, by RegisterPlaySceneLook.
void RegisterLevelComponents() {
  using engine::ComponentRegistry;
  ComponentRegistry::Register<Jump>("Jump");
  ComponentRegistry::Register<MultiJump>("MultiJump");
  ComponentRegistry::Register<LandInArea>("LandInArea");
  ComponentRegistry::Register<JumpThroughArea>("JumpThroughArea");
  ComponentRegistry::Register<BumpHeadArea>("BumpHeadArea");
  ComponentRegistry::Register<TriggerSensor>("TriggerSensor");
  ComponentRegistry::Register<OutOfBoundsArea>("OutOfBoundsArea");
  ComponentRegistry::Register<Pickup>("Pickup");
  ComponentRegistry::Register<Cannon>("Cannon");
  ComponentRegistry::Register<Rotate>("Rotate");
  ComponentRegistry::Register<Swing>("Swing");
  ComponentRegistry::Register<Pulse>("Pulse");
  ComponentRegistry::Register<Bounce>("Bounce");
  ComponentRegistry::Register<DestroyAfterTime>("DestroyAfterTime");
  ComponentRegistry::Register<Align>("Align");
  ComponentRegistry::Register<Tint>("Tint");
  ComponentRegistry::Register<LevelDefinition>("LevelDefinition");
  ComponentRegistry::Register<Location3DObject>("Location3DObject");
  // Has no fields or behaviour, but layout blocks name it as a type, so it is registered like the
  // rest.
  ComponentRegistry::Register<LocationDefinition>("LocationDefinition");
  ComponentRegistry::Register<CharacterRagdoll>("CharacterRagdoll");
}
