/*
 * Derives ambient light and fog from the sky gradient, aims a white sun, and lays dark discs under
 * the racers when real shadows are off. Create must supply the profile and the play before the
 * first LateUpdate, which asserts both. Each LateUpdate follows the sky if it changed, passes the
 * shadow setting to the light, then places or hides the discs. The discs are created on demand and
 * reused.
 */
#include "gameplay/SceneLighting.h"

#include <algorithm>
#include <cassert>

#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "content/Data.h"
#include "content/PlayerProfile.h"
#include "gameplay/PlayContext.h"
#include "gameplay/Jump.h"
#include "gameplay/MultiJump.h"
#include "gameplay/GamePlayer.h"
#include "gameplay/LevelLayers.h"

namespace {
// Compares exactly, so a sky that fades gradually is followed on each frame it changes.
bool Same(const engine::SkyGradient& a, const engine::SkyGradient& b) {
  return a.top == b.top && a.horizon == b.horizon && a.bottom == b.bottom;
}

// How far the drawn landing zones of the current jump stand above a point of the ground (their
// discs lie on it, and a shadow under them would not show); 0 off every zone.
float ZoneLift(const engine::Vec3& point) {
  Data* d = Data::Instance();
  if (!d) return 0;
  std::vector<engine::GameObject*> zones;
  if (Jump* j = d->GetCurrentJump()) zones = j->finish;
  if (MultiJump* mj = d->GetCurrentMultiJump())
    for (const auto& racer : mj->finish) zones.insert(zones.end(), racer.begin(), racer.end());
  float lift = 0;
  for (engine::GameObject* z : zones) {
    auto* m = z && z->activeInHierarchy() ? z->GetComponent<engine::MeshRenderer>() : nullptr;
    // Only zones drawn as cylinder primitives count; other shapes add no lift.
    if (!m || !m->primitive() || m->primitive()->shape != engine::PrimitiveShape::Cylinder) continue;
    const engine::PrimitiveDesc& disc = *m->primitive();
    const engine::Vec3 scale = z->lossyScale();
    const engine::Vec3 c = z->TransformPoint(disc.center);
    // Uses the x scale alone, so the disc is taken to be equally scaled along x and z.
    const float r = disc.radius * scale.x;
    const float dx = point.x - c.x, dz = point.z - c.z;
    if (dx * dx + dz * dz > r * r) continue;
    // Height of the disc's upper face above the point: a centre 0.02 above it and a scaled height
    // of 0.04 give 0.04. Faces half a unit or more above are ignored, and the highest remaining
    // one wins.
    const float top = c.y + 0.5f * disc.height * scale.y - point.y;
    if (top > lift && top < 0.5f) lift = top;
  }
  return lift;
}
}  // namespace

// Profile and play are kept as plain pointers, so both must outlive the component.
SceneLighting* SceneLighting::Create(engine::Scene& _scene, const PlayerProfile& _profile, const PlayContext& _play) {
  engine::GameObject* sun = _scene.CreateObject("Sun");
  auto* lighting = sun->AddComponent<SceneLighting>();
  lighting->UseLight(*_scene.CreateObject(kLightName)->AddComponent<engine::Light>());
  lighting->profile_ = &_profile;
  lighting->play_ = &_play;
  return lighting;
}

void SceneLighting::LightFor(const engine::SkyGradient& _sky, engine::RenderSettings& _settings,
                             engine::Vec3* _sunColor) {
  // The light is white, so every material shows its own hue in light and in shade; a ground
  // facing the sun gets its own colour at most (never washed out), faces turned away are darker.
  // A darker sky (dusk, a night stadium) dims the ambient light a little.
  const engine::Vec3 horizon(_sky.horizon);
  // The weights sum to 1, so a grey horizon of 0.4 has luma 0.4, giving a dim of 0.9 and a sky
  // ambient of 0.45. Black gives 0.8, and a luma of 0.8 or more gives the full 1.
  const float luma = glm::dot(horizon, engine::Vec3(0.3f, 0.59f, 0.11f));
  const float dim = std::clamp(0.8f + 0.25f * luma, 0.8f, 1.0f);
  _settings.ambientSky = engine::Vec3(0.5f * dim);
  _settings.ambientGround = engine::Vec3(0.36f * dim);
  _settings.fog = true;
  _settings.fogColor = horizon;
  if (_sunColor) *_sunColor = engine::Vec3(1.0f);
}

void SceneLighting::Awake() {
  groundMask = level_layers::kGroundMask;
  // Takes over a light on the same object; Create instead passes one that sits on an object of its
  // own.
  if (auto* own = gameObject()->GetComponent<engine::Light>()) UseLight(*own);
}

void SceneLighting::UseLight(engine::Light& _light) {
  light_ = &_light;
  light_->shadowStrength = shadowStrength;
  light_->intensity = sunIntensity;
  engine::GameObject* go = _light.gameObject();
  // From the origin, the unit sun direction can serve as the point to look at.
  go->SetPosition(engine::Vec3(0));
  go->LookAt(glm::normalize(sunDirection));
}

void SceneLighting::LateUpdate() {
  const engine::SkyGradient& sky = engine::RenderWorld::Of(scene()).settings.sky;
  // The flag forces the first pass, when last_ does not yet hold a followed sky.
  if (!followed_ || !Same(sky, last_)) Follow(sky);
  assert(profile_ && play_ && "made by Create");
  const bool sunShadows = profile_->shadowsDetail;
  if (light_) light_->shadows = sunShadows;
  PlaceBlobShadows(!sunShadows && drawn);
}

void SceneLighting::Follow(const engine::SkyGradient& sky) {
  engine::RenderSettings& s = engine::RenderWorld::Of(scene()).settings;
  engine::Vec3 sunColor(1.0f);
  LightFor(sky, s, &sunColor);
  s.fogStart = fogStart;
  s.fogEnd = fogEnd;
  if (light_) light_->color = sunColor;
  last_ = sky;
  followed_ = true;
}

// Returns null for a hidden disc as well as for an index past the end.
engine::GameObject* SceneLighting::BlobShadow(size_t _index) const {
  if (_index >= blobs_.size()) return nullptr;
  engine::GameObject* o = blobs_[_index].object.get();
  return o && o->activeSelf() ? o : nullptr;
}

// With show false the subject list stays empty, so the loop below finds no hips for any disc and
// switches each one off.
void SceneLighting::PlaceBlobShadows(bool show) {
  std::vector<engine::GameObject*> subjects;
  if (show) {
    if (play_->localRacer) subjects.push_back(play_->localRacer->character.hips.get());
    for (GamePlayer* p : play_->cpuRacers)
      if (p) subjects.push_back(p->character.hips.get());
  }
  engine::Scene& s = scene();
  // The pool only grows here; discs beyond the current number of racers are hidden, not removed.
  while (blobs_.size() < subjects.size()) {
    Blob b;
    engine::GameObject* o = s.CreateObject("BlobShadow");
    b.object = o;
    b.mesh = o->AddComponent<engine::MeshRenderer>();
    engine::PrimitiveDesc d;
    d.shape = engine::PrimitiveShape::Cylinder;
    d.radius = 1.0f;  // scaled to the height
    d.height = 0.004f;
    d.segments = 28;
    b.mesh->SetPrimitive(d);
    b.mesh->castShadows = false;
    b.mesh->receiveShadows = false;
    b.mesh->specular = 0.0f;
    blobs_.push_back(b);
  }
  const engine::PhysicsWorld& world = engine::PhysicsWorld::Of(s);
  for (size_t i = 0; i < blobs_.size(); ++i) {
    engine::GameObject* o = blobs_[i].object.get();
    if (!o) continue;
    engine::GameObject* hips = i < subjects.size() ? subjects[i] : nullptr;
    engine::RaycastHit hit;
    // Looks up to 40 units straight down from the hips; with no ground in that reach the disc is
    // hidden.
    const bool found = hips && hips->activeInHierarchy() &&
                       world.Raycast(hips->position(), engine::Vec3(0, -1, 0), hit, 40.0f, groundMask);
    o->SetActive(found);
    if (!found) continue;
    // Smaller and fainter the higher the racer flies.
    const float k = std::clamp(1.0f - hit.distance / blobFade, 0.0f, 1.0f);
    // At half of blobFade k is 0.5, so the radius is 0.725 and the alpha 0.625 of full. At or
    // beyond blobFade they stay at 0.45 and 0.25, so the disc does not fade out completely.
    const float r = blobRadius * (0.45f + 0.55f * k);
    // The small offset keeps the disc from coinciding with the ground, and the zone lift brings it
    // above a landing zone drawn there.
    o->SetPosition(hit.point + hit.normal * (0.012f + ZoneLift(hit.point)));
    // Turns the disc's upright axis onto the surface normal, so it lies flat on a slope.
    o->SetRotation(glm::rotation(engine::Vec3(0, 1, 0), glm::normalize(hit.normal)));
    o->SetLocalScale(engine::Vec3(r, 1.0f, r));
    blobs_[i].mesh->color = engine::Vec4(0.0f, 0.0f, 0.0f, blobAlpha * (0.25f + 0.75f * k));
  }
}
