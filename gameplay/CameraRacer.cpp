/*
 * Connects the racer and the cameras in both directions: the gameplay camera pulls a CameraSubject
 * from the racer through the reader, and the racer calls the cameras through its links. The links
 * look up their camera at each call, so they hold no pointer that could go stale.
 */
#include "gameplay/CameraRacer.h"

#include "engine/scene/GameObject.h"
#include "game/GameState.h"
#include "gameplay/CameraAbove.h"
#include "gameplay/CameraPreview.h"
#include "gameplay/GamePlayer.h"

// On false, `out` is left as it was. A character without hips reports its body position instead,
// so the hips framing still has a centre.
bool ReadRacerSubject(const engine::GameObject& target, CameraSubject& out) {
  const auto* racer = target.GetComponent<GamePlayer>();
  engine::GameObject* body = racer ? racer->characterObject() : nullptr;
  if (!body) return false;
  out.hasCharacter = true;
  out.position = body->position();
  out.up = body->up();
  engine::GameObject* hips = racer->character.hips.get();
  out.hips = hips ? hips->position() : body->position();
  out.jumped = racer->jumped;
  out.collided = racer->collided;
  return true;
}

CameraAbove* GameplayCameraOf(const GamePlayer& racer) {
  if (racer.cameraAbove)
    if (auto* cam = racer.cameraAbove->GetComponent<CameraAbove>()) return cam;
  const GameState* gs = GameState::Instance();
  return gs ? gs->gameCamera : nullptr;
}

void InstallCameraLinks(GamePlayerLinks& links) {
  if (!links.resetCamera)
    links.resetCamera = [](GamePlayer& racer) {
      if (auto* cam = GameplayCameraOf(racer)) cam->Reset();
    };
  if (!links.resetPreviewCamera)
    links.resetPreviewCamera = [](GamePlayer& racer) {
      if (!racer.cameraPreview) return;
      auto* preview = racer.cameraPreview->GetComponent<CameraPreview>();
      if (!preview) return;
      // The target must be set before Reset, which copies the rotation from it.
      preview->target.Reset(racer.characterObject());
      preview->Reset();
    };
  if (!links.shakeCamera)
    links.shakeCamera = [](float frequency, float bounds, float duration) {
      const GameState* gs = GameState::Instance();
      // This link is given no racer, so it goes through the game state's player, and without a
      // player falls back to the game state's own camera.
      CameraAbove* cam = gs && gs->player ? GameplayCameraOf(*gs->player) : (gs ? gs->gameCamera : nullptr);
      if (cam) cam->Shake(frequency, bounds, duration);
    };
  if (!links.activateGameplayCamera)
    links.activateGameplayCamera = [](GamePlayer& racer) {
      if (auto* cam = GameplayCameraOf(racer)) cam->gameObject()->SetActive(true);
    };
}
