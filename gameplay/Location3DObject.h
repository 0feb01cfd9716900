#pragma once
// The root of a sublocation's 3D content: the static scenery (combined for drawing once loaded)
// and the parent of the movable props (each direct child has a rigid body; their start poses are
// recorded at load and restored at each restart).
//
// Layout block: {"type": "Location3DObject", "sceneStatic": "Static", "sceneDynamic": "Dynamic"}
#include "engine/scene/Component.h"

class Location3DObject : public engine::Component {
 public:
  engine::GameObject* sceneDynamic = nullptr;
  engine::GameObject* sceneStatic = nullptr;

  void ReadFields(const engine::FieldReader& fields) override;
};
