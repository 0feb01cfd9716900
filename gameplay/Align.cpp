/*
 * Spaces the children once at start; this code does not place later ones.
 */
#include "gameplay/Align.h"

#include "engine/scene/GameObject.h"

void Align::Start() {
  const auto children = gameObject()->children();
  for (size_t i = 0; i < children.size(); ++i) children[i]->SetPosition(engine::Vec3(2.0f * float(i), 20.0f, 0.0f));
}
