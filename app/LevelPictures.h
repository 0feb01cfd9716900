#pragma once
// `zandrift --render-level-pictures DIR`: the level pop-up's picture of every map level, drawn by
// the game's renderer and written as DIR/<UILevelPopup::PreviewSprite>.png.
#include <string>

struct RunOptions;

int RunLevelPictures(const RunOptions& opt, const std::string& dir);
