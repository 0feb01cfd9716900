#pragma once
// A sound held in memory as 16-bit PCM samples, interleaved when stereo. A clip read from a
// file may hold only what the file's header says (rate, channels, length) until its samples are
// first asked for: a sound that never plays is never decoded.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
 public:
  // Reads the samples of a clip that was only described; called once, from any thread.
  using Decoder = std::function<std::vector<int16_t>()>;

  // `channels` is 1 or 2; `samples` holds channels × frames values.
  AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples);
  // A clip of `frames` frames whose samples `decode` reads when first needed. Samples it cannot
  // deliver in full are silence, so the clip always has the length its header promised.
  AudioClip(std::string name, int sampleRate, int channels, size_t frames, Decoder decode);

  const std::string& Name() const { return name_; }
  int SampleRate() const { return sampleRate_; }  ///< Hz
  int Channels() const { return channels_; }
  size_t FrameCount() const { return frames_; }
  float Length() const;  ///< seconds at pitch 1
  const std::vector<int16_t>& Samples() const;  ///< decodes on the first call; thread-safe
  bool Decoded() const;

 private:
  std::string name_;
  int sampleRate_;
  int channels_;
  size_t frames_;
  mutable std::once_flag once_;
  mutable Decoder decode_;
  mutable std::vector<int16_t> samples_;
  mutable std::atomic<bool> decoded_{false};
};

using ClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
