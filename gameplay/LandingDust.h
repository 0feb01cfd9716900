#pragma once
// The puff of dust of a safe landing: each time its object is switched on, a ring of soft puffs
// bursts outwards along the ground, swells and fades, and the object switches itself off again,
// ready for the next landing.
//
// Layout block: {"type": "LandingDust", "count": 14, "duration": 0.7, "speed": 2.4,
//                "size": 0.06, "growth": 1.8, "color": [r, g, b, a]}
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class MeshRenderer;
}

class LandingDust : public engine::Component {
 public:
  int count = 14;            ///< puffs in the ring
  float duration = 0.7f;     ///< s of game time
  float speed = 2.4f;        ///< m/s outwards at the start, easing to rest
  float size = 0.06f;        ///< m, a puff's radius at the start
  float growth = 1.8f;       ///< how much it swells by the end (1.8: to 2.8 times its size)
  engine::Vec4 color{0.95f, 0.92f, 0.85f, 0.7f};

  float elapsed() const { return elapsed_; }
  bool playing() const { return playing_; }

  void ReadFields(const engine::FieldReader& fields) override;
  void OnEnable() override;
  void Update() override;

 private:
  struct Puff {
    engine::Ref<engine::GameObject> object;
    engine::MeshRenderer* mesh = nullptr;
    engine::Vec3 direction{0};
    float pace = 1;
  };
  void Build();
  void Place(float k);

  std::vector<Puff> puffs_;
  float elapsed_ = 0;
  bool playing_ = false;
};
