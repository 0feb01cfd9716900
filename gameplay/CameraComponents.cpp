/*
 * Makes the camera components known to the registry by name.
 */
#include "gameplay/CameraComponents.h"

#include "engine/scene/Templates.h"
#include "gameplay/CameraAbove.h"
#include "gameplay/CameraPreview.h"
#include "gameplay/CameraRacer.h"
#include "gameplay/CameraSide.h"

void RegisterCameraComponents() {
  engine::ComponentRegistry::Register<CameraAbove>("CameraAbove");
  engine::ComponentRegistry::Register<CameraPreview>("CameraPreview");
  engine::ComponentRegistry::Register<CameraSide>("CameraSide");
  // The default is static and looked up at each read; without any reader CameraAbove stops
  // following.
  CameraAbove::defaultReader = ReadRacerSubject;
}
