#pragma once
// The cameras and the racer: how the gameplay camera reads a GamePlayer (its character, hips and
// flags), and the racer's camera calls (reset, preview reset, shake, activation) served by the
// scene's cameras.
#include "gameplay/CameraSubject.h"
#include "gameplay/RacerCameras.h"

class CameraAbove;
class GamePlayer;
class PlayerProfile;
struct PlayContext;

// Reads the GamePlayer on `target`; false when there is none or it has no character.
bool ReadRacerSubject(const engine::GameObject& target, CameraSubject& out);
// The gameplay camera of a racer: its own `cameraAbove` object's, else `_sceneCamera`.
CameraAbove& GameplayCameraOf(const GamePlayer& racer, CameraAbove& _sceneCamera);

// The racers' cameras: the scene's gameplay camera (or a racer's own) and each racer's preview
// camera. The shake is the local racer's camera's.
class SceneRacerCameras : public RacerCameras {
 public:
  SceneRacerCameras(CameraAbove& _sceneCamera, const PlayContext& _play, const PlayerProfile& _profile)
      : sceneCamera_(_sceneCamera), play_(_play), profile_(_profile) {}

  void ResetCamera(GamePlayer& _racer) override;
  void ResetPreviewCamera(GamePlayer& _racer) override;
  void ShakeCamera(float _frequency, float _bounds, float _duration) override;
  void ActivateGameplayCamera(GamePlayer& _racer) override;

  CameraAbove& sceneCamera() const { return sceneCamera_; }

 private:
  CameraAbove& sceneCamera_;
  const PlayContext& play_;
  const PlayerProfile& profile_;
};
