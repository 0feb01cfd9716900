#include "gameplay/OutOfBoundsArea.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "gameplay/GamePlayer.h"
#include "gameplay/LevelLayers.h"

void OutOfBoundsArea::OnTriggerEnter(engine::Collider& other) {
  const std::string& tag = other.gameObject()->tag;
  if (tag != level_tags::kBody && tag != level_tags::kFoot && tag != level_tags::kHead) return;
  // A racer's character hangs under the racer until a crash lets it go (and a crashed racer has
  // nothing more to end).
  GamePlayer* racer = other.gameObject()->GetComponentInParent<GamePlayer>();
  if (!racer || !racer->IsOwnCollider(other)) return;
  racer->FellOutOfBounds(time().unscaledTime);
}
