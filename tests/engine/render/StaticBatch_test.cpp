// Static scenery merged for drawing: one draw per look and cell, drawn where the renderers were
// (a mirrored one too), merged again when one of them is switched off or on, and the renderers
// drawn by themselves again when the batch goes.
#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Offscreen.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/StaticBatch.h"
#include "engine/scene/Scene.h"

namespace {

using namespace engine;

// Scenery under "Static" (moved, turned and scaled as a whole): two grey boxes, one of them
// mirrored, a red box, a far grey box in another cell, a see-through box and a switched-off one.
struct Scenery {
  Scene scene;
  GameObject* root;
  std::vector<MeshRenderer*> grey, other;
  MeshRenderer *red, *far, *glass, *off;
  Scenery() {
    root = scene.CreateObject("Static");
    root->SetLocalPosition({1, -0.5f, 2});
    root->SetLocalRotation(EulerDegrees(0, 20, 0));
    root->SetLocalScale({1.5f, 1, 1});
    grey.push_back(Box("Grey", {1.5f, 0.5f, 6}, {0.6f, 0.6f, 0.6f, 1}));
    grey.push_back(Box("Mirrored", {4.5f, 0.5f, 7}, {0.6f, 0.6f, 0.6f, 1}));
    grey[1]->gameObject()->SetLocalScale({-1, 1.5f, 1});
    grey[1]->gameObject()->SetLocalRotation(EulerDegrees(0, 35, 10));
    red = Box("Red", {3, 1, 9}, {0.9f, 0.1f, 0.1f, 1});
    far = Box("Far", {3, 0.5f, 200}, {0.6f, 0.6f, 0.6f, 1});
    glass = Box("Glass", {3, 2, 5}, {0.2f, 0.4f, 0.9f, 0.5f});
    off = Box("Off", {3, 3, 8}, {0.6f, 0.6f, 0.6f, 1});
    off->SetEnabled(false);
  }
  MeshRenderer* Box(const char* name, Vec3 at, Vec4 color) {
    auto* o = scene.CreateObject(name, root);
    o->SetLocalPosition(at);
    auto* r = o->AddComponent<MeshRenderer>();
    r->color = color;
    return r;
  }
  bool Drawn(const MeshRenderer* r) const {
    for (const MeshRenderer* d : RenderWorld::Of(const_cast<Scene&>(scene)).renderers())
      if (d == r) return true;
    return false;
  }
  std::vector<MeshRenderer*> Batches() const {
    std::vector<MeshRenderer*> out;
    for (MeshRenderer* d : RenderWorld::Of(const_cast<Scene&>(scene)).renderers())
      if (d->gameObject()->name() == "Static batch") out.push_back(d);
    return out;
  }
  size_t BatchTriangles() const {
    size_t n = 0;
    for (const MeshRenderer* b : Batches()) n += b->mesh()->TriangleCount();
    return n;
  }
};

TEST(StaticBatch, MergesTheSolidRenderersPerLookAndCell) {
  Scenery s;
  auto* batch = s.root->AddComponent<StaticBatch>();
  EXPECT_EQ(s.Batches().size(), 0u) << "nothing is merged before a frame is drawn";
  RenderWorld::Of(s.scene).CombineStaticBatches();
  EXPECT_EQ(batch->draws(), 3) << "grey near, grey far, red";
  const size_t boxTriangles = s.red->mesh()->TriangleCount();
  EXPECT_EQ(s.BatchTriangles(), 4 * boxTriangles);
  for (MeshRenderer* r : {s.grey[0], s.grey[1], s.red, s.far}) {
    EXPECT_FALSE(s.Drawn(r)) << r->gameObject()->name() << " is drawn twice";
    EXPECT_TRUE(r->enabled());
  }
  EXPECT_TRUE(s.Drawn(s.glass)) << "a blended renderer is sorted with the others, not merged";
  EXPECT_FALSE(s.Drawn(s.off));
  for (MeshRenderer* b : s.Batches()) {
    if (b->color == s.red->color) {
      EXPECT_EQ(b->mesh()->TriangleCount(), boxTriangles);
    }
  }

  RenderWorld::Of(s.scene).CombineStaticBatches();
  EXPECT_EQ(s.Batches().size(), 3u) << "a second frame merges nothing again";
}

TEST(StaticBatch, SwitchingARendererOffOrOnMergesAgain) {
  Scenery s;
  s.root->AddComponent<StaticBatch>();
  RenderWorld& world = RenderWorld::Of(s.scene);
  world.CombineStaticBatches();
  const size_t box = s.red->mesh()->TriangleCount();

  s.red->SetEnabled(false);
  world.CombineStaticBatches();
  EXPECT_EQ(s.Batches().size(), 2u);
  EXPECT_EQ(s.BatchTriangles(), 3 * box);
  EXPECT_FALSE(s.Drawn(s.red));

  s.off->SetEnabled(true);
  s.red->gameObject()->SetActive(true);
  s.red->SetEnabled(true);
  world.CombineStaticBatches();
  EXPECT_EQ(s.BatchTriangles(), 5 * box) << "the one switched on joins, the one back on too";
  EXPECT_FALSE(s.Drawn(s.off));

  s.grey[0]->gameObject()->SetActive(false);
  world.CombineStaticBatches();
  EXPECT_EQ(s.BatchTriangles(), 4 * box);
}

TEST(StaticBatch, WithoutTheBatchTheRenderersDrawThemselvesAgain) {
  Scenery s;
  auto* batch = s.root->AddComponent<StaticBatch>();
  RenderWorld::Of(s.scene).CombineStaticBatches();
  s.root->DestroyComponent(batch);
  EXPECT_TRUE(s.Batches().empty());
  for (MeshRenderer* r : {s.grey[0], s.grey[1], s.red, s.far}) EXPECT_TRUE(s.Drawn(r)) << r->gameObject()->name();

  // The whole scenery going with its batch leaves nothing behind to draw.
  Scenery t;
  t.root->AddComponent<StaticBatch>();
  RenderWorld::Of(t.scene).CombineStaticBatches();
  t.scene.Destroy(t.root);
  EXPECT_TRUE(RenderWorld::Of(t.scene).renderers().empty());
}

// The merged scenery looks as the renderers did: same pixels, the mirrored box's faces the
// right way out (its back faces culled, not its front ones).
TEST(StaticBatch, DrawsWhatTheRenderersDrew) {
  constexpr int kW = 160, kH = 240;
  Screen::Current().width = kW;
  Screen::Current().height = kH;
  std::string error;
  auto off = OffscreenRenderer::Create(kW, kH, &error);
  if (!off) GTEST_SKIP() << "no display for OpenGL: " << error;
  Scenery s;
  auto* cam = s.scene.CreateObject("Camera");
  cam->SetLocalPosition({6, 4, -1});
  cam->LookAt(Vec3(7.5f, 0.5f, 9));
  cam->AddComponent<Camera>();
  s.scene.CreateObject("Sun")->AddComponent<Light>()->gameObject()->SetLocalRotation(EulerDegrees(50, 30, 0));
  off->Render(s.scene);
  const std::vector<uint8_t> apart = off->ReadPixels();
  const int drawsApart = off->renderer().stats().drawCalls;
  s.root->AddComponent<StaticBatch>();
  off->Render(s.scene);
  EXPECT_LT(off->renderer().stats().drawCalls, drawsApart) << "the grey boxes near share a draw";
  const std::vector<uint8_t>& merged = off->ReadPixels();
  int differ = 0;
  for (size_t i = 0; i < merged.size(); ++i) differ += std::abs(int(merged[i]) - int(apart[i])) > 8;
  EXPECT_LT(differ, kW * kH / 500) << "of " << kW * kH * 4 << " channels";
}

}  // namespace
