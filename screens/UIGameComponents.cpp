/*
 * Adds UIGame to the component registry, so it must run before loading a layout naming it.
 */
#include "screens/UIGameComponents.h"

#include "engine/scene/Templates.h"
#include "screens/UIGame.h"

void RegisterHudComponents() {
  engine::ComponentRegistry::Register<UIGame>("UIGame");
}
