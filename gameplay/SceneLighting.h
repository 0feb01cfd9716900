#pragma once
// The light of the play: one white sun high over the levels' backs (they all face +z) casting
// soft shadows ahead of what it lights, a neutral ambient light dimmed under a darker sky, and a
// distance fog in the colour of the current location's horizon, so far scenery melts into its sky.
//
// The sun casts shadows when the graphics detail allows them (`shadowsDetail` of the player
// profile); otherwise each racer gets a soft round shadow on the ground below its hips, so a
// flight always shows how high the character is.
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Light;
class MeshRenderer;
class Scene;
}  // namespace engine
class PlayerProfile;
struct PlayContext;

class SceneLighting : public engine::Component {
 public:
  engine::Vec3 sunDirection{0.35f, -1.0f, 0.55f};  ///< where the sunlight goes (need not be unit)
  float sunIntensity = 0.58f;  ///< with the ambient light, a face towards the sun shows its own colour
  float shadowStrength = 0.5f;
  float fogStart = 60.0f;    ///< m
  float fogEnd = 170.0f;     ///< m
  float blobRadius = 0.24f;  ///< m, of a racer's round shadow on the ground
  float blobAlpha = 0.35f;   ///< its darkness right below the racer
  float blobFade = 10.0f;    ///< m of height over which it shrinks and fades
  uint32_t groundMask = 1u << 8;  ///< what the round shadows fall on
  // Nothing draws the scene (a headless run): the round shadows, only ever seen, are not placed.
  bool drawn = true;

  // The scene root that holds the sun's light, apart from this component: the screens show
  // and hide it by this name (a menu's 3D characters are not lit by it), while the ambient
  // light, the fog and the round shadows go on following the sky.
  static constexpr const char* kLightName = "LevelLight";

  // An object "Sun" with this component and a root "LevelLight" with its light, lighting the
  // racers of `_play` as the profile's graphics detail says.
  static SceneLighting* Create(engine::Scene& _scene, const PlayerProfile& _profile, const PlayContext& _play);

  // The scene's ambient light and fog, and the sun's colour, under a sky.
  static void LightFor(const engine::SkyGradient& _sky, engine::RenderSettings& _settings, engine::Vec3* _sunColor);

  engine::Light* light() const { return light_; }
  // The round shadow of the racer at that position (the local racer first, then the CPU
  // racers); none when there is none or it is hidden.
  engine::GameObject* BlobShadow(size_t _index) const;

  // Aims the sun's light and sets its strength (an object's own Light from Awake, else the one
  // Create gives).
  void UseLight(engine::Light& _light);
  void Awake() override;
  void LateUpdate() override;

 private:
  void Follow(const engine::SkyGradient& sky);
  void PlaceBlobShadows(bool show);

  const PlayerProfile* profile_ = nullptr;
  const PlayContext* play_ = nullptr;
  engine::Light* light_ = nullptr;
  bool followed_ = false;
  engine::SkyGradient last_;
  struct Blob {
    engine::Ref<engine::GameObject> object;
    engine::MeshRenderer* mesh = nullptr;
  };
  std::vector<Blob> blobs_;
};
