#pragma once
// A sound held in memory as 16-bit PCM samples, interleaved when stereo.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
 public:
  // `channels` is 1 or 2; `samples` holds channels × frames values.
  AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples);

  const std::string& Name() const { return name_; }
  int SampleRate() const { return sampleRate_; }  ///< Hz
  int Channels() const { return channels_; }
  size_t FrameCount() const { return samples_.size() / static_cast<size_t>(channels_); }
  float Length() const;  ///< seconds at pitch 1
  const std::vector<int16_t>& Samples() const { return samples_; }

 private:
  std::string name_;
  int sampleRate_;
  int channels_;
  std::vector<int16_t> samples_;
};

using ClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
