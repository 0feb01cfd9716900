// The look of the play beyond the level's meshes: landing dust, zone tints reaching their meshes,
// the light that follows each location's sky and the shadow setting, and the round shadow of a
// racer when the sun casts none.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "gameplay/Jump.h"
#include "gameplay/LandingDust.h"
#include "gameplay/PlaySceneLook.h"
#include "gameplay/RacerFixture.h"
#include "gameplay/SceneLighting.h"
#include "gameplay/Tint.h"

using engine::Vec3;
using engine::Vec4;
using zdtest::RacerFixture;

namespace {

class PlayLookTest : public RacerFixture {
 protected:
  SceneLighting* Lighting() {
    engine::GameObject* sun = scene().Find("Sun");
    return sun ? sun->GetComponent<SceneLighting>() : nullptr;
  }
};

TEST_F(PlayLookTest, LandingDustBurstsFadesAndSwitchesItselfOffReadyForTheNext) {
  MakeLevel(levelType::SingleJump, Vec3(0), {Vec3(0, 0, 6)});
  GamePlayer* p = MakeRacer(true);
  ASSERT_TRUE(p && p->particlesHolder);
  auto* dust = p->particlesHolder->GetComponent<LandingDust>();
  ASSERT_TRUE(dust) << "the racer's landing particles are dust";
  for (int play = 0; play < 2; ++play) {
    SCOPED_TRACE(play);
    p->particlesHolder->SetActive(true);  // what a safe landing does
    auto puffs = p->particlesHolder->GetComponentsInChildren<engine::MeshRenderer>();
    ASSERT_EQ(static_cast<int>(puffs.size()), dust->count);  // a replay builds no more puffs
    float spread = 0, alpha = 1;
    int frames = 0;
    while (p->particlesHolder->activeSelf() && frames < 200) {
      Frames(1);
      ++frames;
      if (!p->particlesHolder->activeSelf()) break;
      float s = 0, a = 0;
      for (auto* m : puffs) {
        s = std::max(s, glm::length(m->gameObject()->localPosition()));
        a = std::max(a, m->color.a);
      }
      EXPECT_GE(s, spread - 1e-5f);  // out, never back in
      EXPECT_LE(a, alpha + 1e-5f);   // fading, never brighter
      spread = s;
      alpha = a;
    }
    EXPECT_NEAR(frames, dust->duration * 60, 2);
    EXPECT_GT(spread, 0.5f);
    EXPECT_LT(alpha, 0.15f);
  }
}

TEST_F(PlayLookTest, ZoneTintsReachTheirMeshesAndComeBack) {
  engine::GameObject* jumpObj = scene().CreateObject("TintJump");
  jumpObj->SetActive(false);
  engine::GameObject* target = scene().CreateObject("Target", jumpObj);
  const Vec4 colors[] = {{1, 0.82f, 0.2f, 1}, {0.3f, 0.9f, 0.4f, 1}, {0.2f, 0.5f, 0.95f, 1}};
  std::vector<engine::MeshRenderer*> meshes;
  for (const Vec4& c : colors) {
    engine::GameObject* z = scene().CreateObject("Zone", target);
    z->AddComponent<Tint>()->color = c;
    auto* m = z->AddComponent<engine::MeshRenderer>();
    m->color = c;
    meshes.push_back(m);
  }
  Jump* j = jumpObj->AddComponent<Jump>();
  j->target = target;
  jumpObj->SetActive(true);
  j->TintZonesExcept(1, Tint::kGrey);
  EXPECT_EQ(meshes[0]->color, Tint::kGrey);
  EXPECT_EQ(meshes[1]->color, colors[1]);
  EXPECT_EQ(meshes[2]->color, Tint::kGrey);
  j->RestoreZoneColors();
  for (size_t i = 0; i < meshes.size(); ++i) EXPECT_EQ(meshes[i]->color, colors[i]) << i;
}

TEST_F(PlayLookTest, LightKeepsEveryHueFollowsTheSkyAndTheShadowSetting) {
  SceneLighting* lighting = Lighting();
  ASSERT_TRUE(lighting && lighting->light());
  engine::Light& sun = *lighting->light();
  auto& settings = engine::RenderWorld::Of(scene()).settings;
  engine::SkyGradient noon{{0.20f, 0.50f, 0.92f, 1}, {0.70f, 0.85f, 0.98f, 1}, {0.50f, 0.58f, 0.66f, 1}};
  engine::SkyGradient night{{0.08f, 0.10f, 0.26f, 1}, {0.40f, 0.36f, 0.62f, 1}, {0.14f, 0.14f, 0.20f, 1}};
  const auto neutral = [](const Vec3& c) { return std::fabs(c.r - c.g) < 1e-6f && std::fabs(c.g - c.b) < 1e-6f; };
  settings.sky = noon;
  Frames(1);
  const float dayAmbient = settings.ambientSky.r;
  for (const engine::SkyGradient& sky : {noon, night}) {
    settings.sky = sky;
    Frames(1);
    // White light: lit and shaded faces of a material keep its hue.
    EXPECT_TRUE(neutral(settings.ambientSky));
    EXPECT_TRUE(neutral(settings.ambientGround));
    EXPECT_TRUE(neutral(sun.color));
    // A ground facing the sun shows its own colour at most, never washed out, and clearly lit.
    const float upFacing = settings.ambientSky.r + sun.intensity * sun.color.r * -sun.direction().y;
    EXPECT_LE(upFacing, 1.0f);
    EXPECT_GT(upFacing, 0.85f);
    EXPECT_LT(settings.ambientGround.r, settings.ambientSky.r);  // undersides darker
    EXPECT_TRUE(settings.fog);
    EXPECT_EQ(settings.fogColor, Vec3(sky.horizon));
  }
  EXPECT_LT(settings.ambientSky.r, dayAmbient);  // the night sky dims the scene

  for (bool detail : {true, false}) {
    gs->shadowsDetail = detail;
    Frames(1);
    EXPECT_EQ(sun.shadows, detail);
  }
}

TEST_F(PlayLookTest, WithoutSunShadowsAFlyingRacerHasARoundShadowThatShrinksWithHeight) {
  MakeLevel(levelType::SingleJump, Vec3(0), {Vec3(0, 0, 6)});
  GamePlayer* p = MakeRacer(true);
  ASSERT_TRUE(p && p->character.valid());
  SceneLighting* lighting = Lighting();
  ASSERT_TRUE(lighting);
  lighting->groundMask = engine::LayerBit(zdtest::kTestGroundLayer);
  gs->shadowsDetail = false;
  Frames(1);
  engine::GameObject* blob = lighting->BlobShadow(0);
  ASSERT_TRUE(blob);
  EXPECT_NEAR(blob->position().y, 0.0f, 0.03f);  // on the ground
  const float standing = blob->localScale().x;
  p->characterObject()->SetPosition(Vec3(0, 6, 0));
  Frames(2);
  ASSERT_TRUE(lighting->BlobShadow(0));
  EXPECT_NEAR(lighting->BlobShadow(0)->position().x, p->character.hips->position().x, 0.01f);
  EXPECT_NEAR(lighting->BlobShadow(0)->position().y, 0.0f, 0.03f);
  EXPECT_LT(lighting->BlobShadow(0)->localScale().x, standing * 0.8f);
  // Over a landing zone's disc the shadow lies on the disc, not under it.
  engine::GameObject* zone = jump->finish.at(0);
  zone->SetPosition(Vec3(0, 0.1f, 6));
  auto* disc = zone->AddComponent<engine::MeshRenderer>();
  engine::PrimitiveDesc d;
  d.shape = engine::PrimitiveShape::Cylinder;
  d.radius = 0.8f;
  d.height = 0.04f;
  disc->SetPrimitive(d);
  p->characterObject()->SetPosition(Vec3(0, 4, 6));
  Frames(2);
  ASSERT_TRUE(lighting->BlobShadow(0));
  EXPECT_GT(lighting->BlobShadow(0)->position().y, 0.12f);
  EXPECT_LT(lighting->BlobShadow(0)->position().y, 0.15f);
  // With the sun's shadows on, the round one goes.
  gs->shadowsDetail = true;
  Frames(1);
  EXPECT_FALSE(lighting->BlobShadow(0));
  // Where nothing draws the scene, it is not placed either.
  gs->shadowsDetail = false;
  lighting->drawn = false;
  Frames(1);
  EXPECT_FALSE(lighting->BlobShadow(0));
}

}  // namespace

namespace {

TEST_F(PlayLookTest, BothAimArrowsAreDrawnOnceAndShownOnlyWithTheAimingAid) {
  MakeLevel(levelType::SingleJump, Vec3(0), {Vec3(0, 0, 6)});
  gs->aimAid = true;
  GamePlayer* p = MakeRacer(true);
  ASSERT_TRUE(p && p->arrow && p->character.arrowRail);
  const auto drawn = [](engine::GameObject* o) {
    return o->GetComponentsInChildren<engine::MeshRenderer>(true).size();
  };
  EXPECT_GE(drawn(p->arrow), 2u);
  EXPECT_EQ(drawn(p->character.arrowRail.get()), 3u);
  EXPECT_TRUE(p->arrow->activeInHierarchy());  // spin mode 1 shows the standing arrow
  EXPECT_FALSE(p->character.arrowRail->activeInHierarchy());
  // Another reset dresses the new character's rail arrow once, never twice.
  p->ResetPlayer(false, true, true);
  EXPECT_EQ(drawn(p->character.arrowRail.get()), 3u);
  gs->aimAid = false;
  p->ReadyPlayerToJump(true);
  EXPECT_FALSE(p->arrow->activeInHierarchy());
}

// A new player sees the arrow on the first levels without the aiming aid; later the setting decides.
TEST_F(PlayLookTest, TheAimArrowShowsOnTheFirstLevelsWithoutTheAimingAid) {
  MakeLevel(levelType::SingleJump, Vec3(0), {Vec3(0, 0, 6)});
  gs->aimAid = false;
  GamePlayer* p = MakeRacer(true);
  ASSERT_TRUE(p && p->arrow);
  Data::Location* loc = data->GetCurrentLocation();
  ASSERT_NE(loc, nullptr);
  const std::shared_ptr<Data::Level> level = loc->levels[0];
  // Three levels ahead of the played one let it be a later level of its location.
  for (int i = 0; i < 3; ++i)
    loc->levels.insert(loc->levels.begin(), std::make_shared<Data::Level>(
        "99-10" + std::to_string(i), "Before", true, levelType::SingleJump, 99, 0, i, cameraStyle::Default, false));
  struct Case {
    const char* what;
    int locationId;
    int position;
    bool tutorial;
    bool aimAid;
    bool shown;
  };
  for (const Case& c : {Case{"a later level", 99, 3, false, false, false},
                        Case{"a later level with the aid", 99, 3, false, true, true},
                        Case{"the tutorial level", 99, 3, true, false, true},
                        Case{"location 1's first level", 1, 0, false, false, true},
                        Case{"location 1's third level", 1, 2, false, false, true},
                        Case{"location 1's fourth level", 1, 3, false, false, false}}) {
    loc->id = c.locationId;
    for (auto& l : loc->levels) l->location_id = c.locationId;
    std::swap(loc->levels[3], loc->levels[static_cast<size_t>(c.position)]);
    data->selectedLocationId = c.locationId;
    data->selectedLevelIndex = c.position;
    data->tutorialLevelId1 = c.tutorial ? level->uid : "";
    gs->aimAid = c.aimAid;
    ASSERT_EQ(data->GetCurrentLevel(), level.get()) << c.what;
    p->ReadyPlayerToJump(true);
    EXPECT_EQ(p->arrow->activeInHierarchy(), c.shown) << c.what;
    std::swap(loc->levels[3], loc->levels[static_cast<size_t>(c.position)]);
  }
}

}  // namespace
