/*
 * Checks the render components without drawing a frame: how they are filled from JSON, when
 * primitive meshes are built, which renderers and camera a scene uses, and the camera and sky
 * maths. JSON trees go through the fixture's Build into a scene, and the tests then read the
 * components and the RenderWorld belonging to that scene. The camera tests extend the same fixture
 * with one posed camera. Expected pixel values rest on the 540 by 960 screen that SetUp puts into
 * the shared Screen::Current().
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Skybox.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Templates.h"

namespace {

using namespace engine;
using nlohmann::json;

// GoogleTest makes a new fixture object for each test, so each starts with an empty scene. The
// screen size and the primitive mesh cache live outside it and carry over between tests.
class RenderComponents : public ::testing::Test {
 protected:
  void SetUp() override {
    // Runs before any Build, since the trees name their components by type strings.
    RegisterRenderComponents();
    Screen::Current().width = 540;
    Screen::Current().height = 960;
  }
  GameObject* Build(const json& tree) { return Templates::Global().InstantiateJson(scene, tree, "test.json"); }
  Scene scene;
};

TEST_F(RenderComponents, LayoutFieldsAreRead) {
  GameObject* root = Build(json::parse(R"({
    "name": "Level",
    "children": [
      {"name": "Cam", "components": [{"type": "Camera", "fieldOfView": 45, "nearClipPlane": 0.1,
        "farClipPlane": 500, "clearFlags": "solidColor", "backgroundColor": [0.1, 0.2, 0.3],
        "depth": 2, "targetTexture": "preview", "targetWidth": 256, "targetHeight": 128,
        "viewportRect": [0, 0.5, 1, 0.5], "cullingMask": 3}]},
      {"name": "Ring", "components": [{"type": "MeshRenderer", "shape": "torus", "radius": 2,
        "tubeRadius": 0.25, "color": [1, 0.8, 0, 0.5], "emission": [0.2, 0.1, 0], "castShadows": false,
        "specular": 0.6}]},
      {"name": "Pipe", "components": [{"type": "MeshRenderer", "shape": "capsule", "radius": 0.2,
        "height": 3, "direction": 0}]},
      {"name": "Tri", "components": [{"type": "MeshRenderer", "vertices": [[0,0,0],[0,1,0],[1,1,0]],
        "triangles": [0, 1, 2], "doubleSided": true}]},
      {"name": "Sun", "components": [{"type": "Light", "color": [1, 0.9, 0.8], "intensity": 1.5,
        "shadowStrength": 0.4, "ambient": [0.5, 0.5, 0.6]}]},
      {"name": "Sky", "components": [{"type": "Skybox", "top": [0, 0, 1], "bottom": [1, 1, 1], "fog": true,
        "fogStart": 10, "fogEnd": 90}]}
    ]})"));
  auto* cam = root->Find("Cam")->GetComponent<Camera>();
  ASSERT_NE(cam, nullptr);
  EXPECT_FLOAT_EQ(cam->fieldOfView, 45);
  EXPECT_EQ(cam->clearFlags, CameraClear::SolidColor);
  // The layout gives three numbers; alpha is filled in as 1.
  EXPECT_EQ(cam->backgroundColor, Vec4(0.1f, 0.2f, 0.3f, 1));
  EXPECT_EQ(cam->targetTexture, "preview");
  // The target is 256 by 128 and the viewport rect covers its full width and half its height, so
  // 128 * 0.5 = 64 rows. The screen size plays no part once a target is named.
  EXPECT_EQ(cam->pixelSize(), Vec2(256, 64));
  EXPECT_EQ(cam->cullingMask, 3u);

  auto* ring = root->Find("Ring")->GetComponent<MeshRenderer>();
  ASSERT_TRUE(ring->primitive());
  EXPECT_EQ(ring->primitive()->shape, PrimitiveShape::Torus);
  EXPECT_FLOAT_EQ(ring->primitive()->tubeRadius, 0.25f);
  // A torus reaches its ring radius plus its tube radius: 2 + 0.25 = 2.25.
  EXPECT_NEAR(ring->mesh()->boundsMax.x, 2.25f, 1e-3f);
  EXPECT_FALSE(ring->castShadows);
  EXPECT_EQ(ring->emission, Vec3(0.2f, 0.1f, 0));
  EXPECT_FLOAT_EQ(ring->color.a, 0.5f);

  auto* pipe = root->Find("Pipe")->GetComponent<MeshRenderer>();
  // Direction 0 lays the capsule along x, and the extent of 3 shows that height includes the round
  // caps rather than adding 2 * 0.2 to it.
  EXPECT_NEAR(pipe->mesh()->boundsMax.x - pipe->mesh()->boundsMin.x, 3.0f, 1e-3f) << "along x";

  auto* tri = root->Find("Tri")->GetComponent<MeshRenderer>();
  // A mesh given as vertices and triangles has no primitive description behind it.
  EXPECT_FALSE(tri->primitive());
  EXPECT_EQ(tri->mesh()->TriangleCount(), 1u);
  EXPECT_TRUE(tri->doubleSided);

  RenderWorld& world = RenderWorld::Of(scene);
  EXPECT_EQ(world.Sun(), root->Find("Sun")->GetComponent<Light>());
  EXPECT_FLOAT_EQ(world.Sun()->intensity, 1.5f);
  EXPECT_EQ(world.settings.ambientSky, Vec3(0.5f, 0.5f, 0.6f));
  // The location's sky becomes the scene's, with the horizon between its two colours.
  EXPECT_EQ(world.settings.sky.top, Vec4(0, 0, 1, 1));
  // Halfway between top (0, 0, 1) and bottom (1, 1, 1): red and green come to 0.5, blue stays 1.
  EXPECT_EQ(world.settings.sky.horizon, Vec4(0.5f, 0.5f, 1, 1));
  EXPECT_TRUE(world.settings.fog);
  EXPECT_FLOAT_EQ(world.settings.fogEnd, 90);
  // Ring, Pipe and Tri; the camera, light and skybox are not counted as renderers.
  EXPECT_EQ(world.renderers().size(), 3u);
}

TEST_F(RenderComponents, APrimitivesMeshIsBuiltOnlyWhenFirstAskedForAndThenShared) {
  // Dimensions no other test uses, so the shared cache has no mesh for them yet.
  const json box = {{"type", "MeshRenderer"}, {"shape", "box"}, {"size", {3.25, 0.75, 9.5}}};
  // The count runs across the whole process, so the checks compare against this starting value
  // rather than zero.
  const size_t before = PrimitiveMeshesBuilt();
  GameObject* root = Build({{"name", "Level"},
                            {"children", {{{"name", "A"}, {"components", {box}}}, {{"name", "B"}, {"components", {box}}}}}});
  auto* a = root->Find("A")->GetComponent<MeshRenderer>();
  auto* b = root->Find("B")->GetComponent<MeshRenderer>();
  EXPECT_EQ(PrimitiveMeshesBuilt(), before) << "loading builds no mesh";
  ASSERT_TRUE(a->mesh());
  EXPECT_EQ(PrimitiveMeshesBuilt(), before + 1);
  // The box is centred on its origin, so each bound is half the size: 3.25 / 2 = 1.625.
  EXPECT_EQ(a->mesh()->boundsMax, Vec3(1.625f, 0.375f, 4.75f));
  EXPECT_EQ(b->mesh().get(), a->mesh().get()) << "the same dimensions share one mesh";
  EXPECT_EQ(PrimitiveMeshesBuilt(), before + 1);
  // This is a copy; changing it has no effect on the renderer until SetPrimitive is called.
  PrimitiveDesc other = *a->primitive();
  other.size.x = 4.25f;
  a->SetPrimitive(other);
  EXPECT_EQ(a->mesh()->boundsMax.x, 2.125f) << "a new primitive drops the old mesh";
  // An explicit mesh replaces the primitive description. The default description is a unit box,
  // hence bounds of 0.5.
  a->SetMesh(BuildPrimitive(PrimitiveDesc{}));
  EXPECT_FALSE(a->primitive());
  EXPECT_EQ(a->mesh()->boundsMax, Vec3(0.5f));
}

// Each block holds one bad value: an unknown name, a number out of range, an index beyond the
// single vertex or below zero, a list that is too short, or the wrong JSON type. The error text
// has to contain the field's name so that a layout's author can find it.
TEST_F(RenderComponents, BadLayoutValuesNameTheField) {
  struct Case {
    const char* block;
    const char* field;
  } cases[] = {
      {R"({"type": "MeshRenderer", "shape": "teapot"})", "shape"},
      {R"({"type": "MeshRenderer", "shape": "capsule", "direction": 3})", "direction"},
      {R"({"type": "MeshRenderer", "vertices": [[0,0,0]], "triangles": [0, 1, 2]})", "triangles"},
      {R"({"type": "MeshRenderer", "vertices": [[0,0,0]], "triangles": [0, -1, 2]})", "triangles"},
      {R"({"type": "Camera", "clearFlags": "purple"})", "clearFlags"},
      {R"({"type": "Camera", "viewportRect": [0, 0, 1]})", "viewportRect"},
      {R"({"type": "Light", "color": "white"})", "color"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.block);
    json tree = {{"name", "Thing"}, {"components", json::array({json::parse(c.block)})}};
    try {
      Build(tree);
      // Reached only if Build accepted the bad block; without it such a case would pass unnoticed.
      ADD_FAILURE() << "no error";
    } catch (const ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
    }
  }
}

TEST_F(RenderComponents, RenderersSignOutWhenDisabledOrDestroyed) {
  auto* a = scene.CreateObject("A");
  auto* r = a->AddComponent<MeshRenderer>();
  auto* cam = scene.CreateObject("Cam")->AddComponent<Camera>();
  RenderWorld& world = RenderWorld::Of(scene);
  EXPECT_EQ(world.renderers().size(), 1u);
  a->SetActive(false);
  EXPECT_TRUE(world.renderers().empty());
  a->SetActive(true);
  // The object is active again here, so the renderer's own switch alone must take it off the list.
  r->SetEnabled(false);
  EXPECT_TRUE(world.renderers().empty());
  // Switched back on first, so that the empty list below is the work of Destroy and not of the
  // earlier disabling.
  r->SetEnabled(true);
  scene.Destroy(a);
  EXPECT_TRUE(world.renderers().empty());
  EXPECT_EQ(Camera::Main(scene), cam);
  scene.Destroy(cam->gameObject());
  EXPECT_EQ(Camera::Main(scene), nullptr);
}

TEST_F(RenderComponents, MainCameraPrefersTheTagAndSkipsTargets) {
  // Created first, so a search that merely took the first camera would wrongly return this one.
  auto* preview = scene.CreateObject("Preview")->AddComponent<Camera>();
  preview->targetTexture = "p";
  auto* plain = scene.CreateObject("Plain")->AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(scene), plain);
  auto* tagged = scene.CreateObject("Tagged");
  // The untagged camera still exists and is older, so the tag has to win over creation order.
  tagged->tag = "MainCamera";
  auto* main = tagged->AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(scene), main);
}

class CameraMath : public RenderComponents {
 protected:
  Camera* cam = nullptr;
  void SetUp() override {
    // The base SetUp must still run, as it registers the components and sets the screen size the
    // projections use.
    RenderComponents::SetUp();
    auto* o = scene.CreateObject("Cam");
    o->SetLocalPosition({1, 2, 3});
    // Pitch and yaw are both non-zero, so a mistake in the view rotation shows up in the results.
    o->SetLocalRotation(EulerDegrees(20, 35, 0));
    cam = o->AddComponent<Camera>();
  }
};

TEST_F(CameraMath, ScreenPointsAreTopLeftPixelsWithDepth) {
  GameObject* o = cam->gameObject();
  Vec3 ahead = o->position() + o->forward() * 10.0f;
  Vec3 s = cam->WorldToScreenPoint(ahead);
  // A point straight ahead lands in the middle of the screen: 540 / 2 = 270 and 960 / 2 = 480. Its
  // z is the distance in front of the camera in world units.
  EXPECT_NEAR(s.x, 270, 1e-2f);
  EXPECT_NEAR(s.y, 480, 1e-2f);
  EXPECT_NEAR(s.z, 10, 1e-3f);
  // Up in the world is up on the screen: a smaller y. Right is a larger x.
  EXPECT_LT(cam->WorldToScreenPoint(ahead + o->up()).y, 480);
  EXPECT_GT(cam->WorldToScreenPoint(ahead + o->right()).x, 270);
  // The top edge of the view at 60 degrees: half the height is tan(30) * distance.
  Vec3 topEdge = ahead + o->up() * (std::tan(glm::radians(30.0f)) * 10.0f);
  EXPECT_NEAR(cam->WorldToScreenPoint(topEdge).y, 0, 0.05f);
  Vec3 v = cam->WorldToViewportPoint(topEdge);
  // Viewport y runs upwards, so the top edge is 1 here but 0 in screen pixels.
  EXPECT_NEAR(v.y, 1, 1e-4f);
}

TEST_F(CameraMath, ScreenToWorldAndRaysInvertTheProjection) {
  for (bool ortho : {false, true}) {
    SCOPED_TRACE(ortho ? "orthographic" : "perspective");
    cam->orthographic = ortho;
    for (Vec3 s : {Vec3(10, 20, 5), Vec3(530, 950, 30), Vec3(270, 100, 2)}) {
      Vec3 w = cam->ScreenToWorldPoint(s);
      Vec3 back = cam->WorldToScreenPoint(w);
      EXPECT_NEAR(back.x, s.x, 0.02f);
      EXPECT_NEAR(back.y, s.y, 0.02f);
      EXPECT_NEAR(back.z, s.z, 1e-3f);
      // Only the pixel is passed on; the depth in s.z is dropped, and the ray must still pass
      // through the point found at that depth.
      Ray r = cam->ScreenPointToRay(Vec2(s));
      Vec3 along = w - r.origin;
      // The cross product vanishes when both vectors are parallel, which also holds for a point
      // behind the origin; the dot product below rules that out.
      EXPECT_NEAR(glm::length(glm::cross(along, r.direction)), 0, 1e-3f) << "the point lies on the ray";
      EXPECT_GT(glm::dot(along, r.direction), 0);
    }
  }
}

TEST_F(CameraMath, ViewportRectMapsIntoItsPartOfTheScreen) {
  cam->viewportRect = {0.5f, 0.5f, 0.5f, 0.5f};  // the top-right quarter
  GameObject* o = cam->gameObject();
  Vec3 s = cam->WorldToScreenPoint(o->position() + o->forward() * 5.0f);
  // The rect's centre is at 0.75 across and 0.75 up: x is 0.75 * 540 = 405, and y, counted from
  // the top, is 0.25 * 960 = 240.
  EXPECT_NEAR(s.x, 405, 1e-2f);
  EXPECT_NEAR(s.y, 240, 1e-2f);
  // Half the width over half the height, 270 / 480, keeps the full screen's ratio.
  EXPECT_FLOAT_EQ(cam->aspect(), 540.0f / 960.0f);
}

TEST(SkyGradient, StraightUpLevelAndDown) {
  SkyGradient sky;
  sky.top = {0, 0, 1, 1};
  sky.horizon = {1, 1, 1, 1};
  sky.bottom = {0, 0, 0, 1};
  // The direction has length 5, so the colour must depend on the angle alone.
  EXPECT_EQ(SkyColor(sky, Vec3(0, 5, 0)), sky.top);
  EXPECT_EQ(SkyColor(sky, Vec3(1, 0, 0)), sky.horizon);
  EXPECT_EQ(SkyColor(sky, Vec3(0, -1, 0)), sky.bottom);
  // A zero vector has no direction to normalize; it gives the horizon colour.
  EXPECT_EQ(SkyColor(sky, Vec3(0)), sky.horizon);
  Vec4 mid = SkyColor(sky, Vec3(1, 1, 0));
  // At 45 degrees up, red lies strictly between the top's 0 and the horizon's 1; the exact curve
  // is left open.
  EXPECT_GT(mid.r, 0);
  EXPECT_LT(mid.r, 1);
}

}  // namespace
