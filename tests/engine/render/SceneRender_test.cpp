#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Offscreen.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Skybox.h"
#include "engine/scene/Scene.h"

namespace {

using namespace engine;

constexpr int kW = 270, kH = 480;

// A camera 1.6 m up looking level along +z at a 1 m box 6 m ahead on a grey ground, lit from
// above-behind-left.
struct SmallScene {
  Scene scene;
  Camera* camera;
  MeshRenderer* box;
  MeshRenderer* ground;
  Light* sun;
  SmallScene() {
    Screen::Current().width = kW;
    Screen::Current().height = kH;
    auto* cam = scene.CreateObject("Camera");
    cam->SetLocalPosition({0, 1.6f, 0});
    camera = cam->AddComponent<Camera>();
    auto* sky = cam->AddComponent<Skybox>();
    sky->sky.top = {0.1f, 0.2f, 0.9f, 1};
    sky->sky.horizon = {0.7f, 0.8f, 1.0f, 1};
    sky->sky.bottom = {0.3f, 0.3f, 0.3f, 1};

    auto* g = scene.CreateObject("Ground");
    ground = g->AddComponent<MeshRenderer>();
    PrimitiveDesc plane;
    plane.shape = PrimitiveShape::Plane;
    plane.size = {40, 0, 40};
    ground->SetPrimitive(plane);
    ground->color = {0.5f, 0.5f, 0.5f, 1};
    ground->castShadows = false;

    auto* b = scene.CreateObject("Box");
    b->SetLocalPosition({0, 0.5f, 6});
    box = b->AddComponent<MeshRenderer>();
    box->color = {0.9f, 0.2f, 0.1f, 1};

    auto* l = scene.CreateObject("Sun");
    l->SetLocalRotation(EulerDegrees(50, 30, 0));
    sun = l->AddComponent<Light>();
  }
};

struct Rgb {
  int r, g, b;
};
Rgb At(const std::vector<uint8_t>& px, int x, int y) {
  const uint8_t* p = px.data() + (static_cast<size_t>(y) * kW + x) * 4;
  return {p[0], p[1], p[2]};
}
int Distance(Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }
Rgb ToRgb(const Vec4& c) {
  return {static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
          static_cast<int>(std::lround(c.b * 255))};
}

class SceneRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    off = OffscreenRenderer::Create(kW, kH, &error);
    if (!off) GTEST_SKIP() << "no display for OpenGL: " << error;
  }
  std::unique_ptr<OffscreenRenderer> off;
};

TEST_F(SceneRenderTest, SkyGroundAndBoxLandWhereTheCameraSeesThem) {
  SmallScene s;
  off->Render(s.scene);
  const auto& px = off->ReadPixels();

  // The sky: each pixel of the upper part has the gradient colour of its view direction.
  const SkyGradient& sky = s.camera->gameObject()->GetComponent<Skybox>()->sky;
  for (int y : {2, 60, 150}) {
    for (int x : {5, kW / 2, kW - 5}) {
      Ray r = s.camera->ScreenPointToRay(Vec2(x + 0.5f, y + 0.5f));
      EXPECT_LE(Distance(At(px, x, y), ToRgb(SkyColor(sky, r.direction))), 6) << x << "," << y;
    }
  }
  // The box: where the camera projects its centre it is reddish, and not the sky or ground.
  Vec3 c = s.camera->WorldToScreenPoint(Vec3(0, 0.5f, 6));
  Rgb boxPx = At(px, static_cast<int>(c.x), static_cast<int>(c.y));
  EXPECT_GT(boxPx.r, boxPx.g + 40) << boxPx.r << " " << boxPx.g << " " << boxPx.b;
  // The ground below the horizon is grey and lit.
  Vec3 gpt = s.camera->WorldToScreenPoint(Vec3(3, 0, 4));
  Rgb groundPx = At(px, static_cast<int>(gpt.x), static_cast<int>(gpt.y));
  EXPECT_LE(std::abs(groundPx.r - groundPx.g), 6);
  EXPECT_GT(groundPx.r, 60);
  EXPECT_GT(Distance(boxPx, groundPx), 60);
}

TEST_F(SceneRenderTest, TheSunCastsTheBoxShadowOnTheGround) {
  SmallScene s;
  // Sun straight down a little from behind: the shadow lies under and just beyond the box.
  s.sun->gameObject()->SetLocalRotation(EulerDegrees(60, 0, 0));
  s.box->gameObject()->SetLocalPosition({0, 1.5f, 6});  // floating, so the shadow is on open ground
  off->Render(s.scene);
  const auto& px = off->ReadPixels();
  // The sun goes along +z and down 60 degrees: the shadow of the centre falls 1.5 / tan 60 beyond.
  Vec3 shadowAt = s.camera->WorldToScreenPoint(Vec3(0, 0, 6 + 1.5f / std::tan(glm::radians(60.0f))));
  Vec3 openAt = s.camera->WorldToScreenPoint(Vec3(2.5f, 0, 6.9f));
  Rgb shadowPx = At(px, static_cast<int>(shadowAt.x), static_cast<int>(shadowAt.y));
  Rgb openPx = At(px, static_cast<int>(openAt.x), static_cast<int>(openAt.y));
  EXPECT_LT(shadowPx.g + 25, openPx.g) << "shadow " << shadowPx.g << " open " << openPx.g;

  s.sun->shadows = false;
  off->Render(s.scene);
  Rgb unshadowed = At(off->ReadPixels(), static_cast<int>(shadowAt.x), static_cast<int>(shadowAt.y));
  EXPECT_LE(Distance(unshadowed, openPx), 12);
}

TEST_F(SceneRenderTest, FogFadesDistantMeshesToItsColour) {
  SmallScene s;
  auto& settings = RenderWorld::Of(s.scene).settings;
  settings.fog = true;
  settings.fogColor = {0, 1, 0};
  settings.fogStart = 1;
  settings.fogEnd = 5;  // the box at 6 m is all fog
  off->Render(s.scene);
  Vec3 c = s.camera->WorldToScreenPoint(Vec3(0, 0.5f, 6));
  EXPECT_LE(Distance(At(off->ReadPixels(), static_cast<int>(c.x), static_cast<int>(c.y)), {0, 255, 0}), 3);
  settings.fogEnd = 100;
  off->Render(s.scene);
  Rgb thin = At(off->ReadPixels(), static_cast<int>(c.x), static_cast<int>(c.y));
  EXPECT_GT(thin.r, thin.g) << "mostly the box's red";
}

TEST_F(SceneRenderTest, SeeThroughMeshesBlendOverWhatIsBehind) {
  SmallScene s;
  s.sun->shadows = false;
  Vec3 c = s.camera->WorldToScreenPoint(Vec3(0, 0.5f, 6));
  int x = static_cast<int>(c.x), y = static_cast<int>(c.y);
  off->Render(s.scene);
  Rgb solid = At(off->ReadPixels(), x, y);
  // A glowing white pane in front of the box, half see-through.
  auto* pane = s.scene.CreateObject("Pane");
  pane->SetLocalPosition({0, 0.5f, 4});
  auto* r = pane->AddComponent<MeshRenderer>();
  r->SetPrimitive(PrimitiveDesc{PrimitiveShape::Box, Vec3(1, 1, 0.01f)});
  r->color = {0, 0, 0, 0.5f};
  r->emission = {1, 1, 1};
  r->specular = 0;
  off->Render(s.scene);
  Rgb mixed = At(off->ReadPixels(), x, y);
  EXPECT_NEAR(mixed.r, (solid.r + 255) / 2, 4);
  EXPECT_NEAR(mixed.g, (solid.g + 255) / 2, 4);
}

TEST_F(SceneRenderTest, HiddenObjectsAndCulledLayersAreNotDrawn) {
  SmallScene s;
  Vec3 c = s.camera->WorldToScreenPoint(Vec3(0, 0.5f, 6));
  auto boxPixel = [&] {
    off->Render(s.scene);
    return At(off->ReadPixels(), static_cast<int>(c.x), static_cast<int>(c.y));
  };
  Rgb shown = boxPixel();
  s.box->gameObject()->SetActive(false);
  Rgb hidden = boxPixel();
  EXPECT_GT(Distance(shown, hidden), 60);
  s.box->gameObject()->SetActive(true);
  s.box->gameObject()->layer = 5;
  s.camera->cullingMask = ~(1u << 5);
  EXPECT_LE(Distance(boxPixel(), hidden), 3);
}

TEST_F(SceneRenderTest, CamerasDrawInDepthOrderAndTargetsAreKeptByName) {
  SmallScene s;
  // A second camera later in order, clearing to solid green over the right half.
  auto* o = s.scene.CreateObject("Overlay");
  auto* cam2 = o->AddComponent<Camera>();
  cam2->depth = 1;
  cam2->clearFlags = CameraClear::SolidColor;
  cam2->backgroundColor = {0, 1, 0, 1};
  cam2->cullingMask = 0;
  cam2->viewportRect = {0.5f, 0, 0.5f, 1};
  // And one into a render target, which leaves the window alone.
  auto* t = s.scene.CreateObject("Preview");
  auto* cam3 = t->AddComponent<Camera>();
  cam3->targetTexture = "preview";
  cam3->targetWidth = 64;
  cam3->targetHeight = 32;
  cam3->clearFlags = CameraClear::SolidColor;
  cam3->backgroundColor = {1, 0, 1, 1};
  off->Render(s.scene);
  const auto& px = off->ReadPixels();
  Rgb right = At(px, kW - 10, 10), left = At(px, 10, 10);
  EXPECT_LE(Distance(right, {0, 255, 0}), 3);
  EXPECT_GT(Distance(left, {0, 255, 0}), 100);
  const gpu::Texture* target = off->renderer().sceneRenderer().RenderTarget("preview");
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->width(), 64);
  EXPECT_EQ(off->renderer().sceneRenderer().RenderTarget("nothing"), nullptr);
  EXPECT_EQ(off->renderer().stats().cameras, 3);
}

TEST_F(SceneRenderTest, RenderToPngWritesTheFrame) {
  SmallScene s;
  auto path = std::filesystem::path(ZD_BINARY_DIR) / "render_test_shot.png";
  std::filesystem::remove(path);
  off.reset();  // RenderToPng makes its own context
  ASSERT_TRUE(RenderToPng(s.scene, kW, kH, path.string(), 3));
  EXPECT_EQ(Screen::Current().width, kW) << "the screen size is given back";
  ImageRgba img;
  std::string error;
  ASSERT_TRUE(LoadImageFile(path.string(), img, &error)) << error;
  EXPECT_EQ(img.width, kW);
  EXPECT_EQ(img.height, kH);
  // Not uniform: the top row (sky) and the bottom row (ground) differ.
  Rgb top = At(img.pixels, kW / 2, 0), bottom = At(img.pixels, kW / 2, kH - 1);
  EXPECT_GT(Distance(top, bottom), 60);
  EXPECT_FALSE(RenderToPng(s.scene, kW, kH, "/nonexistent-dir/x.png"));
}

}  // namespace
