#pragma once
// Registers the camera components under their class names ("CameraAbove", "CameraPreview",
// "CameraSide") and installs the racer reader the gameplay camera films through.
void RegisterCameraComponents();
