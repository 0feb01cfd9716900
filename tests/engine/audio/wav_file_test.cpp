/*
 * Checks the WAV reader and writer against each other and against damaged input. EncodeWav
 * produces known good bytes; the helpers then patch header fields, cut the data short or build a
 * file chunk by chunk, and ParseWav has to return either the samples or an error. The patches rely
 * on the fixed 44-byte header that EncodeWav writes. The last test goes through LoadWavFile and
 * the disk.
 */
#include "engine/audio/WavFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

namespace engine {
namespace {

using Bytes = std::vector<uint8_t>;

// WAV numbers are little-endian: 0xFFFE is stored as FE FF. Both setters overwrite in place, so
// the bytes must already exist.
void Set16(Bytes& b, size_t at, uint16_t v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void Set32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
// Adds one RIFF chunk: a four-character tag, the body size, the body. An odd body gets a zero byte
// that the size does not count: 3 bytes are stored as size 3 plus 4 bytes, 12 in total with the
// header.
void Append(Bytes& b, const char* tag, const Bytes& body) {
  b.insert(b.end(), tag, tag + 4);
  size_t at = b.size();
  b.resize(at + 4);
  Set32(b, at, static_cast<uint32_t>(body.size()));
  b.insert(b.end(), body.begin(), body.end());
  if (body.size() % 2) b.push_back(0);
}

// Neighbouring samples differ, so a shifted or swapped sample shows up in the comparison. The
// largest clip used, 441 stereo frames, peaks at 881 * 37 - 1000 = 31597, still within int16_t.
AudioClip Ramp(int channels, size_t frames, int rate = 22050) {
  std::vector<int16_t> s(frames * channels);
  for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<int16_t>(i * 37 - 1000);
  return AudioClip("ramp", rate, channels, s);
}

// Offsets in the canonical 44-byte header of EncodeWav.
constexpr size_t kFormatTag = 20, kChannels = 22, kRate = 24, kBlockAlign = 32, kBits = 34,
                 kDataSize = 40;

TEST(WavFile, EncodedClipsReadBackSampleForSample) {
  for (int channels : {1, 2}) {
    // 441 frames at 44100 Hz are exactly 0.01 s.
    AudioClip original = Ramp(channels, 441, 44100);
    ClipLoadResult r = ParseWav(EncodeWav(original), "ramp", "ramp.wav");
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(r.clip->Channels(), channels);
    EXPECT_EQ(r.clip->SampleRate(), 44100);
    EXPECT_EQ(r.clip->FrameCount(), 441u);
    EXPECT_NEAR(r.clip->Length(), 0.01f, 1e-6f);
    EXPECT_EQ(r.clip->Samples(), original.Samples());
  }
}

TEST(WavFile, SkipsUnknownChunksWithOddSizesAndReadsExtensiblePcm) {
  AudioClip original = Ramp(1, 10);
  Bytes canonical = EncodeWav(original);
  // Bytes 20 to 35 are the 16-byte fmt body, and the samples start at 44. Bytes 36 to 43 are the
  // data chunk's own header, which Append writes anew.
  Bytes fmt(canonical.begin() + 20, canonical.begin() + 36);
  Bytes data(canonical.begin() + 44, canonical.end());

  // fmt extended to the 40-byte extensible form: tag 0xFFFE, sub-format PCM.
  Bytes ext = fmt;
  Set16(ext, 0, 0xFFFE);
  ext.resize(40, 0);
  Set16(ext, 16, 22);  // cbSize
  Set16(ext, 24, 1);   // sub-format GUID begins with the PCM tag

  Bytes file = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
  Append(file, "LIST", Bytes{1, 2, 3});  // odd size, padded
  Append(file, "fmt ", ext);
  Append(file, "junk", Bytes(7, 0xEE));
  Append(file, "data", data);
  // The size field counts what follows it, so the 8 bytes of tag and size are left out. It can
  // only be filled in once the chunks are in place: 12 + 12 + 48 + 16 + 28 = 116 bytes give 108.
  Set32(file, 4, static_cast<uint32_t>(file.size() - 8));

  ClipLoadResult r = ParseWav(file, "x", "x.wav");
  ASSERT_TRUE(r) << r.error;
  EXPECT_EQ(r.clip->Samples(), original.Samples());
}

// make builds the damaged bytes when the case runs, what labels a failed check, and reason is a
// piece of text the error must contain.
struct BadCase {
  const char* what;
  std::function<Bytes()> make;
  const char* reason;
};

// 20 stereo 16-bit frames: a block align of 4, 80 bytes of samples and 124 bytes in all. The cases
// below depend on these numbers. A data size of 78 is 19.5 frames, and cutting 3 bytes leaves 77
// where the chunk claims 80.
Bytes Valid() { return EncodeWav(Ramp(2, 20)); }
Bytes With(std::function<void(Bytes&)> edit) {
  Bytes b = Valid();
  edit(b);
  return b;
}

TEST(WavFile, MalformedFilesGiveAnErrorNamingTheFile) {
  const std::vector<BadCase> cases = {
      {"empty", [] { return Bytes{}; }, "not a RIFF/WAVE file"},
      {"text", [] { return Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}; },
       "not a RIFF/WAVE file"},
      {"not WAVE", [] { return With([](Bytes& b) { b[8] = 'A'; }); }, "not a RIFF/WAVE file"},
      {"header only", [] { return With([](Bytes& b) { b.resize(12); }); }, "no fmt chunk"},
      {"truncated data", [] { return With([](Bytes& b) { b.resize(b.size() - 3); }); },
       "runs past the end of the file"},
      {"huge chunk size", [] { return With([](Bytes& b) { Set32(b, kDataSize, 0xFFFFFFFFu); }); },
       "runs past the end of the file"},
      {"no data", [] { return With([](Bytes& b) { b.resize(36); }); }, "no data chunk"},
      {"no fmt", [] { return With([](Bytes& b) { std::memcpy(&b[12], "fmX ", 4); }); },
       "no fmt chunk"},
      {"short fmt", [] { return With([](Bytes& b) { Set32(b, 16, 12); }); }, "fmt chunk is too short"},
      {"float", [] { return With([](Bytes& b) { Set16(b, kFormatTag, 3); }); }, "format 3 is not PCM"},
      {"8-bit", [] { return With([](Bytes& b) { Set16(b, kBits, 8); }); }, "8-bit samples"},
      {"3 channels", [] { return With([](Bytes& b) { Set16(b, kChannels, 3); }); }, "3 channels"},
      {"0 channels", [] { return With([](Bytes& b) { Set16(b, kChannels, 0); }); }, "0 channels"},
      {"rate 0", [] { return With([](Bytes& b) { Set32(b, kRate, 0); }); }, "sample rate 0 Hz"},
      {"block align", [] { return With([](Bytes& b) { Set16(b, kBlockAlign, 3); }); },
       "block align 3"},
      {"half frame", [] { return With([](Bytes& b) { Set32(b, kDataSize, 78); }); },
       "not a whole number of frames"},
      {"no samples", [] { return With([](Bytes& b) { Set32(b, kDataSize, 0), b.resize(44); }); },
       "no samples"},
  };
  for (const auto& c : cases) {
    ClipLoadResult r = ParseWav(c.make(), "clip", "sounds/clip.wav");
    EXPECT_FALSE(r) << c.what;
    // rfind with position 0 matches only at the start, so the message has to begin with the path.
    EXPECT_EQ(r.error.rfind("sounds/clip.wav: ", 0), 0u) << c.what << ": " << r.error;
    EXPECT_NE(r.error.find(c.reason), std::string::npos) << c.what << ": " << r.error;
  }
}

TEST(WavFile, EveryTruncationOrByteFlipIsAnErrorOrAClipNeverACrash) {
  const Bytes valid = Valid();
  // Cuts the file at each length from 0 to 123, so the end falls inside every field and chunk
  // once.
  for (size_t n = 0; n < valid.size(); ++n) {
    ClipLoadResult r = ParseWav(std::span(valid.data(), n), "c", "c.wav");
    EXPECT_TRUE(r || !r.error.empty()) << n;
  }
  // Inverts the header bytes one at a time. Either outcome is accepted, but a failure must carry a
  // message.
  for (size_t i = 0; i < 44; ++i) {
    Bytes b = valid;
    b[i] ^= 0xFF;
    ClipLoadResult r = ParseWav(b, "c", "c.wav");
    EXPECT_TRUE(r || !r.error.empty()) << i;
  }
}

TEST(WavFile, LoadsFromDiskNamedByStemAndReportsMissingFiles) {
  auto dir = std::filesystem::path(ZD_BINARY_DIR) / "wav_file_test";
  std::filesystem::create_directories(dir);
  auto path = (dir / "sfx_land.wav").string();
  Bytes bytes = Valid();
  // The temporary stream closes at the end of the statement, so the file is complete before
  // LoadWavFile opens it.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));

  ClipLoadResult r = LoadWavFile(path);
  ASSERT_TRUE(r) << r.error;
  EXPECT_EQ(r.clip->Name(), "sfx_land");

  auto missing = (dir / "nope.wav").string();
  ClipLoadResult m = LoadWavFile(missing);
  EXPECT_FALSE(m);
  EXPECT_EQ(m.error.rfind(missing + ": cannot read", 0), 0u) << m.error;
}

}  // namespace
}  // namespace engine
