#pragma once
// Springy press feedback: a press grows the object by up to 0.1 with a back-out curve over 0.2 s
// of real time; the release puts the starting scale back at once.
//
// Layout block: {"type": "ButtonSquash", "keepStartingScale": false, "startingScale": [1, 1, 1]}
#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {
class RectTransform;
}

class ButtonSquash : public engine::UIBehaviour {
 public:
  ZD_UI_CLONEABLE(ButtonSquash)
  bool keepStartingScale = false;
  engine::Vec3 startingScale{1, 1, 1};
  float duration = 0.2f;  ///< s, set by each squash

  void Squash();
  void UnSquash();
  bool animationRunning() const { return animationRunning_; }

  void ReadFields(const engine::FieldReader& f) override;
  void Awake() override;
  void Start() override;
  void OnDisable() override;

 private:
  engine::Routine SquashRoutine();
  engine::RoutineHandle routine_;
  bool routineStarted_ = false;
  bool animationRunning_ = false;
  engine::RectTransform* rect_ = nullptr;
};
