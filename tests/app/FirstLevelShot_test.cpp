// A first-time player's first frame of play, drawn as the game draws it: the level under its sky
// with the HUD on top. Written as screenshots/first-level.png, with the same frame without the
// HUD (first-level-no-hud.png), without any interface (first-level-world.png) and without the
// level's content (first-level-bare.png) for a look.
//
// The checks look at regions and colours, never at the character: how it is drawn may change.
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "gameplay/CameraAbove.h"
#include "gameplay/GamePlayer.h"
#include "gameplay/Jump.h"
#include "LayoutFile.h"
#include "ShotFixture.h"

namespace {

using namespace shots;

class FirstLevelShot : public ShotTest {
 protected:
  void SetUp() override {
    ShotTest::SetUp();
    if (IsSkipped()) return;
    StartGame(dir.path());
    ASSERT_TRUE(RunUntil([this] { return InLevel(); }, 1200)) << "the first level did not start";
    zdtest::RunFrames(*game, 60);  // the HUD's cards and texts have settled
    ASSERT_TRUE(InLevel());
    withHud = Capture("first-level");
    ui()->UIGame->SetActive(false);
    noHud = Capture("first-level-no-hud");
    uiRoot()->SetActive(false);
    world = Capture("first-level-world");
    // The location's scenery and the level's own objects (jumps, zones) are separate trees.
    std::vector<engine::GameObject*> level{game->data->currentLocation3DObject.get(), TopOf(JumpObject())};
    for (auto* o : level) o->SetActive(false);
    bare = Capture("first-level-bare");
    for (auto* o : level) o->SetActive(true);
    uiRoot()->SetActive(true);
    ui()->UIGame->SetActive(true);
  }
  static engine::GameObject* TopOf(engine::GameObject* o) {
    while (o && o->parent()) o = o->parent();
    return o;
  }
  engine::GameObject* JumpObject() const {
    Jump* jump = game->data->GetCurrentJump();
    return jump ? jump->gameObject() : nullptr;
  }
  engine::Camera* camera() const { return game->gameState->gameCamera->gameObject()->GetComponent<engine::Camera>(); }
  engine::Ray RayAt(int x, int y) const { return camera()->ScreenPointToRay(engine::Vec2(x + 0.5f, y + 0.5f)); }
  // The sky's colour where the pixel looks, as the sky gradient of the location says.
  Rgb SkyAt(int x, int y) const {
    return ToRgb(engine::SkyColor(engine::RenderWorld::Of(game->scene()).settings.sky, RayAt(x, y).direction));
  }
  // The level geometry the jump starts from: the first mesh of the location's content straight
  // below the start marker.
  engine::MeshRenderer* StartSurface() const {
    Jump* jump = game->data->GetCurrentJump();
    engine::GameObject* content = game->data->currentLocation3DObject.get();
    if (!jump || !jump->start || !content) return nullptr;
    auto& physics = engine::PhysicsWorld::Of(game->scene());
    for (const auto& hit : physics.RaycastAll(jump->start->position() + engine::Vec3(0, 1, 0), {0, -1, 0}, 20.0f)) {
      engine::GameObject* o = hit.collider ? hit.collider->gameObject() : nullptr;
      if (!o || !o->IsChildOf(content)) continue;
      if (auto* mesh = o->GetComponent<engine::MeshRenderer>()) return mesh;
    }
    return nullptr;
  }

  zdtest::TempDir dir{"first-level-shot"};
  Image withHud, noHud, world, bare;
};

TEST_F(FirstLevelShot, IsTheFirstLevelOfAFreshPlayerInPlay) {
  Data* data = game->data;
  Data::Level* level = data->GetCurrentLevel();
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->uid, data->tutorialLevelId1) << "a first run starts in the tutorial level";
  EXPECT_EQ(data->selectedLevelIndex, 0);
  EXPECT_EQ(GameState::currentGameState, gameState::Game);
  EXPECT_TRUE(ui()->UIGame->activeInHierarchy());
  EXPECT_TRUE(game->gameState->gameUIOn);
}

TEST_F(FirstLevelShot, NoFrameIsBlankOrUniform) {
  for (const Image* img : {&withHud, &noHud, &world}) {
    RegionStats s = Stats(*img, img->Bounds());
    EXPECT_GE(s.distinct, 5);
    EXPECT_GT(s.spread, 150);
  }
}

// The upper part, where no level geometry lies in view, shows the location's sky: each pixel the
// gradient's colour for the direction it looks in, so not one flat colour.
TEST_F(FirstLevelShot, TheSkyFillsTheUpperPartWithItsGradient) {
  const PixelRect upper{0, 0, kW, kH / 4};
  int open = 0, matching = 0;
  int topmost = 1 << 30, lowest = -1;
  Rgb topColour, lowColour;
  world.ForEach(upper, [&](int x, int y, Rgb c) {
    if (Distance(c, bare.At(x, y)) > 3) return;  // level geometry covers it
    ++open;
    if (Distance(c, SkyAt(x, y)) > 8) return;
    ++matching;
    if (y < topmost) topmost = y, topColour = c;
    if (y > lowest) lowest = y, lowColour = c;
  });
  ASSERT_GT(open, upper.width() * upper.height() / 20) << "the camera sees hardly any sky";
  EXPECT_GT(matching, open * 19 / 20) << "of " << open << " pixels of open sky";
  EXPECT_GE(Distance(topColour, lowColour), 6) << "the sky is one flat colour (rows " << topmost << ".." << lowest << ")";
}

// Below the horizon lies the level: not sky, and gone when the location's content is hidden.
TEST_F(FirstLevelShot, TheLevelGeometryFillsTheLowerPart) {
  const PixelRect lower{0, kH * 2 / 5, kW, kH};
  EXPECT_GT(Share(world, lower, [&](int x, int y, Rgb c) { return Distance(c, SkyAt(x, y)) > 40; }), 0.95)
      << "the lower part shows sky";
  EXPECT_GT(ChangedShare(world, bare, lower), 0.9) << "hiding the level leaves the lower part as it was";
}

// The platform the jump starts from and each ranked landing zone are in view, each in its own
// colour: where the mesh is drawn (what changes when it alone is hidden) the frame's colour is
// nearer its own colour than any other of them, however the sun lights it.
TEST_F(FirstLevelShot, TheJumpsPlatformAndZonesAreDrawnInTheirColours) {
  engine::MeshRenderer* platform = StartSurface();
  ASSERT_NE(platform, nullptr) << "no level mesh below the jump's start";
  Jump* jump = game->data->GetCurrentJump();
  ASSERT_NE(jump, nullptr);
  ASSERT_FALSE(jump->finish.empty());
  std::vector<engine::MeshRenderer*> meshes{platform};
  for (engine::GameObject* zone : jump->finish) {
    meshes.push_back(zone->GetComponent<engine::MeshRenderer>());
    ASSERT_NE(meshes.back(), nullptr) << zone->name();
  }
  uiRoot()->SetActive(false);
  for (size_t i = 0; i < meshes.size(); ++i) {
    const std::string what = i == 0 ? "the start platform" : "landing zone " + std::to_string(i - 1);
    meshes[i]->SetEnabled(false);
    const Image without = Render();
    meshes[i]->SetEnabled(true);
    long r = 0, g = 0, b = 0;
    int drawn = 0;
    world.ForEach(world.Bounds(), [&](int x, int y, Rgb c) {
      if (Distance(c, without.At(x, y)) <= 30) return;
      r += c.r, g += c.g, b += c.b;
      ++drawn;
    });
    ASSERT_GT(drawn, kW * kH / 200) << what << " is hardly in view";
    const Rgb seen{static_cast<int>(r / drawn), static_cast<int>(g / drawn), static_cast<int>(b / drawn)};
    size_t nearest = 0;
    for (size_t k = 1; k < meshes.size(); ++k)
      if (ChromaDistance(seen, ToRgb(meshes[k]->color)) < ChromaDistance(seen, ToRgb(meshes[nearest]->color))) nearest = k;
    EXPECT_EQ(nearest, i) << what << " is drawn " << seen.r << "," << seen.g << "," << seen.b << ", nearer another's colour";
  }
  uiRoot()->SetActive(true);
}

// The HUD draws its pieces where its layout file puts them: hiding it changes those regions, and
// nothing else.
TEST_F(FirstLevelShot, TheHudDrawsItsPiecesWhereTheLayoutPutsThem) {
  const LayoutFile layout(zdtest::AssetsDir() + "/ui/Game.json");
  struct Piece {
    const char* path;
    double minChanged;
  };
  // The pause button is round, the challenge holder also holds the gaps between its cards.
  const Piece pieces[] = {{"Top/Pause", 0.6}, {"Top/Score", 0.8}, {"Top/Level", 0.7}, {"Challenges", 0.5}};
  for (const auto& p : pieces) {
    const PixelRect where = layout.PixelsOf(p.path);
    const PixelRect laidOut = ScreenRectOf(ui()->UIGame->Find(p.path));
    EXPECT_NEAR(laidOut.x0, where.x0, 2) << p.path << " laid out at " << ToString(laidOut) << ", file " << ToString(where);
    EXPECT_NEAR(laidOut.y0, where.y0, 2) << p.path;
    EXPECT_NEAR(laidOut.x1, where.x1, 2) << p.path;
    EXPECT_NEAR(laidOut.y1, where.y1, 2) << p.path;
    EXPECT_GT(ChangedShare(withHud, noHud, where.Inset(3)), p.minChanged) << p.path << " at " << ToString(where);
  }
  // The level's challenges: one card each, inside the holder, each drawn.
  const PixelRect holder = layout.PixelsOf("Challenges");
  int cards = 0;
  for (engine::GameObject* card : ui()->UIGame->Find("Challenges")->children()) {
    if (!card->activeInHierarchy()) continue;
    ++cards;
    const PixelRect r = ScreenRectOf(card);
    EXPECT_GE(r.x0, holder.x0 - 1);
    EXPECT_LE(r.x1, holder.x1 + 1);
    EXPECT_GE(r.y0, holder.y0 - 1);
    EXPECT_LE(r.y1, holder.y1 + 1) << "card " << cards << " at " << ToString(r) << " below the holder";
    EXPECT_GT(ChangedShare(withHud, noHud, r.Inset(4)), 0.8) << "card " << cards << " at " << ToString(r);
  }
  EXPECT_EQ(cards, static_cast<int>(game->data->GetCurrentLevel()->challenges.size()));
  // The bottom left holds no HUD piece on this level.
  EXPECT_LT(ChangedShare(withHud, noHud, {0, kH - 160, 200, kH}), 0.01);
}

}  // namespace
