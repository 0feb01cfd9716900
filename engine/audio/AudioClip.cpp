/*
 * Builds a clip from samples at hand or from a description plus a decoder. The frame count is
 * fixed at construction, so asking for the length never decodes; Samples() does that on first use.
 */
#include "engine/audio/AudioClip.h"

#include <stdexcept>

namespace engine {

namespace {
void CheckShape(const std::string& name, int sampleRate, int channels) {
  if (sampleRate <= 0) throw std::invalid_argument("AudioClip " + name + ": sample rate must be positive");
  if (channels != 1 && channels != 2) throw std::invalid_argument("AudioClip " + name + ": only mono and stereo are supported");
}
}  // namespace

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples)
    : name_(std::move(name)), sampleRate_(sampleRate), channels_(channels), samples_(std::move(samples)) {
  // Must come first: the channel count is the divisor below.
  CheckShape(name_, sampleRate_, channels_);
  // Drops an incomplete last frame: 7 stereo samples become 6, which is 3 frames.
  samples_.resize(samples_.size() - samples_.size() % static_cast<size_t>(channels_));
  frames_ = samples_.size() / static_cast<size_t>(channels_);
  decoded_ = true;
}

AudioClip::AudioClip(std::string name, int sampleRate, int channels, size_t frames, Decoder decode)
    : name_(std::move(name)), sampleRate_(sampleRate), channels_(channels), frames_(frames), decode_(std::move(decode)) {
  CheckShape(name_, sampleRate_, channels_);
}

const std::vector<int16_t>& AudioClip::Samples() const {
  std::call_once(once_, [this] {
    if (decode_) {
      samples_ = decode_();
      // Frees whatever the decoder captured.
      decode_ = nullptr;
      // Cuts or pads to the promised size: 100 stereo frames need 200 values, so 150 decoded ones
      // gain 50 zeros.
      samples_.resize(frames_ * static_cast<size_t>(channels_), 0);
    }
    decoded_ = true;
  });
  return samples_;
}

bool AudioClip::Decoded() const { return decoded_; }

float AudioClip::Length() const { return static_cast<float>(static_cast<double>(FrameCount()) / sampleRate_); }

}  // namespace engine
