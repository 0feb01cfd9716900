#pragma once
// Turns its element about the screen's axis on real (unscaled) time, so it moves while the game
// time stands still: the loading screen's star.
//
// Layout block: {"type": "UISpin", "degreesPerSecond": -180}
#include "engine/ui/UIBehaviour.h"

class UISpin : public engine::UIBehaviour {
 public:
  ZD_UI_CLONEABLE(UISpin)
  float degreesPerSecond = -180.0f;  ///< °/s, negative turns clockwise on screen

  void ReadFields(const engine::FieldReader& f) override;
  void Update() override;
};
