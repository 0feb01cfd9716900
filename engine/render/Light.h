#pragma once
// The sun: a directional light shining along its object's forward (+z) axis. The first active
// one lights the scene and casts the shadows.
#include <optional>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Light : public Component {
 public:
  Vec3 color{1.0f, 0.96f, 0.9f};
  float intensity = 1.0f;
  bool shadows = true;
  float shadowStrength = 0.6f;  ///< 0 no shadow, 1 only ambient light in the shadow
  float shadowDistance = 40.0f;  ///< m from the camera that shadows reach

  Vec3 direction() const;  ///< where the light goes (unit), world space

  // Layout fields "ambient" / "ambientGround", when given, set the scene's ambient light.
  void ReadFields(const FieldReader& f) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::optional<Vec3> ambientSky_;
  std::optional<Vec3> ambientGround_;
};

}  // namespace engine
