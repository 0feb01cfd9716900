#pragma once
// Reading and writing RIFF/WAVE files of 16-bit PCM, mono or stereo.
// A malformed file never throws: the result carries an error that names the file.
#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct ClipLoadResult {
  ClipPtr clip;       ///< set on success
  std::string error;  ///< "<file>: <reason>" on failure
  explicit operator bool() const { return clip != nullptr; }
};

// Parses WAV bytes into a clip called `name`; `origin` (a path) names the source in errors.
ClipLoadResult ParseWav(std::span<const uint8_t> bytes, const std::string& name,
                        const std::string& origin);

// Reads a WAV file; the clip is named after the file's stem ("sfx_land.wav" -> "sfx_land").
ClipLoadResult LoadWavFile(const std::string& path);

// Reads only the chunk headers of a WAV file and checks them as LoadWavFile does; the clip's
// samples are read from the file when first needed (a file that changed by then gives silence
// and an error in the log).
ClipLoadResult ProbeWavFile(const std::string& path);

// The canonical 44-byte-header WAV form of a clip.
std::vector<uint8_t> EncodeWav(const AudioClip& clip);

}  // namespace engine
