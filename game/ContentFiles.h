#pragma once
// The content files beside the templates and the location list, checked for
// `zandrift --check-content` as the game reads them: the interface layouts (read and built under
// an inactive holder, so every component type and field is read), the term tables, the shared
// skeleton, the poses, the character's animation graph, the character looks, the ragdoll
// description and the interface sprites (each image decodes; a side file gives a border of four
// numbers). Each fault is one problem naming the file.
#include <string>

#include "game/ContentReport.h"

// The layouts are built with the templates of Templates::Global(), as the game builds them.
void CheckLayoutFiles(const std::string& assetsDir, ContentReport& report);
void CheckTermFiles(const std::string& assetsDir, ContentReport& report);
void CheckCharacterFiles(const std::string& assetsDir, ContentReport& report);
void CheckSpriteFiles(const std::string& assetsDir, ContentReport& report);
