/*
 * Hands a sky gradient and fog to the renderer through RenderWorld, registering on enable and, on
 * an object without a Camera, copying them into the scene's settings. Those hold a single sky, so
 * the latest Apply wins.
 */
#include "engine/render/Skybox.h"

#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/GameObject.h"

namespace engine {

void Skybox::ReadFields(const FieldReader& f) {
  sky.top = f.Color("top", sky.top);
  sky.bottom = f.Color("bottom", sky.bottom);
  // Two colours make a gradient through their mean at the horizon.
  sky.horizon = f.Color("horizon", f.Has("top") && f.Has("bottom") ? (sky.top + sky.bottom) * 0.5f : sky.horizon);
  fog = f.Bool("fog", fog);
  fogStart = f.Float("fogStart", fogStart);
  fogEnd = f.Float("fogEnd", fogEnd);
}

void Skybox::Apply() {
  RenderSettings& s = RenderWorld::Of(scene()).settings;
  s.sky = sky;
  s.fog = fog;
  // Fog takes the horizon colour so that distant meshes fade into the sky.
  s.fogColor = Vec3(sky.horizon);
  s.fogStart = fogStart;
  s.fogEnd = fogEnd;
}

void Skybox::OnEnable() {
  RenderWorld::Of(scene()).Add(this);
  if (!gameObject()->GetComponent<Camera>()) Apply();
}

void Skybox::OnDisable() { RenderWorld::Of(scene()).Remove(this); }

}  // namespace engine
