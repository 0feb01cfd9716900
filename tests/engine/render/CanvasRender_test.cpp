/*
 * Renders small UI scenes off screen and checks single pixels or counts of bright ones. The
 * fixture writes its sprites to a folder, opens a renderer on that folder, and sets up a camera
 * clearing to black and a canvas; the tests add rects through Rect and Fill, then Draw renders the
 * scene and hands back the pixels. Canvas y points up and pixel y down, which every expected
 * position has to take into account. The fixture's tests are skipped where no OpenGL context can
 * be made, while the image halving and sprite name tests need none.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageFile.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Offscreen.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SpriteCache.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEventSystem.h"

namespace {

using namespace engine;

// 270 x 480 pixels: the 1080 x 1920 canvas at a quarter scale. Canvas point (x, y) is pixel
// (135 + x / 4, 240 - y / 4).
constexpr int kW = 270, kH = 480;

// Holds int and not uint8_t, which gtest would print as characters in a failure message.
struct Rgba {
  int r, g, b, a;
};

class CanvasRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A folder per test: tests run in parallel and each writes its own sprites.
    dir = std::filesystem::path(ZD_BINARY_DIR) / "test-tmp" /
          (std::string("canvas_render_sprites-") + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
           "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // 4 x 4: green on top, blue below.
    std::vector<uint8_t> px;
    // PNG rows run from the top, so rows 0 and 1 are green and rows 2 and 3 blue.
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) px.insert(px.end(), {0, uint8_t(y < 2 ? 255 : 0), uint8_t(y < 2 ? 0 : 255), 255});
    ASSERT_TRUE(WritePng((dir / "two_tone.png").string(), 4, 4, px.data()));
    std::filesystem::create_directories(dir / "ui");
    // The same picture under ui/, where the texture limit must leave it whole.
    ASSERT_TRUE(WritePng((dir / "ui" / "two_tone.png").string(), 4, 4, px.data()));
    // The screen is global and has to match the render target, or canvas units would not map to
    // pixels by the formula above.
    Screen::Current().width = kW;
    Screen::Current().height = kH;
    RendererOptions options;
    options.spriteDirectory = dir.string();
    std::string error;
    off = OffscreenRenderer::Create(kW, kH, &error, options);
    // Skipping in SetUp also skips the test body, so no test runs with a null renderer.
    if (!off) GTEST_SKIP() << "no display for OpenGL: " << error;

    auto* cam = scene.CreateObject("Camera");
    auto* c = cam->AddComponent<Camera>();
    c->clearFlags = CameraClear::SolidColor;
    c->backgroundColor = {0, 0, 0, 1};
    root = scene.CreateObject("Canvas");
    root->AddComponent<RectTransform>();
    canvas = root->AddComponent<Canvas>();
    UIEventSystem::Of(scene).SetInput(nullptr);
  }

  // A null parent means the canvas itself; pos is then the offset of the rect's centre from the
  // canvas centre, in canvas units.
  RectTransform* Rect(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size) {
    auto* o = scene.CreateObject(name, parent ? parent : root);
    auto* r = o->AddComponent<RectTransform>();
    r->SetSizeDelta(size);
    r->SetAnchoredPosition(pos);
    return r;
  }
  Image* Fill(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size, Vec4 color) {
    auto* img = Rect(name, parent, pos, size)->gameObject()->AddComponent<Image>();
    img->color = color;
    return img;
  }
  // The pixels come back by reference, so take what is needed from one frame before drawing the
  // next.
  const std::vector<uint8_t>& Draw() {
    off->Render(scene);
    return off->ReadPixels();
  }
  // Four bytes per pixel, rows from the top: (135, 240) starts at byte (240 * 270 + 135) * 4 =
  // 259740. There is no range check, so x must stay below 270 and y below 480.
  static Rgba At(const std::vector<uint8_t>& px, int x, int y) {
    const uint8_t* p = px.data() + (static_cast<size_t>(y) * kW + x) * 4;
    return {p[0], p[1], p[2], p[3]};
  }
  // Counts in the half-open box from (x0, y0) up to but without (x1, y1). Only red is looked at,
  // so white and red shapes count while green and blue ones do not.
  static int Bright(const std::vector<uint8_t>& px, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (At(px, x, y).r > 128) ++n;
    return n;
  }

  std::filesystem::path dir;
  // Declared before the scene and therefore destroyed after it, so the scene's objects go while
  // the renderer still exists.
  std::unique_ptr<OffscreenRenderer> off;
  Scene scene;
  GameObject* root = nullptr;
  Canvas* canvas = nullptr;
};

TEST_F(CanvasRenderTest, AFillLandsWhereItsRectSays) {
  // Centre (-200, 300), 200 x 100 canvas units: pixels x 60..110, y 152.5..177.5.
  Fill("Box", nullptr, {-200, 300}, {200, 100}, {1, 0, 0, 1});
  const auto& px = Draw();
  // The samples stay about two pixels inside the edges, and those in the loop three or more
  // outside, so rounding at the half-pixel edges cannot decide the result.
  EXPECT_EQ(At(px, 62, 155).r, 255);
  EXPECT_EQ(At(px, 108, 175).r, 255);
  EXPECT_EQ(At(px, 85, 165).g, 0);
  for (auto [x, y] : {std::pair{57, 165}, {113, 165}, {85, 149}, {85, 181}}) EXPECT_EQ(At(px, x, y).r, 0) << x << "," << y;
  // One plain rect must cost one quad.
  EXPECT_EQ(off->renderer().canvasStats().quads, 1);
}

TEST_F(CanvasRenderTest, SpritesKeepTheirTopUpAndAlphaBlends) {
  auto* img = Fill("Sprite", nullptr, {0, 0}, {400, 400}, {1, 1, 1, 1});  // pixels 85..185, 190..290
  img->sprite = "two_tone";
  Fill("Veil", nullptr, {300, -600}, {200, 200}, {1, 1, 1, 0.5f});  // over black
  const auto& px = Draw();
  Rgba top = At(px, 135, 215), bottom = At(px, 135, 265);  // the middles of the halves
  EXPECT_GT(top.g, 200);
  EXPECT_LT(top.b, 50);
  EXPECT_GT(bottom.b, 200);
  EXPECT_LT(bottom.g, 50);
  Rgba veil = At(px, 210, 390);
  // Half-transparent white over black gives 0.5 * 255, about 128, so the blend works on the stored
  // values; in linear light it would come out near 188.
  EXPECT_NEAR(veil.r, 128, 3);
}

TEST_F(CanvasRenderTest, TransparentSpritePixelsLeaveNoDarkFringe) {
  // A white dot in a clear black frame, scaled up over a white backdrop: filtering between the
  // dot and the clear pixels must not darken the backdrop.
  std::vector<uint8_t> px(4 * 4 * 4, 0);
  // Only the middle 2 x 2 pixels are opaque white; the frame keeps zero in colour and alpha.
  for (int y = 1; y < 3; ++y)
    for (int x = 1; x < 3; ++x)
      for (int k = 0; k < 4; ++k) px[(y * 4 + x) * 4 + k] = 255;
  ASSERT_TRUE(WritePng((dir / "dot.png").string(), 4, 4, px.data()));
  Fill("Backdrop", nullptr, {0, 0}, {1080, 1920}, {1, 1, 1, 1});
  Fill("Dot", nullptr, {0, 0}, {400, 400}, {1, 1, 1, 1})->sprite = "dot";
  const auto& out = Draw();
  int darkest = 255;
  for (int y = 190; y < 290; ++y)
    for (int x = 85; x < 185; ++x) darkest = std::min(darkest, At(out, x, y).r);
  // Halfway between dot and frame, colour and alpha are both 0.5. Multiplying by alpha again would
  // give about 64 + 128 = 191 over white, while treating the colour as already multiplied gives
  // 128 + 128, full white. The last two steps are left for rounding.
  EXPECT_GE(darkest, 253);
}

TEST_F(CanvasRenderTest, MasksClipTheirChildren) {
  auto* maskRect = Rect("Mask", nullptr, {0, 0}, {200, 200});  // pixels 110..160, 215..265
  maskRect->gameObject()->AddComponent<RectMask>();
  Fill("Big", maskRect->gameObject(), {0, 0}, {800, 800}, {1, 1, 1, 1});
  const auto& px = Draw();
  // The inside is counted one pixel short of the mask's edge and must be full; the count over the
  // whole frame then shows that nothing of the 200 pixel wide child gets out.
  EXPECT_EQ(Bright(px, 111, 216, 159, 264), 48 * 48);
  EXPECT_EQ(Bright(px, 0, 0, kW, kH), 50 * 50);
}

TEST_F(CanvasRenderTest, TextIsDrawnInsideItsRectAsAligned) {
  auto* r = Rect("Label", nullptr, {0, 0}, {1000, 200});  // pixels 10..260, 215..265
  auto* t = r->gameObject()->AddComponent<Text>();
  t->SetText("HHH");
  t->fontSize = 120;  // 30 px
  t->alignment = TextAlign::MiddleLeft;
  const auto& px = Draw();
  // Splits the rect at its middle, x = 135: three letters at 30 px are short enough to stay within
  // one half.
  int left = Bright(px, 10, 215, 135, 265), right = Bright(px, 135, 215, 260, 265);
  EXPECT_GT(left, 100);
  EXPECT_EQ(right, 0);
  // Leaves one row of slack above and below the rect.
  EXPECT_EQ(Bright(px, 0, 0, kW, 214) + Bright(px, 0, 266, kW, kH), 0);

  t->alignment = TextAlign::MiddleRight;
  const auto& px2 = Draw();
  EXPECT_EQ(Bright(px2, 10, 215, 135, 265), 0);
  // The same letters may land on other fractions of a pixel, which changes their soft edges, so
  // the count may differ by a tenth.
  EXPECT_NEAR(Bright(px2, 135, 215, 260, 265), left, left / 10);
}

TEST_F(CanvasRenderTest, ARawImageShowsItsCamerasTarget) {
  auto* o = scene.CreateObject("PreviewCamera");
  auto* cam = o->AddComponent<Camera>();
  // Camera and image are tied only by this name, so both strings must be equal.
  cam->targetTexture = "preview";
  cam->clearFlags = CameraClear::SolidColor;
  cam->backgroundColor = {0, 1, 0, 1};
  auto* raw = Rect("Preview", nullptr, {0, 0}, {200, 200})->gameObject()->AddComponent<RawImage>();
  raw->texture = "preview";
  const auto& px = Draw();
  Rgba mid = At(px, 135, 240);
  EXPECT_EQ(mid.g, 255);
  EXPECT_EQ(mid.r, 0);
  // Outside the image, which spans x 110 to 160, the window must stay black: the second camera's
  // green may not reach it directly.
  EXPECT_EQ(At(px, 100, 240).g, 0);
}

TEST_F(CanvasRenderTest, RenderTargetsShowTheRightWayUp) {
  // A camera over a green floor looking level: sky above, floor below.
  auto* o = scene.CreateObject("PreviewCamera");
  // One unit up and looking level, so the horizon runs across the middle of the picture.
  o->SetLocalPosition({0, 1, 0});
  auto* cam = o->AddComponent<Camera>();
  cam->targetTexture = "preview";
  cam->targetWidth = cam->targetHeight = 64;
  auto* floor = scene.CreateObject("Floor")->AddComponent<MeshRenderer>();
  PrimitiveDesc plane;
  plane.shape = PrimitiveShape::Plane;
  plane.size = {100, 0, 100};
  floor->SetPrimitive(plane);
  floor->color = {0, 1, 0, 1};
  // A layer of its own lets the window's camera leave the floor out; otherwise green could reach
  // the window without passing through the target.
  floor->gameObject()->layer = 3;
  scene.FindObjectOfType<Camera>()->cullingMask = ~(1u << 3);  // the window's camera stays black
  auto* raw = Rect("Preview", nullptr, {0, 0}, {400, 400})->gameObject()->AddComponent<RawImage>();  // 85..185, 190..290
  raw->texture = "preview";
  const auto& px = Draw();
  // Five pixels inside the upper and lower edge of the image. A picture turned over would swap the
  // two colours.
  Rgba top = At(px, 135, 195), bottom = At(px, 135, 285);
  EXPECT_GT(top.b, top.g) << "sky on top";
  EXPECT_GT(bottom.g, bottom.b + 50) << "floor below";
}

TEST_F(CanvasRenderTest, AModelViewDrawsOnlyItsTargetInItsRect) {
  auto* model = scene.CreateObject("Model");
  // Far to the side of the window's camera, so the box can reach the frame only through the view.
  model->SetLocalPosition({500, 0, 0});
  model->AddComponent<MeshRenderer>()->color = {1, 0, 0, 1};
  auto* view = Rect("View", nullptr, {0, 0}, {400, 400})->gameObject()->AddComponent<ModelView>();
  view->target = model;
  // Relative to the target: the box at x = 500 has to appear in the middle of the view.
  view->cameraPosition = {0, 0, -4};
  view->fieldOfView = 40;
  const auto& px = Draw();
  EXPECT_GT(At(px, 135, 240).r, 100) << "the box in the middle of the view";
  EXPECT_LT(At(px, 88, 193).r, 20) << "the view's corner is clear";
  // Counts the rows above and below the view, which spans y 190 to 290, with five pixels of slack.
  EXPECT_EQ(Bright(px, 0, 0, kW, 185) + Bright(px, 0, 295, kW, kH), 0);
}

TEST_F(CanvasRenderTest, PolylinesAreDrawnAtTheirWidth) {
  auto* line = Rect("Line", nullptr, {0, 0}, {100, 100})->gameObject()->AddComponent<Polyline>();
  // In pixels this runs from (35, 240) to (135, 240) and up to (135, 140).
  line->SetPoints({{-400, 0}, {0, 0}, {0, 400}});  // right to the centre, then up
  line->width = 16;                                 // 4 pixels
  line->color = {1, 1, 1, 1};
  const auto& px = Draw();
  EXPECT_EQ(At(px, 60, 240).r, 255);
  EXPECT_EQ(At(px, 135, 180).r, 255);
  // The line reaches two pixels to each side of y = 240, so six below is clear.
  EXPECT_EQ(At(px, 60, 246).r, 0);
  EXPECT_EQ(At(px, 160, 240).r, 0) << "the line turns at the centre";
  int horizontal = Bright(px, 40, 230, 120, 250);
  // 80 columns of 4 pixels make 320; the tolerance of 80 is one row more or less, for soft edges.
  EXPECT_NEAR(horizontal, 80 * 4, 80);
}

TEST_F(CanvasRenderTest, SpriteBordersComeFromTheSideFile) {
  std::vector<uint8_t> px(8 * 8 * 4, 255);
  ASSERT_TRUE(WritePng((dir / "framed.png").string(), 8, 8, px.data()));
  std::ofstream(dir / "framed.json") << R"({"border": [1, 2, 3, 4]})";
  ASSERT_TRUE(WritePng((dir / "bad_side.png").string(), 8, 8, px.data()));
  // Valid JSON with the wrong type for the border: the sprite must stay usable, with a zero border
  // and a log entry that names it.
  std::ofstream(dir / "bad_side.json") << R"({"border": "wide"})";
  SpriteCache& sprites = off->renderer().canvasRenderer().sprites();
  SpriteMeta meta;
  ASSERT_TRUE(sprites.Meta("framed", meta));
  EXPECT_EQ(meta.size, Vec2(8, 8));
  EXPECT_EQ(meta.border, Vec4(1, 2, 3, 4));
  LogCapture log;
  ASSERT_TRUE(sprites.Meta("bad_side", meta));
  EXPECT_EQ(meta.border, Vec4(0));
  EXPECT_TRUE(log.Contains("bad_side"));
  // Meta reports a missing sprite by its result and logs it; Get falls back to the white sprite,
  // so a caller still gets something to draw.
  EXPECT_FALSE(sprites.Meta("no_such_sprite", meta));
  EXPECT_EQ(log.Count("no_such_sprite"), 1u);
  sprites.Get("no_such_sprite");  // logged once only
  EXPECT_EQ(log.Count("no_such_sprite"), 1u);
  EXPECT_EQ(&sprites.Get("no_such_sprite"), &sprites.White());
}

// Half texture quality: sprites are drawn from textures of half their size, laid out at the
// size of their file; back at full quality they are loaded again whole.
TEST_F(CanvasRenderTest, TextureQualityHalvesSpritesAndKeepsTheirLayoutSize) {
  auto* img = Fill("Sprite", nullptr, {0, 0}, {400, 400}, {1, 1, 1, 1});
  img->sprite = "two_tone";
  SpriteCache& sprites = off->renderer().canvasRenderer().sprites();
  // Halved first and whole second, so the second round proves that the reduced texture is replaced
  // and not kept.
  for (int limit : {1, 0}) {
    SCOPED_TRACE(limit);
    RenderWorld::Of(scene).settings.textureLimit = limit;
    const auto& px = Draw();
    // 4 >> 1 is 2 and 4 >> 0 is 4. The width is read after Draw, which runs with the new limit.
    EXPECT_EQ(sprites.Get("two_tone").width(), 4 >> limit);
    EXPECT_EQ(sprites.Get("ui/two_tone").width(), 4) << "interface art stays whole";
    SpriteMeta meta;
    ASSERT_TRUE(sprites.Meta("two_tone", meta));
    // Layout uses the size of the file, whichever texture is loaded.
    EXPECT_EQ(meta.size, Vec2(4, 4));
    // Filtering blends the halves of a 2 x 2 texture more: the sprite still fills its rect,
    // green on top.
    Rgba top = At(px, 135, 200), bottom = At(px, 135, 280), outside = At(px, 135, 295);
    EXPECT_GT(top.g, 150);
    EXPECT_LT(top.b, 100);
    EXPECT_GT(bottom.b, 150);
    EXPECT_LT(bottom.g, 100);
    EXPECT_EQ(outside.b, 0);
  }
}

TEST(HalveImage, EachPixelIsTheMeanOfThePixelsItCovers) {
  struct Case {
    const char* name;
    int width, height;
    std::vector<uint8_t> grey;  // one value per pixel, alpha 255
    int outWidth, outHeight;
    std::vector<uint8_t> expected;
  };
  // Sizes are rounded up, so 3 becomes 2 and 1 stays 1. In "4 x 2" the right block is (40 + 40 +
  // 40 + 80) / 4 = 50.
  const Case cases[] = {
      {"2 x 2", 2, 2, {0, 100, 200, 100}, 1, 1, {100}},
      {"4 x 2", 4, 2, {0, 0, 40, 40, 0, 0, 40, 80}, 2, 1, {0, 50}},
      {"odd sizes keep their edge", 3, 3, {10, 10, 90, 10, 10, 90, 50, 50, 250}, 2, 2, {10, 90, 50, 250}},
      {"one pixel stays", 1, 1, {77}, 1, 1, {77}},
      {"a row", 3, 1, {0, 100, 30}, 2, 1, {50, 30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ImageRgba in;
    in.width = c.width;
    in.height = c.height;
    for (uint8_t g : c.grey) in.pixels.insert(in.pixels.end(), {g, g, g, 255});
    ImageRgba out = HalveImage(in);
    ASSERT_EQ(out.width, c.outWidth);
    ASSERT_EQ(out.height, c.outHeight);
    std::vector<uint8_t> grey;
    for (size_t i = 0; i < out.pixels.size(); i += 4) {
      grey.push_back(out.pixels[i]);
      // An edge pixel is divided by the number of pixels it really covers. Dividing the lone
      // corner of the 3 x 3 case by four would turn 250 into about 62 and thin its alpha as well.
      EXPECT_EQ(out.pixels[i + 3], 255);
    }
    EXPECT_EQ(grey, c.expected);
  }
  // An empty image has no pixels to average and must come back empty.
  EXPECT_TRUE(HalveImage(ImageRgba{}).empty());
}

TEST(SpriteNames, OnlyPlainRelativeNamesAreRead) {
  struct Case {
    const char* name;
    bool ok;
  } cases[] = {{"button", true},       {"ui/button_play", true}, {"", false},          {"/etc/passwd", false},
               {"../secret", false},   {"ui/../../x", false},    {"ui\\x", false},     {"a..b", false}};
  // Names are looked up below the sprite folder, so absolute paths and backslashes are refused.
  // Two dots in a row are refused anywhere, even in "a..b", which climbs nowhere.
  for (const Case& c : cases) EXPECT_EQ(SpriteCache::ValidName(c.name), c.ok) << c.name;
}

}  // namespace
