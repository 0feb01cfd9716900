/*
 * Signs a light in and out of its scene's RenderWorld. Ambient colours are only stored while
 * fields are read and reach the scene's settings on enabling.
 */
#include "engine/render/Light.h"

#include "engine/render/RenderWorld.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/GameObject.h"

namespace engine {

Vec3 Light::direction() const { return glm::normalize(gameObject()->forward()); }

void Light::ReadFields(const FieldReader& f) {
  color = Vec3(f.Color("color", Vec4(color, 1.0f)));
  intensity = f.Float("intensity", intensity);
  shadows = f.Bool("shadows", shadows);
  shadowStrength = f.Float("shadowStrength", shadowStrength);
  shadowDistance = f.Float("shadowDistance", shadowDistance);
  // Stays unset when the field is absent, so OnEnable can tell "not given" from black.
  if (f.Has("ambient")) ambientSky_ = Vec3(f.Color("ambient", Vec4(0)));
  if (f.Has("ambientGround")) ambientGround_ = Vec3(f.Color("ambientGround", Vec4(0)));
}

void Light::OnEnable() {
  RenderWorld& w = RenderWorld::Of(scene());
  w.Add(this);
  if (ambientSky_) {
    w.settings.ambientSky = *ambientSky_;
    // Sky given without ground: a sky of 0.4 gives a ground of 0.22.
    w.settings.ambientGround = ambientGround_.value_or(*ambientSky_ * 0.55f);
  } else if (ambientGround_) {
    w.settings.ambientGround = *ambientGround_;
  }
}

void Light::OnDisable() { RenderWorld::Of(scene()).Remove(this); }

}  // namespace engine
