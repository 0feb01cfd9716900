// `zandrift --screenshot FILE --show SCREEN` writes a drawn PNG of each screen of the table, on a
// fresh profile; a name without a screen is refused with the names that exist and exit code 2.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/render/ImageFile.h"
#include "GameCommand.h"

namespace {


// Runs the game program as a child command and judges it by its exit code, its printed output and
// the PNG files it leaves. The list of screens comes from the program itself: one run with an
// unknown name is refused, and the names are parsed out of that message. The drawing test then
// starts the program once per name, so a screen added to the table is covered without a change
// here. Files go into a scratch directory that is removed after each test.
class ShowScreensTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(std::string(ZD_BINARY_DIR) + "/zandrift")) GTEST_SKIP() << "the game program is not built";
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display for OpenGL";
    // The process id keeps test processes running at the same time out of each other's files.
    dir_ = std::filesystem::temp_directory_path() / ("zd-show-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  // The names the program offers, read from its refusal of a name it has not got.
  std::vector<std::string> Names() {
    const gamecmd::Outcome out = gamecmd::Run("--screenshot x.png --show nosuch --data-dir '" + (dir_ / "data").string() + "'");
    EXPECT_EQ(out.code, 2) << out.output;
    const std::string lead = "the screens are: ";
    const size_t at = out.output.find(lead);
    EXPECT_NE(at, std::string::npos) << out.output;
    std::vector<std::string> names;
    if (at == std::string::npos) return names;
    std::string list = out.output.substr(at + lead.size());
    list = list.substr(0, list.find_first_of("\n"));
    // For "map, shop" the first pass finds the comma at 3, stores "map" and moves start to 5; the
    // second finds none, stores "shop" and ends the loop.
    for (size_t start = 0; start < list.size();) {
      const size_t comma = list.find(", ", start);
      names.push_back(list.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
      start = comma == std::string::npos ? list.size() : comma + 2;
    }
    return names;
  }
  std::filesystem::path dir_;
};

TEST_F(ShowScreensTest, EachScreenOfTheTableIsDrawn) {
  const std::vector<std::string> names = Names();
  for (const char* expected : {"map", "characters", "customise", "starroad", "gameover", "prize", "shop"})
    EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
  for (const std::string& name : names) {
    const std::filesystem::path png = dir_ / (name + ".png");
    // A data directory per screen keeps what one run saves from changing what the next one draws.
    const std::filesystem::path data = dir_ / ("data-" + name);
    const gamecmd::Outcome out = gamecmd::Run("--screenshot '" + png.string() + "' --show " + name + " --data-dir '" + data.string() + "'");
    ASSERT_EQ(out.code, 0) << name << ": " << out.output;
    engine::ImageRgba img;
    std::string error;
    ASSERT_TRUE(engine::LoadImageFile(png.string(), img, &error)) << name << ": " << error;
    // Not blank: many colours (coarsely counted) over the frame.
    std::set<int> colours;
    // Samples every seventh pixel, four bytes each. Four bits per channel form the key, so (255,
    // 128, 16) becomes 0xF81 and slight shading adds few colours.
    for (size_t i = 0; i + 3 < img.pixels.size(); i += 4 * 7)
      colours.insert((img.pixels[i] >> 4) << 8 | (img.pixels[i + 1] >> 4) << 4 | img.pixels[i + 2] >> 4);
    EXPECT_GT(colours.size(), 40u) << name << " looks blank";
  }
}

TEST_F(ShowScreensTest, ANameWithoutAScreenIsRefusedWithTheNames) {
  // An unknown name, no name at all, and a name without --screenshot.
  for (const char* arguments : {"--screenshot x.png --show settings", "--screenshot x.png --show", "--show map"}) {
    const gamecmd::Outcome out = gamecmd::Run(std::string(arguments) + " --data-dir '" + (dir_ / "data").string() + "'");
    EXPECT_EQ(out.code, 2) << arguments << ": " << out.output;
  }
  const gamecmd::Outcome out = gamecmd::Run("--screenshot x.png --show settings --data-dir '" + (dir_ / "data").string() + "'");
  // Also pins the order of the table's first two names.
  EXPECT_NE(out.output.find("no screen 'settings' to show; the screens are: map, characters"), std::string::npos) << out.output;
}

}  // namespace
