#pragma once
// PNG files in and out (stb_image, stb_image_write, compiled privately in ImageFile.cpp).
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct ImageRgba {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  ///< RGBA8, rows from the top
  bool empty() const { return width <= 0 || height <= 0; }
};

// Reads a PNG (or any format stb_image knows) as RGBA8; false with the reason in `error`.
bool LoadImageFile(const std::string& path, ImageRgba& out, std::string* error = nullptr);
// The image at half its width and height (rounded up, at least 1 px), each pixel the mean of the
// up to 2 x 2 pixels it covers.
ImageRgba HalveImage(const ImageRgba& image);
// Writes RGBA8 rows (from the top) as a PNG; false with the reason in `error`.
bool WritePng(const std::string& path, int width, int height, const uint8_t* rgba, std::string* error = nullptr);

}  // namespace engine
