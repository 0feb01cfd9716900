/*
 * Moves RGBA8 pixels between PNG files and memory through stb. Reading copies stb's buffer into
 * the caller's vector and frees it here, and leaves `out` untouched on failure.
 */
#include "engine/render/ImageFile.h"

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
  // The 4 asks stb for four channels whatever the file holds, so the copy below sizes by 4 and not
  // by `channels`.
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
  // Rows are expected tightly packed: the stride is width * 4 bytes.
  if (!stbi_write_png(path.c_str(), width, height, 4, rgba, width * 4)) {
    if (error) *error = path + ": could not be written";
    return false;
  }
  return true;
}

}  // namespace engine
