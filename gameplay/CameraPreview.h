#pragma once
// The preview camera: an unsmoothed copy of the default framing about its target (the character
// or a jump's start marker), for the preview images of the game-over screen and the level
// pop-up; after a play it follows the ragdoll's pelvis in the jump's axes (FollowBody). It moves
// its own object after all other updates.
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
  // Films a body whose own rotation says nothing of the view (a tumbling ragdoll's pelvis):
  // the framing is taken about `_body` itself, turned by the `_heading` of its jump, so the
  // camera looks at the body from the jump's side, whichever way it lies.
  void FollowBody(engine::GameObject& _body, const engine::Quat& _heading);
  const engine::Quat& targetRotation() const { return targetRotation_; }

  void ReadFields(const engine::FieldReader& f) override;
  void Start() override;
  void LateUpdate() override;

 private:
  engine::Quat targetRotation_{1, 0, 0, 0};
  bool body_ = false;  ///< framed about the target itself, in the heading's axes
};
