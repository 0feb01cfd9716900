#pragma once
// The gameplay camera: looks at the local racer's character from above and behind, follows it
// in flight and the ragdoll's pelvis after a landing or crash, in the framing of the level's
// camera style, one unit closer on tall screens; with a snap and a shake. It keeps the whole body
// in view, under the HUD's top strip (stepping back along its view axis when the body nears an
// edge), and never stands in or behind level geometry (the layers of `layerMask`): a sphere
// swept from the body towards where it would stand finds what blocks the view; the camera swings
// up over it about the body, and where even that is blocked it is pulled in short of the hit;
// where that would leave no room (in geometry, or so near that part of the body comes within
// kFrameNearest of the camera or behind it) it holds its last clear place.
// Geometry wins over framing. It moves its own object (which carries the engine::Camera) after
// all other updates.
//
// Layout block: {"type": "CameraAbove", "target": "Player", "offset": [0, 0, 0], "layerMask": 1280}
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "gameplay/CameraFraming.h"
#include "gameplay/CameraSubject.h"
#include "gameplay/LevelLayers.h"

namespace engine {
class Camera;
class Random;
}  // namespace engine

class CameraAbove : public engine::Component {
 public:
  engine::Ref<engine::GameObject> target;  ///< the local racer
  float aspectRatio = 1;                   ///< screen height / width, taken before the first frame
  engine::Vec3 offset{0, 0, 0};            ///< layout value; nothing reads it
  // The layers that block the camera's view: the level's ground and props (not the racer's own
  // bodies, triggers, pickups or cannon balls).
  uint32_t layerMask = level_layers::kCameraBlockMask;

  // How the racer is read; RegisterCameraComponents installs the racer's reader as the default
  // for every camera, a test may set its own per camera.
  static inline CameraSubjectReader defaultReader;
  CameraSubjectReader reader;
  // Where the shake draws its direction (the global source when none).
  engine::Random* random = nullptr;
  // False where nothing will draw the view (headless runs): the camera follows and frames the
  // body but casts no line of sight through the level (no swing up, no pull-in, no hold).
  bool drawn = true;

  // Takes the jump's reference orientation from the target (turned for a back flip: trick 1).
  void Reset(int _trick);
  // The next frame jumps straight to the framing.
  void Snap() { snap = true; }
  void Shake(float frequency, float bounds, float duration);

  engine::Camera* camera() const;
  const engine::Quat& targetRotation() const { return targetRotation_; }
  const camera::Shake& shake() const { return shake_; }
  float lift() const { return lift_; }
  bool snapPending() const { return snap; }

  void ReadFields(const engine::FieldReader& f) override;
  void Start() override;
  void LateUpdate() override;

 private:
  cameraStyle CurrentStyle() const;
  bool ReadSubject(CameraSubject& out) const;
  // `wanted` pulled in towards `look` until the line between them is clear of level geometry.
  engine::Vec3 ClearLineOfSight(const engine::Vec3& look, const engine::Vec3& wanted) const;
  // `position` stepped back until the body's box is in view (unchanged without a lens or a box).
  engine::Vec3 KeepInView(const engine::Quat& rotation, const engine::Vec3& position, const WorldBox& body) const;
  // `rotation`, or where the body at `position` does not fit the view (a camera pulled in close to
  // it, or held while it moves on), turned to face the body's centre.
  engine::Quat AimedAtBody(const engine::Quat& rotation, const engine::Vec3& position, const WorldBox& body) const;
  // Stands the camera at `at` with its object's current rotation, as this frame's place.
  void Place(const engine::Vec3& at);

  engine::Quat targetRotation_{1, 0, 0, 0};
  camera::Shake shake_;
  float lift_ = 0;                  ///< degrees the camera is swung up about the body, over what hides it
  engine::Vec3 follow_{0, 0, 0};    ///< the smoothed framing point, before the view's corrections
  engine::Vec3 placedAt_{0, 0, 0};  ///< where this camera last put its object
  engine::Quat placedRotation_{1, 0, 0, 0};
  bool placed_ = false;
  bool snap = false;
};
