#pragma once
// A sky gradient. On a camera's object it is that camera's sky; anywhere else (the content of a
// location) it sets the scene's sky, and its fog, while it is enabled.
#include "engine/render/RenderSettings.h"
#include "engine/scene/Component.h"

namespace engine {

class Skybox : public Component {
 public:
  SkyGradient sky;
  bool fog = false;
  float fogStart = 40.0f;
  float fogEnd = 160.0f;

  void ReadFields(const FieldReader& f) override;
  void OnEnable() override;
  void OnDisable() override;
  void Apply();  ///< writes sky and fog into the scene's settings (not for a camera's own sky)
};

}  // namespace engine
