#include "gameplay/Pickup.h"

#include "engine/scene/FieldReader.h"
#include "engine/scene/GameObject.h"

void Pickup::ReadFields(const engine::FieldReader& f) {
  model = f.Object("model");
  particles = f.Object("particles");
}

void Pickup::Init(bool _active) {
  active = _active;
  pickingUp_ = false;
  if (model) model->SetActive(true);
  if (auto* c = sphereCollider.get()) c->SetEnabled(true);
}
