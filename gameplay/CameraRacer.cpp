/*
 * Connects racers to the cameras that film them: ReadRacerSubject copies a racer's state into a
 * plain record, and the other calls find a camera component and forward to it. Gameplay calls look
 * the camera up afresh through GameplayCameraOf, so a racer's own camera wins over the scene's at
 * that moment. The preview reset has no such fallback and does nothing when the component is
 * absent.
 */
#include "gameplay/CameraRacer.h"

#include "content/PlayerProfile.h"
#include "engine/scene/GameObject.h"
#include "gameplay/CameraAbove.h"
#include "gameplay/CameraPreview.h"
#include "gameplay/CharacterBounds.h"
#include "gameplay/GamePlayer.h"
#include "gameplay/PlayContext.h"

bool ReadRacerSubject(const engine::GameObject& target, CameraSubject& out) {
  const auto* racer = target.GetComponent<GamePlayer>();
  engine::GameObject* body = racer ? racer->characterObject() : nullptr;
  // Leaves before writing to `out`, so a caller must go by the returned value, not by an old
  // hasCharacter.
  if (!body) return false;
  out.hasCharacter = true;
  out.position = body->position();
  out.up = body->up();
  out.hips = RagdollPelvis(racer->character).position();
  if (racer->character.root) out.body = DrawnBounds(*racer->character.root);
  out.jumped = racer->jumped();
  out.collided = racer->collided();
  return true;
}

CameraAbove& GameplayCameraOf(const GamePlayer& racer, CameraAbove& _sceneCamera) {
  if (racer.cameraAbove)
    if (auto* cam = racer.cameraAbove->GetComponent<CameraAbove>()) return *cam;
  return _sceneCamera;
}

void SceneRacerCameras::ResetCamera(GamePlayer& _racer) {
  GameplayCameraOf(_racer, sceneCamera_).Reset(profile_.activeTrick);
}

void SceneRacerCameras::ResetPreviewCamera(GamePlayer& _racer) {
  // A racer without a preview camera of its own (the shipped one) has nothing to reset.
  if (!_racer.cameraPreview) return;
  auto* preview = _racer.cameraPreview->GetComponent<CameraPreview>();
  if (!preview) return;
  // The target must be set first, as Reset copies its rotation.
  preview->target.Reset(_racer.characterObject());
  preview->Reset();
}

void SceneRacerCameras::ShakeCamera(float _frequency, float _bounds, float _duration) {
  CameraAbove& cam = play_.localRacer ? GameplayCameraOf(*play_.localRacer, sceneCamera_) : sceneCamera_;
  cam.Shake(_frequency, _bounds, _duration);
}

void SceneRacerCameras::ActivateGameplayCamera(GamePlayer& _racer) {
  GameplayCameraOf(_racer, sceneCamera_).gameObject()->SetActive(true);
}
