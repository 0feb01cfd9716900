/*
 * Turns RIFF/WAVE bytes into AudioClip objects and back. ParseWav walks the chunks of a buffer in
 * memory, and LoadWavFile reads a whole file and hands it over. ProbeWavFile makes the same walk
 * by seeking in the file, then gives the clip a decoder that fetches the samples later. Both walks
 * share CheckFormat and end with the same tests, so a rule changed in one has to change in the
 * other for both to accept the same files. EncodeWav writes the form that ParseWav reads.
 */
#include "engine/audio/WavFile.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;
// 268,435,456 bytes. Both file readers compare against it before they allocate anything from the
// file's size.
constexpr size_t kMaxFileBytes = 256u << 20;  // far beyond any game sound

// The caller makes sure that at + 1 is inside the span. Building the value from single bytes works
// for any host byte order and alignment: 0x44 0xAC gives 0xAC44, which is 44100.
uint16_t Read16(std::span<const uint8_t> b, size_t at) {
  return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}
uint32_t Read32(std::span<const uint8_t> b, size_t at) {
  // Each byte is widened to unsigned before the shift; as a plain int, a top byte of 0x80 or more
  // would be shifted into the sign bit.
  return static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8) |
         (static_cast<uint32_t>(b[at + 2]) << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
bool TagIs(std::span<const uint8_t> b, size_t at, const char* tag) {
  return b[at] == tag[0] && b[at + 1] == tag[1] && b[at + 2] == tag[2] && b[at + 3] == tag[3];
}
// Little-endian writes into a buffer sized up front.
void Put16(uint8_t* at, uint16_t v) {
  at[0] = static_cast<uint8_t>(v & 0xFF);
  at[1] = static_cast<uint8_t>(v >> 8);
}
void Put32(uint8_t* at, uint32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>((v >> (8 * i)) & 0xFF);
}
void PutTag(uint8_t* at, const char* tag) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(tag[i]);
}

struct Format {
  uint16_t channels = 0;
  uint32_t sampleRate = 0;
  uint16_t blockAlign = 0;
};

// Checks the fmt chunk; returns the reason it cannot be played, or nothing.
std::optional<std::string> CheckFormat(std::span<const uint8_t> chunk, Format& fmt) {
  // The fields read below end at byte 15, so this check has to come before them.
  if (chunk.size() < 16) return "fmt chunk is too short (" + std::to_string(chunk.size()) + " bytes)";
  uint16_t tag = Read16(chunk, 0);
  fmt.channels = Read16(chunk, 2);
  fmt.sampleRate = Read32(chunk, 4);
  fmt.blockAlign = Read16(chunk, 12);
  uint16_t bits = Read16(chunk, 14);
  // The length test runs before the read at 24, and 40 bytes cover the whole 16-byte GUID that
  // begins there.
  if (tag == kFormatExtensible) {
    // The sub-format GUID starts with the plain format tag.
    if (chunk.size() < 40 || Read16(chunk, 24) != kFormatPcm) return "extensible format is not PCM";
  } else if (tag != kFormatPcm) {
    return "format " + std::to_string(tag) + " is not PCM";
  }
  if (bits != 16) return std::to_string(bits) + "-bit samples are not supported (16-bit only)";
  if (fmt.channels != 1 && fmt.channels != 2) {
    return std::to_string(fmt.channels) + " channels are not supported (mono or stereo only)";
  }
  if (fmt.sampleRate < 1000 || fmt.sampleRate > 384000) {
    return "sample rate " + std::to_string(fmt.sampleRate) + " Hz is out of range";
  }
  // A frame is one 2-byte sample per channel, so 2 for mono and 4 for stereo. Passing this test
  // also means blockAlign is never zero, and the callers divide by it.
  if (fmt.blockAlign != fmt.channels * 2) {
    return "block align " + std::to_string(fmt.blockAlign) + " does not match " +
           std::to_string(fmt.channels) + " channels of 16 bits";
  }
  return std::nullopt;
}

// The null clip is what makes the result test false.
ClipLoadResult Fail(const std::string& origin, const std::string& reason) {
  return ClipLoadResult{nullptr, origin + ": " + reason};
}

}  // namespace

ClipLoadResult ParseWav(std::span<const uint8_t> bytes, const std::string& name,
                        const std::string& origin) {
  if (bytes.size() < 12 || !TagIs(bytes, 0, "RIFF") || !TagIs(bytes, 8, "WAVE")) {
    return Fail(origin, "not a RIFF/WAVE file");
  }
  std::optional<Format> format;
  std::optional<std::span<const uint8_t>> data;
  size_t at = 12;
  // Fewer than 8 bytes left cannot hold a chunk header, so such a tail is ignored. The loop also
  // ends here when the last chunk is odd-sized without its pad byte and `at` lands one past the
  // end.
  while (at + 8 <= bytes.size()) {
    uint32_t size = Read32(bytes, at + 4);
    size_t body = at + 8;
    // The loop condition keeps body within the buffer, so the subtraction cannot wrap, whereas
    // body + size could where size_t has 32 bits.
    if (size > bytes.size() - body) {
      std::string tag(reinterpret_cast<const char*>(&bytes[at]), 4);
      return Fail(origin, "chunk \"" + tag + "\" of " + std::to_string(size) +
                              " bytes runs past the end of the file");
    }
    std::span<const uint8_t> chunk = bytes.subspan(body, size);
    // The first fmt and the first data chunk count; repeats and unknown chunks are stepped over.
    // Either may come first, because they are only combined after the loop.
    if (TagIs(bytes, at, "fmt ") && !format) {
      Format f;
      if (auto reason = CheckFormat(chunk, f)) return Fail(origin, *reason);
      format = f;
    } else if (TagIs(bytes, at, "data") && !data) {
      data = chunk;
    }
    // A 16-byte chunk at 12 has its body at 20 and the next header at 36; with 5 bytes the body
    // would be followed by one pad byte, putting the next header at 26.
    at = body + size + (size & 1u);  // chunks are padded to an even length
  }
  if (!format) return Fail(origin, "no fmt chunk");
  if (!data) return Fail(origin, "no data chunk");
  // Ten bytes of stereo leave 10 % 4 = 2 and are refused. What passes is also even, so the halving
  // below loses nothing.
  if (data->size() % format->blockAlign != 0) {
    return Fail(origin, "data size " + std::to_string(data->size()) +
                            " is not a whole number of frames");
  }
  if (data->empty()) return Fail(origin, "no samples");

  std::vector<int16_t> samples(data->size() / 2);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>(Read16(*data, 2 * i));
  return ClipLoadResult{std::make_shared<AudioClip>(name, static_cast<int>(format->sampleRate),
                                                    format->channels, std::move(samples)),
                        ""};
}

ClipLoadResult LoadWavFile(const std::string& path) {
  std::error_code ec;
  auto size = std::filesystem::file_size(path, ec);
  if (ec) return Fail(path, "cannot read (" + ec.message() + ")");
  if (size > kMaxFileBytes) return Fail(path, "file is too large (" + std::to_string(size) + " bytes)");
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  // A short read sets the fail state, so a file that shrank after its size was taken is refused
  // here and not parsed in part.
  if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
    return Fail(path, "cannot read");
  }
  return ParseWav(bytes, std::filesystem::path(path).stem().string(), path);
}

ClipLoadResult ProbeWavFile(const std::string& path) {
  std::error_code ec;
  const auto fileSize = std::filesystem::file_size(path, ec);
  if (ec) return Fail(path, "cannot read (" + ec.message() + ")");
  if (fileSize > kMaxFileBytes) return Fail(path, "file is too large (" + std::to_string(fileSize) + " bytes)");
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail(path, "cannot read");
  // Succeeds only when all `count` bytes arrive. The state is cleared first because a seek on a
  // stream that has already failed does nothing.
  auto readAt = [&](uint64_t at, size_t count, std::vector<uint8_t>& into) {
    into.resize(count);
    in.clear();
    in.seekg(static_cast<std::streamoff>(at));
    return static_cast<bool>(in.read(reinterpret_cast<char*>(into.data()), static_cast<std::streamsize>(count)));
  };
  std::vector<uint8_t> head;
  if (fileSize < 12 || !readAt(0, 12, head) || !TagIs(head, 0, "RIFF") || !TagIs(head, 8, "WAVE"))
    return Fail(path, "not a RIFF/WAVE file");
  std::optional<Format> format;
  uint64_t dataAt = 0, dataSize = 0;
  bool haveData = false;
  uint64_t at = 12;
  while (at + 8 <= fileSize) {
    if (!readAt(at, 8, head)) return Fail(path, "cannot read");
    const uint32_t size = Read32(head, 4);
    const uint64_t body = at + 8;
    if (size > fileSize - body) {
      std::string tag(reinterpret_cast<const char*>(head.data()), 4);
      return Fail(path, "chunk \"" + tag + "\" of " + std::to_string(size) + " bytes runs past the end of the file");
    }
    if (TagIs(head, 0, "fmt ") && !format) {
      std::vector<uint8_t> chunk;
      // The declared size can be huge, but CheckFormat looks at no byte past 25 and asks for at
      // most 40, so the first 64 settle the answer.
      if (!readAt(body, std::min<size_t>(size, 64), chunk)) return Fail(path, "cannot read");
      chunk.resize(std::min<size_t>(size, 64));
      Format f;
      if (auto reason = CheckFormat(chunk, f)) return Fail(path, *reason);
      format = f;
    } else if (TagIs(head, 0, "data") && !haveData) {
      haveData = true;
      dataAt = body;
      dataSize = size;
    }
    at = body + size + (size & 1u);
  }
  if (!format) return Fail(path, "no fmt chunk");
  if (!haveData) return Fail(path, "no data chunk");
  if (dataSize % format->blockAlign != 0)
    return Fail(path, "data size " + std::to_string(dataSize) + " is not a whole number of frames");
  if (dataSize == 0) return Fail(path, "no samples");

  // Frames, not samples: 400 data bytes of stereo are 100 frames. The clip gets its length this
  // way without any sample being read.
  const size_t frames = static_cast<size_t>(dataSize / format->blockAlign);
  // Everything is captured by value because the decoder outlives this call. It opens the file
  // again by path, so no handle stays open in between.
  AudioClip::Decoder decode = [path, dataAt, dataSize]() {
    std::vector<int16_t> samples;
    std::ifstream file(path, std::ios::binary);
    std::vector<uint8_t> bytes(static_cast<size_t>(dataSize));
    file.seekg(static_cast<std::streamoff>(dataAt));
    // A file that is gone or now too short yields an empty vector, since this late there is no
    // load result left to carry the error.
    if (!file || !file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(dataSize))) {
      log::Error("Sounds: {}: the samples could not be read any more; the clip plays silence", path);
      return samples;
    }
    samples.resize(bytes.size() / 2);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>(Read16(bytes, 2 * i));
    return samples;
  };
  return ClipLoadResult{std::make_shared<AudioClip>(std::filesystem::path(path).stem().string(),
                                                    static_cast<int>(format->sampleRate), format->channels, frames,
                                                    std::move(decode)),
                        ""};
}

std::vector<uint8_t> EncodeWav(const AudioClip& clip) {
  const auto& samples = clip.Samples();
  auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
  auto channels = static_cast<uint16_t>(clip.Channels());
  auto rate = static_cast<uint32_t>(clip.SampleRate());
  // The header is 12 bytes of RIFF and WAVE, 24 of fmt chunk and 8 of data chunk header.
  std::vector<uint8_t> out(44 + dataBytes);
  uint8_t* p = out.data();
  PutTag(p + 0, "RIFF");
  // The RIFF size leaves out its own tag and size field, hence 44 - 8 = 36 plus the data: 16 data
  // bytes give 52.
  Put32(p + 4, 36 + dataBytes);
  PutTag(p + 8, "WAVE");
  PutTag(p + 12, "fmt ");
  Put32(p + 16, 16);
  Put16(p + 20, kFormatPcm);
  Put16(p + 22, channels);
  Put32(p + 24, rate);
  // Bytes per second: 44100 Hz in stereo gives 44100 * 2 * 2 = 176400.
  Put32(p + 28, rate * channels * 2);
  Put16(p + 32, static_cast<uint16_t>(channels * 2));
  Put16(p + 34, 16);
  PutTag(p + 36, "data");
  Put32(p + 40, dataBytes);
  // The cast keeps the bit pattern, so -2 becomes 0xFFFE and is stored as FE FF; the cast in
  // ParseWav turns it back into -2.
  for (size_t i = 0; i < samples.size(); ++i) Put16(p + 44 + 2 * i, static_cast<uint16_t>(samples[i]));
  return out;
}

}  // namespace engine
