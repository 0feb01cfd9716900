/*
 * Runs ClipLibrary over WAV files written to a scratch folder, then over the game's own sounds.
 * The fixture tests write their files first, load the folder, and then check names, lookups and
 * collected errors. Loading only indexes the files, so one test goes on to ask for samples and to
 * damage a file between the load and the first read. Files that cannot be used must show up in
 * Errors() and must not stop the rest from loading.
 */
#include "engine/audio/ClipLibrary.h"

#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace engine {
namespace {

namespace fs = std::filesystem;

class ClipLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test name and process id keep tests running at the same time in separate processes from
    // wiping each other's files.
    dir_ = fs::path(ZD_BINARY_DIR) / "test-tmp" /
           (std::string("clip_library_test-") + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" +
            std::to_string(::getpid()));
    // Nothing removes the folder after a test, and a process id can come round again, so leftovers
    // go before any file is written.
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "sub");
  }
  void WriteClip(const fs::path& rel, size_t frames) {
    // Mono at 22050 Hz, so the frame count sets the length: 22050 frames last 1.0 s and 11025 last
    // 0.5 s.
    AudioClip clip("x", 22050, 1, std::vector<int16_t>(frames, 100));
    Write(rel, EncodeWav(clip));
  }
  void Write(const fs::path& rel, const std::vector<uint8_t>& bytes) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // library reads a complete file.
    std::ofstream(dir_ / rel, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  fs::path dir_;
};

TEST_F(ClipLibraryTest, LoadsEveryWavByStemSkippingBrokenAndDuplicateFiles) {
  WriteClip("sfx_land.wav", 22050);
  WriteClip("sub/music_main.wav", 11025);
  WriteClip("sub/sfx_land.wav", 10);  // same stem, later in path order
  // Six bytes carry the RIFF tag but end before the WAVE tag could follow.
  Write("broken.wav", {'R', 'I', 'F', 'F', 1, 2});
  Write("notes.txt", {'h', 'i'});

  LogCapture log;
  ClipLibrary lib;
  // Five files give two clips: the broken one and the second sfx_land are refused with an error
  // each, while notes.txt is passed over without one.
  EXPECT_EQ(lib.LoadFolder(dir_.string()), 2);
  EXPECT_EQ(lib.Names(), (std::vector<std::string>{"music_main", "sfx_land"}));
  ASSERT_NE(lib.Get("sfx_land"), nullptr);
  EXPECT_FLOAT_EQ(lib.Get("sfx_land")->Length(), 1.0f);  // the first in path order
  EXPECT_FLOAT_EQ(lib.Get("music_main")->Length(), 0.5f);
  EXPECT_EQ(lib.Get("sfx_none"), nullptr);

  ASSERT_EQ(lib.Errors().size(), 2u);
  EXPECT_NE(lib.Errors()[0].find("broken.wav: not a RIFF/WAVE file"), std::string::npos);
  EXPECT_NE(lib.Errors()[1].find("sub/sfx_land.wav: a clip named \"sfx_land\" is already loaded"),
            std::string::npos);
  EXPECT_TRUE(log.Contains("broken.wav"));
}

// Finding the sounds reads headers only; a clip's samples are read when it first plays, and a
// file that changed since gives silence of the length its header promised.
TEST_F(ClipLibraryTest, SamplesAreReadWhenFirstNeeded) {
  std::vector<int16_t> ramp(300);
  // The sum is unsigned and wraps while i * 7 is below 900; the cast brings back the negative
  // value. Samples run from -900 to 299 * 7 - 900 = 1193 and all differ, so a shifted or swapped
  // sample would show.
  for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<int16_t>(i * 7 - 900);
  Write("sfx_ramp.wav", EncodeWav(AudioClip("x", 22050, 2, ramp)));
  WriteClip("sfx_gone.wav", 50);
  ClipLibrary lib;
  ASSERT_EQ(lib.LoadFolder(dir_.string()), 2);
  ClipPtr clip = lib.Get("sfx_ramp");
  ASSERT_NE(clip, nullptr);
  EXPECT_FALSE(clip->Decoded());
  // 300 interleaved samples over 2 channels make 150 frames, known from the header while the clip
  // is still undecoded.
  EXPECT_EQ(clip->FrameCount(), 150u);
  EXPECT_EQ(clip->Channels(), 2);
  // This call does the reading, so the Decoded() checks have to stay on either side of it.
  EXPECT_EQ(clip->Samples(), ramp);
  EXPECT_TRUE(clip->Decoded());

  // Must come after LoadFolder, which has to see the intact header to learn the 50 frames. Twenty
  // bytes are too few for even the RIFF and format headers.
  fs::resize_file(dir_ / "sfx_gone.wav", 20);
  LogCapture log;
  ClipPtr gone = lib.Get("sfx_gone");
  // 50 mono frames promised, so 50 zero samples come back, not an empty vector.
  EXPECT_EQ(gone->Samples(), std::vector<int16_t>(50, 0));
  EXPECT_TRUE(log.Contains("sfx_gone.wav"));
}

TEST_F(ClipLibraryTest, ArraysRunFromZeroToTheFirstGap) {
  // sfx_bones lacks number 2, so its array stops after 0 and 1 and leaves out 3. sfx_tap has no
  // number 0, so its array is empty although sfx_tap_1 is loaded.
  for (const char* name : {"sfx_bones_0.wav", "sfx_bones_1.wav", "sfx_bones_3.wav", "sfx_tap_1.wav"}) {
    WriteClip(name, 100);
  }
  ClipLibrary lib;
  lib.LoadFolder(dir_.string());
  auto bones = lib.GetArray("sfx_bones");
  ASSERT_EQ(bones.size(), 2u);
  EXPECT_EQ(bones[0]->Name(), "sfx_bones_0");
  EXPECT_EQ(bones[1]->Name(), "sfx_bones_1");
  EXPECT_TRUE(lib.GetArray("sfx_tap").empty());
}

TEST_F(ClipLibraryTest, AMissingFolderIsAnErrorNotACrash) {
  ClipLibrary lib;
  EXPECT_EQ(lib.LoadFolder((dir_ / "absent").string()), 0);
  ASSERT_EQ(lib.Errors().size(), 1u);
  EXPECT_NE(lib.Errors()[0].find("absent: cannot list sounds"), std::string::npos);
}

TEST(ClipLibrary, GameSoundsAreAllPresentAndReadable) {
  ClipLibrary lib;
  lib.LoadFolder(std::string(ZD_SOURCE_DIR) + "/assets/sounds");
  // The message is built only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(lib.Errors().empty()) << lib.Errors().front();
  for (const char* name :
       {"sfx_tapButton", "sfx_tapButtonSoft", "sfx_startPlay", "sfx_switch_on", "sfx_switch_off",
        "sfx_popupWin", "sfx_winScreen1", "sfx_winScreen2", "sfx_winScreen3", "sfx_winScreen4",
        "sfx_winScreen5", "sfx_jumpWin", "sfx_loseJingle", "sfx_land", "sfx_pickupCoin",
        "sfx_purchaseComplete", "sfx_prizeMachine_bt", "sfx_prizeMachine_in",
        "sfx_prizeMachine_spin", "sfx_prizeMachine_win", "sfx_prizeMachine_loop",
        "sfx_unlockWorld", "sfx_jumpBoy", "sfx_jumpGirl", "sfx_fallBoy", "sfx_fallGirl",
        "sfx_winJingle", "sfx_flip1", "sfx_flip2", "sfx_flip3", "sfx_flip4", "sfx_flip5",
        "music_main"}) {
    EXPECT_NE(lib.Get(name), nullptr) << name;
  }
  // An array starts at number 0, so a size of at least 1 proves that the _0 file is there.
  EXPECT_GE(lib.GetArray("sfx_tapButton_back").size(), 1u);
  EXPECT_GE(lib.GetArray("sfx_bones").size(), 1u);
  ASSERT_NE(lib.Get("music_main"), nullptr);
  EXPECT_GT(lib.Get("music_main")->Length(), 15.0f);
}

}  // namespace
}  // namespace engine
