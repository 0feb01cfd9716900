/*
 * Moves RGBA8 images between files and memory through stb, and shrinks them on the CPU. Loading
 * copies the decoder's buffer into a vector, so an ImageRgba owns its pixels; writing takes a
 * plain pointer to tightly packed rows. The functions hold no state between them and can be called
 * in any order.
 */
#include "engine/render/ImageFile.h"

#include <algorithm>

// Private copies: nothing of stb leaves this file, so no other library's copy can clash.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <cstring>

namespace engine {

bool LoadImageFile(const std::string& path, ImageRgba& out, std::string* error) {
  int w = 0, h = 0, channels = 0;
  // Asking for 4 channels makes stb expand grey or RGB files, so four bytes per pixel hold
  // whatever `channels` reports.
  stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (!data) {
    if (error) *error = path + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "unreadable");
    return false;
  }
  out.width = w;
  out.height = h;
  out.pixels.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  stbi_image_free(data);
  return true;
}

bool WritePng(const std::string& path, int width, int height, const uint8_t* rgba, std::string* error) {
  if (width <= 0 || height <= 0 || !rgba) {
    if (error) *error = "empty image";
    return false;
  }
  if (!stbi_write_png(path.c_str(), width, height, 4, rgba, width * 4)) {
    if (error) *error = path + ": could not be written";
    return false;
  }
  return true;
}

ImageRgba HalveImage(const ImageRgba& image) {
  ImageRgba out;
  if (image.empty()) return out;
  out.width = (image.width + 1) / 2;
  out.height = (image.height + 1) / 2;
  out.pixels.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4, 0);
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) {
      unsigned sum[4] = {0, 0, 0, 0};
      unsigned count = 0;
      // The limits stop at the image's edge: a width of 5 gives 3 columns, and the last covers
      // column 4 alone.
      for (int sy = 2 * y; sy < std::min(2 * y + 2, image.height); ++sy)
        for (int sx = 2 * x; sx < std::min(2 * x + 2, image.width); ++sx) {
          const uint8_t* p = &image.pixels[(static_cast<size_t>(sy) * static_cast<size_t>(image.width) + static_cast<size_t>(sx)) * 4];
          for (size_t k = 0; k < 4; ++k) sum[k] += p[k];
          ++count;
        }
      uint8_t* q = &out.pixels[(static_cast<size_t>(y) * static_cast<size_t>(out.width) + static_cast<size_t>(x)) * 4];
      // Adding half the count rounds to nearest: a sum of 10 over 4 pixels gives 12 / 4 = 3.
      for (size_t k = 0; k < 4; ++k) q[k] = static_cast<uint8_t>((sum[k] + count / 2) / count);
    }
  return out;
}

}  // namespace engine
