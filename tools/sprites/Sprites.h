// The two sprite sets the generator writes; each returns false when any file failed.
#pragma once

#include <string>

namespace sprites {

/// HUD sprites: rounded panels, pills, cards, bars, round buttons and icons (nine-slice side
/// files for the stretchable ones), into `dir`.
bool WriteHudSprites(const std::string& dir);
/// Menu, dialog and world-map sprites: panels, pills, badges, stars, coin, energy, lock, icons,
/// location bands, gate wall and door, decorations, into `dir`.
bool WriteScreenSprites(const std::string& dir);

}  // namespace sprites
