#include "gameplay/LevelComponents.h"

#include "content/Data.h"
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

LevelBuildHooks MakeLevelBuildHooks() {
  LevelBuildHooks h;
  h.jumpOf = [](engine::GameObject& o) { return o.GetComponent<Jump>(); };
  h.multiJumpOf = [](engine::GameObject& o) { return o.GetComponent<MultiJump>(); };
  h.landingZoneCount = [](const Jump& j) { return j.ZoneCount(); };
  h.jumpThroughAreaOf = [](engine::GameObject& o) { return o.GetComponent<JumpThroughArea>(); };
  h.landInAreaOf = [](engine::GameObject& o) { return o.GetComponent<LandInArea>(); };
  h.bumpHeadAreaOf = [](engine::GameObject& o) { return o.GetComponent<BumpHeadArea>(); };
  return h;
}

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
  ComponentRegistry::Register<LocationDefinition>("LocationDefinition");
  ComponentRegistry::Register<CharacterRagdoll>("CharacterRagdoll");
  Data::SetLevelBuildHooks(MakeLevelBuildHooks());
}
