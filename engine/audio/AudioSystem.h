#pragma once
// The scene's sound output: owns the audio device and the clip library, and advances the device
// once a frame on unscaled time. AudioSource components find it through Scene::GetSystem.
#include <memory>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/scene/Scene.h"

namespace engine {

class AudioSystem : public SceneSystem {
 public:
  AudioSystem(Scene& scene, std::unique_ptr<AudioDevice> device) : scene_(scene), device_(std::move(device)) {}
  AudioDevice& device() { return *device_; }
  ClipLibrary& clips() { return clips_; }
  void Update() override { device_->Update(scene_.time().unscaledDeltaTime); }

 private:
  Scene& scene_;
  std::unique_ptr<AudioDevice> device_;
  ClipLibrary clips_;
};

}  // namespace engine
