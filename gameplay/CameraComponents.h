#pragma once
// Registers the camera components under their class names ("CameraAbove", "CameraPreview",
// "CameraSide"), installs the racer reader the gameplay camera films through, and fills the
// racers' camera links that are still empty (GamePlayer::links).
void RegisterCameraComponents();
