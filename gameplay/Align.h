#pragma once
// A layout aid: at start, child i (in child order) moves to world position (2 i, 20, 0).
//
// Layout block: {"type": "Align"}
#include "engine/scene/Component.h"

class Align : public engine::Component {
 public:
  void Start() override;
};
