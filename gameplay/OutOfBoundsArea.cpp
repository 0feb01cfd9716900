#include "gameplay/OutOfBoundsArea.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "gameplay/LevelLayers.h"

namespace {
OutOfBoundsArea::Hooks& Installed() {
  static OutOfBoundsArea::Hooks hooks;
  return hooks;
}
}  // namespace

void OutOfBoundsArea::SetHooks(Hooks _hooks) { Installed() = std::move(_hooks); }
const OutOfBoundsArea::Hooks& OutOfBoundsArea::GetHooks() { return Installed(); }

void OutOfBoundsArea::OnTriggerEnter(engine::Collider& other) {
  const std::string& tag = other.gameObject()->tag;
  if (tag != level_tags::kBody && tag != level_tags::kFoot && tag != level_tags::kHead) return;
  const Hooks& hooks = Installed();
  // Only the local racer's own character: a CPU racer falling out must not end the player's jump.
  if (!hooks.isLocalRacerCollider || !hooks.crashLocalRacer || !hooks.isLocalRacerCollider(other)) return;
  hooks.crashLocalRacer(time().unscaledTime);
}
