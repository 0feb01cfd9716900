#pragma once
// The cameras and the racer: how the gameplay camera reads a GamePlayer (its character, hips and
// flags), and the racer's camera links (reset, preview reset, shake, activation) served by the
// cameras. RegisterCameraComponents installs both.
#include "gameplay/CameraSubject.h"

struct GamePlayerLinks;
class CameraAbove;
class GamePlayer;

// Reads the GamePlayer on `target`; false when there is none or it has no character.
bool ReadRacerSubject(const engine::GameObject& target, CameraSubject& out);
// The gameplay camera of a racer: its own `cameraAbove` object's, else the game state's.
CameraAbove* GameplayCameraOf(const GamePlayer& racer);
// Sets the camera links of the racers that are still empty.
void InstallCameraLinks(GamePlayerLinks& links);
