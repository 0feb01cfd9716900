/*
 * Handles a target's zones as two parallel lists, where index i is both the rank and the link
 * between a zone and its recorded colour. Collect fills them in child order; the other functions
 * skip null entries.
 */
#include "gameplay/LandingZones.h"

#include "engine/scene/GameObject.h"
#include "gameplay/Tint.h"

namespace landing_zones {

void Collect(engine::GameObject* target, std::vector<engine::GameObject*>& finish, std::vector<engine::Vec4>& colors) {
  finish.clear();
  colors.clear();
  if (!target) return;
  for (engine::GameObject* zone : target->children()) {
    finish.push_back(zone);
    colors.push_back(Tint::ColorOf(zone));
  }
}

void Show(const std::vector<engine::GameObject*>& finish, bool on) {
  for (engine::GameObject* zone : finish)
    if (zone) zone->SetActive(on);
}

void Restore(const std::vector<engine::GameObject*>& finish, const std::vector<engine::Vec4>& colors) {
  // Stops at the shorter list, so a zone without a recorded colour is left alone.
  for (size_t i = 0; i < finish.size() && i < colors.size(); ++i)
    if (finish[i]) Tint::SetColorOf(finish[i], colors[i]);
}

// A `keep` of -1 matches no index, so every zone is tinted.
void TintAllBut(const std::vector<engine::GameObject*>& finish, int keep, const engine::Vec4& color) {
  for (size_t i = 0; i < finish.size(); ++i)
    if (finish[i] && static_cast<int>(i) != keep) Tint::SetColorOf(finish[i], color);
}

}  // namespace landing_zones
