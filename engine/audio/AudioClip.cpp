/*
 * Builds a clip from PCM samples, rejecting unusable formats by exception, so the frame and length
 * calculations can divide without checks.
 */
#include "engine/audio/AudioClip.h"

#include <stdexcept>

namespace engine {

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples)
    : name_(std::move(name)), sampleRate_(sampleRate), channels_(channels),
      samples_(std::move(samples)) {
  if (sampleRate_ <= 0) throw std::invalid_argument("AudioClip " + name_ + ": sample rate must be positive");
  if (channels_ != 1 && channels_ != 2) {
    throw std::invalid_argument("AudioClip " + name_ + ": only mono and stereo are supported");
  }
  // Drops an incomplete last frame: 7 stereo samples become 6. The channel check above keeps the
  // divisor from being zero.
  samples_.resize(samples_.size() - samples_.size() % static_cast<size_t>(channels_));
}

float AudioClip::Length() const {
  return static_cast<float>(static_cast<double>(FrameCount()) / sampleRate_);
}

}  // namespace engine
