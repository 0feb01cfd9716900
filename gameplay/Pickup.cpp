#include "gameplay/Pickup.h"

#include <cassert>

#include "content/Balance.h"
#include "engine/core/Random.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/GameObject.h"
#include "gameplay/PlayContext.h"
#include "gameplay/PlaySession.h"
#include "services/SoundManager.h"

void Pickup::ReadFields(const engine::FieldReader& f) {
  model = f.Object("model");
  particles = f.Object("particles");
  if (f.Has("sphereCollider")) sphereCollider = f.ComponentRef<engine::SphereCollider>("sphereCollider");
}

void Pickup::Awake() {
  if (!sphereCollider) sphereCollider = gameObject()->GetComponent<engine::SphereCollider>();
}

void Pickup::Init(bool _active) {
  active = _active;
  pickingUp_ = false;
  if (model) model->SetActive(true);
  if (particles) particles->SetActive(false);
  if (auto* c = sphereCollider.get()) c->SetEnabled(true);
}

void Pickup::OnTriggerEnter(engine::Collider& other) {
  if ((engine::LayerBit(other.gameObject()->layer) & playerMask) == 0) return;
  // Several of the character's colliders can enter in the same step (hand, chest, head): only
  // the first one takes the coin and pays.
  if (!active || pickingUp_) return;
  if (SoundManager* sound = SoundManager::Instance())
    sound->PlayClipAtPoint(sound->sfx_pickupCoin, gameObject()->position(), engine::Random::Global().Range(0.6f, 0.8f),
                           1.0f);
  active = false;
  PickUp();
  assert(play && "a coin belongs to a play's pool");
  play->seams.session->CreditCoins(balanceReason::Pickup, kCoinValue);
  play->results.coinsPicked = AddToBalance(play->results.coinsPicked, kCoinValue);
}

void Pickup::PickUp() {
  if (pickingUp_) return;
  pickingUp_ = true;
  if (auto* c = sphereCollider.get()) c->SetEnabled(false);
  StartRoutine(PickUpRoutine());
}

engine::Routine Pickup::PickUpRoutine() {
  if (model) model->SetActive(false);
  if (particles) particles->SetActive(true);
  co_await engine::WaitForSeconds(1.0f);
  // Deactivating the coin ends this routine; Init clears the flag when the coin is placed again.
  pickingUp_ = false;
  gameObject()->SetActive(false);
}
