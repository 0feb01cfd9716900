// The level pop-up's pictures shipped in assets/sprites (written by
// `zandrift --render-level-pictures assets/sprites`): one per map level, of the picture's size,
// drawn (not blank) and small, and none left over from levels that are gone.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "content/Data.h"
#include "engine/render/ImageFile.h"
#include "screens/UILevelPopup.h"
#include "support/GameFixture.h"

namespace {

namespace fs = std::filesystem;

constexpr std::uintmax_t kMaxPictureBytes = 40 * 1024;

// Colours of the picture, each channel cut to 3 bits.
size_t CoarseColours(const engine::ImageRgba& img) {
  std::set<int> colours;
  for (size_t i = 0; i + 3 < img.pixels.size(); i += 4)
    colours.insert((img.pixels[i] >> 5) << 6 | (img.pixels[i + 1] >> 5) << 3 | (img.pixels[i + 2] >> 5));
  return colours.size();
}

TEST(LevelPictures, EveryMapLevelHasItsPicture) {
  auto game = zdtest::MakeGame();
  const Data& data = *game->data;
  const fs::path sprites = fs::path(zdtest::AssetsDir()) / "sprites";
  std::set<std::string> expected;
  for (int p = 0; p < data.locations.Length(); ++p) {
    const Data::Location* location = data.locations[p];
    if (!location || !location->showOnMap) continue;
    for (const auto& level : location->levels) {
      const std::string name = UILevelPopup::PreviewSprite(level->location_id, level->sublocationId, level->uid);
      SCOPED_TRACE(name);
      expected.insert(name + ".png");
      const fs::path file = sprites / (name + ".png");
      engine::ImageRgba img;
      std::string error;
      ASSERT_TRUE(engine::LoadImageFile(file.string(), img, &error)) << error;
      EXPECT_EQ(img.width, UILevelPopup::kPictureWidth);
      EXPECT_EQ(img.height, UILevelPopup::kPictureHeight);
      EXPECT_GE(CoarseColours(img), 4u) << "a blank picture";
      EXPECT_LE(fs::file_size(file), kMaxPictureBytes);
    }
  }
  EXPECT_FALSE(expected.empty()) << "no map levels";
  const fs::path folder = sprites / fs::path(UILevelPopup::PreviewSprite(0, 0, "")).parent_path();
  for (const auto& entry : fs::directory_iterator(folder))
    EXPECT_TRUE(expected.count(fs::relative(entry.path(), sprites).generic_string())) << entry.path() << " is no map level's picture";
}

}  // namespace
