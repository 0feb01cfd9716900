#pragma once
// The gameplay camera: looks at the local racer's character from above and behind, follows it
// in flight and its hips after a landing or crash, in the framing of the level's camera style,
// one unit closer on tall screens; with a snap and a shake. It moves its own object (which
// carries the engine::Camera) after all other updates.
//
// Layout block: {"type": "CameraAbove", "target": "Player", "offset": [0, 0, 0], "layerMask": -1}
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "gameplay/CameraFraming.h"
#include "gameplay/CameraSubject.h"

namespace engine {
class Camera;
class Random;
}  // namespace engine

class CameraAbove : public engine::Component {
 public:
  engine::Ref<engine::GameObject> target;  ///< the local racer
  float aspectRatio = 1;                   ///< screen height / width, taken before the first frame
  engine::Vec3 offset{0, 0, 0};            ///< layout value; nothing reads it
  int layerMask = -1;                      ///< layout value; nothing reads it

  // How the racer is read; RegisterCameraComponents installs the racer's reader as the default
  // for every camera, a test may set its own per camera.
  static inline CameraSubjectReader defaultReader;
  CameraSubjectReader reader;
  // Where the shake draws its direction (the global source when none).
  engine::Random* random = nullptr;

  // Takes the jump's reference orientation from the target (turned for a back flip: trick 1).
  void Reset(int _trick);
  // The next frame jumps straight to the framing.
  void Snap() { snap = true; }
  void Shake(float frequency, float bounds, float duration);

  engine::Camera* camera() const;
  const engine::Quat& targetRotation() const { return targetRotation_; }
  const camera::Shake& shake() const { return shake_; }
  bool snapPending() const { return snap; }

  void ReadFields(const engine::FieldReader& f) override;
  void Start() override;
  void LateUpdate() override;

 private:
  cameraStyle CurrentStyle() const;
  bool ReadSubject(CameraSubject& out) const;

  engine::Quat targetRotation_{1, 0, 0, 0};
  camera::Shake shake_;
  bool snap = false;
};
