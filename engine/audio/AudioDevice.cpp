/*
 * Tries OpenAL unless the silent back end is asked for and falls back to the silent device when
 * that fails, so Auto and OpenAL take the same path.
 */
#include "engine/audio/AudioDevice.h"

#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/OpenALAudioDevice.h"
#include "engine/core/Log.h"

namespace engine {

std::unique_ptr<AudioDevice> AudioDevice::Open(AudioBackend backend) {
  if (backend != AudioBackend::Null) {
    std::string error;
    if (auto device = OpenALAudioDevice::Create(&error)) {
      log::Debug("Audio: OpenAL on \"{}\"", device->DeviceName());
      return device;
    }
    log::Info("Audio: no output device ({}), sound is off", error);
  }
  return std::make_unique<NullAudioDevice>();
}

}  // namespace engine
