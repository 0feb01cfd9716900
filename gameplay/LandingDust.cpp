/*
 * Plays a short burst of sphere puffs that spread from the object in a ring, swell and fade.
 * Enabling the object starts it: OnEnable builds the puffs if needed, rewinds the clock and sets
 * the first pose. Update then advances the clock and passes the played fraction to Place, which
 * derives position, scale and colour from it. At the end Update deactivates the object, so
 * enabling it again replays the burst.
 */
#include "gameplay/LandingDust.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/MeshRenderer.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

void LandingDust::ReadFields(const engine::FieldReader& f) {
  count = std::clamp(f.Int("count", count), 1, 64);
  // The lower bound keeps the division by duration in Update valid.
  duration = std::max(f.Float("duration", duration), 0.05f);
  speed = f.Float("speed", speed);
  size = std::max(f.Float("size", size), 0.001f);
  growth = std::max(f.Float("growth", growth), 0.0f);
  color = f.Color("color", color);
}

void LandingDust::Build() {
  engine::Scene& s = scene();
  for (auto& p : puffs_)
    if (p.object) s.Destroy(p.object.get());
  puffs_.clear();
  for (int i = 0; i < count; ++i) {
    engine::GameObject* o = s.CreateObject("Puff", gameObject());
    Puff p;
    p.object = o;
    p.mesh = o->AddComponent<engine::MeshRenderer>();
    engine::PrimitiveDesc d;
    d.shape = engine::PrimitiveShape::Sphere;
    d.radius = 1.0f;  // scaled per frame
    d.segments = 12;
    p.mesh->SetPrimitive(d);
    p.mesh->castShadows = false;
    p.mesh->specular = 0.0f;
    // An even ring, every other puff a little slower and higher, so it reads as a cloud.
    const float a = 2.0f * std::numbers::pi_v<float> * (static_cast<float>(i) + 0.37f * static_cast<float>(i % 3)) /
                    static_cast<float>(count);
    const float rise = (i % 2) ? 0.35f : 0.15f;
    p.direction = glm::normalize(engine::Vec3(std::cos(a), rise, std::sin(a)));
    p.pace = (i % 2) ? 0.75f : 1.0f;
    puffs_.push_back(p);
  }
}

void LandingDust::OnEnable() {
  // Puffs are reused between bursts and rebuilt only if the count changed or one was destroyed.
  if (static_cast<int>(puffs_.size()) != count ||
      std::any_of(puffs_.begin(), puffs_.end(), [](const Puff& p) { return !p.object; }))
    Build();
  elapsed_ = 0;
  playing_ = true;
  Place(0);
}

void LandingDust::Place(float k) {
  // Out fast and easing to rest; swelling; fading out over the second half.
  const float out = 1.0f - (1.0f - k) * (1.0f - k);
  // Full until k reaches 0.4, then linear down to 0: k = 0.7 gives 0.5.
  const float alpha = k < 0.4f ? 1.0f : std::max(0.0f, 1.0f - (k - 0.4f) / 0.6f);
  for (Puff& p : puffs_) {
    engine::GameObject* o = p.object.get();
    if (!o) continue;
    // The factor 0.5 makes speed the starting speed at pace 1, since out begins with slope 2.
    o->SetLocalPosition(p.direction * (speed * p.pace * duration * 0.5f * out));
    o->SetLocalScale(engine::Vec3(size * (1.0f + growth * out)));
    p.mesh->color = engine::Vec4(engine::Vec3(color), color.a * alpha);
  }
}

void LandingDust::Update() {
  if (!playing_) return;
  elapsed_ += time().deltaTime;
  const float k = std::min(elapsed_ / duration, 1.0f);
  Place(k);
  if (k >= 1.0f) {
    playing_ = false;
    gameObject()->SetActive(false);
  }
}
