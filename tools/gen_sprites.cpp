// gen_sprites: draws the interface sprites as anti-aliased RGBA PNGs from signed distance
// fields, with a <name>.json nine-slice side file for the stretchable ones. The HUD set goes
// into the given folder (default assets/sprites/ui), the menu, dialog and world-map set into
// its screens/ subfolder. Deterministic: the same program writes the same bytes.
//
//   g++ -std=c++20 -O2 tools/gen_sprites.cpp tools/sprites/*.cpp -o /tmp/gen_sprites
//   /tmp/gen_sprites assets/sprites/ui
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "sprites/Sprites.h"

int main(int argc, char** argv) {
  const std::string dir = argc > 1 ? argv[1] : "assets/sprites/ui";
  const std::string screens = dir + "/screens";
  std::error_code ec;
  std::filesystem::create_directories(screens, ec);
  if (ec) {
    std::fprintf(stderr, "gen_sprites: cannot create %s: %s\n", screens.c_str(), ec.message().c_str());
    return 1;
  }
  bool ok = sprites::WriteHudSprites(dir);
  ok &= sprites::WriteScreenSprites(screens);
  std::printf("gen_sprites: %s\n", ok ? "done" : "some sprites failed");
  return ok ? 0 : 1;
}
