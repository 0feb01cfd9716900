/*
 * Registers the landing dust component and builds the bar swing's arrow out of primitive cones.
 */
#include "gameplay/PlaySceneLook.h"

#include <string>

#include "engine/render/MeshRenderer.h"
#include "engine/scene/Templates.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "gameplay/LandingDust.h"

void RegisterPlaySceneLook() {
  engine::ComponentRegistry::Register<LandingDust>("LandingDust");
}

void BuildRailArrow(engine::GameObject& _arrowRail) {
  // Any renderer below the arrow counts as a look, so a second call adds nothing.
  if (_arrowRail.GetComponentInChildren<engine::MeshRenderer>(true)) return;
  struct Chevron {
    float z, radius;
  };
  // Offsets along local z and radii: the cones get larger the further out they sit.
  const Chevron chevrons[] = {{0.32f, 0.06f}, {0.52f, 0.07f}, {0.74f, 0.085f}};
  int n = 0;
  for (const Chevron& c : chevrons) {
    engine::GameObject* o = _arrowRail.scene().CreateObject("Chevron" + std::to_string(++n), &_arrowRail);
    o->SetLocalPosition(engine::Vec3(0, 0, c.z));
    auto* m = o->AddComponent<engine::MeshRenderer>();
    engine::PrimitiveDesc d;
    d.shape = engine::PrimitiveShape::Cone;
    d.radius = c.radius;
    // Height follows the radius, so every cone keeps the same proportions: radius 0.06 gives
    // height 0.12.
    d.height = 2 * c.radius;
    d.direction = 2;  // the swing goes along the character's forward axis
    d.segments = 16;
    m->SetPrimitive(d);
    m->color = engine::Vec4(1.0f, 0.78f, 0.12f, 1.0f);
    m->emission = engine::Vec3(0.35f, 0.22f, 0.02f);
    m->specular = 0.5f;
    m->castShadows = false;
  }
}
