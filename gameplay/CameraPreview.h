#pragma once
// The preview camera: an unsmoothed copy of the default framing about its target (the character
// or a jump's start marker), for the preview images of the game-over screen and the level
// pop-up. It moves its own object after all other updates.
//
// Layout block: {"type": "CameraPreview", "target": "Player/Start"}
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

class CameraPreview : public engine::Component {
 public:
  engine::Ref<engine::GameObject> target;
  float aspectRatio = 1;  ///< screen height / width, taken before the first frame

  // Takes the target's rotation as the reference orientation (no back-flip turn).
  void Reset();
  const engine::Quat& targetRotation() const { return targetRotation_; }

  void ReadFields(const engine::FieldReader& f) override;
  void Start() override;
  void LateUpdate() override;

 private:
  engine::Quat targetRotation_{1, 0, 0, 0};
};
