#pragma once
// The camera calls of a racer: the gameplay camera of the local racer and the preview camera.
class GamePlayer;

class RacerCameras {
 public:
  virtual ~RacerCameras() = default;
  virtual void ResetCamera(GamePlayer& _racer) = 0;         ///< the gameplay camera faces the jump
  virtual void ResetPreviewCamera(GamePlayer& _racer) = 0;  ///< target = the character, reset
  virtual void ShakeCamera(float _frequency, float _bounds, float _duration) = 0;
  virtual void ActivateGameplayCamera(GamePlayer& _racer) = 0;
};
