#pragma once
// The ranked landing zones of a jump: the direct children of its target, in child order (index 0
// is the best zone). Shared by Jump and MultiJump.
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

namespace landing_zones {

// Fills `finish` with the children of `target` and `colors` with each zone's tint.
void Collect(engine::GameObject* target, std::vector<engine::GameObject*>& finish, std::vector<engine::Vec4>& colors);
void Show(const std::vector<engine::GameObject*>& finish, bool on);
// Puts every zone back to its recorded colour.
void Restore(const std::vector<engine::GameObject*>& finish, const std::vector<engine::Vec4>& colors);
// Tints every zone but `keep` (-1 or any index out of range: every zone).
void TintAllBut(const std::vector<engine::GameObject*>& finish, int keep, const engine::Vec4& color);

}  // namespace landing_zones
