/*
 * Reuses a fixed set of coins by switching their objects on and off.
 */
#include "gameplay/PickupPool.h"

#include "engine/scene/GameObject.h"
#include "gameplay/Pickup.h"

void PickupPool::Add(const engine::Vec3& _pos) {
  for (Pickup* p : items) {
    // A taken coin stays active while its particles play, so it is not free until its routine
    // ends.
    if (!p || p->gameObject()->activeSelf()) continue;
    p->gameObject()->SetPosition(_pos);
    p->Init(true);
    p->gameObject()->SetActive(true);
    return;
  }
}

void PickupPool::Clear() {
  for (Pickup* p : items) {
    if (!p) continue;
    p->active = false;
    p->gameObject()->SetActive(false);
  }
}
