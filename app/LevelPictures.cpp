// The level pop-up's pictures, drawn by the game's own renderer: each map level's location is
// loaded as the live preview loads it, filmed from the preview camera's framing of its first jump
// with the interface and the racers hidden, and written at half the drawn size (a 2 x 2 average,
// which smooths the edges).
#include "app/LevelPictures.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <vector>

#include "app/Headless.h"
#include "content/Data.h"
#include "desktop/DesktopConsentService.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Offscreen.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "game/GameState.h"
#include "game/MainScene.h"
#include "gameplay/CameraFraming.h"
#include "gameplay/Jump.h"
#include "screens/GameUI.h"
#include "screens/UILevelPopup.h"

namespace {

// Both sides of the off-screen picture are multiplied by this and HalfSize divides by it again, so
// a written file measures kPictureWidth x kPictureHeight exactly.
constexpr int kDrawScale = 2;

// Runs frames until `done` holds; false when `limit` frames went by first.
template <class F>
bool RunUntil(MainScene& game, F done, int limit) {
  // `done` is tested before each frame, so a condition that already holds costs no frame. It is
  // tested once more after the loop, so one met by the very last frame still counts.
  for (int i = 0; i < limit && !done(); ++i) {
    AnswerConsentDialog(game);
    game.gameState->AwaitServiceAnswer();
    game.Frame(engine::Time::kFixedStep);
  }
  return done();
}

// Climbs the parents to the top object. Null gives null, so an absent entry in a keep list matches
// no root.
engine::GameObject* RootOf(engine::GameObject* o) {
  while (o && o->parent()) o = o->parent();
  return o;
}

// Every active scene root but those of `keep` made inactive until the object is gone.
class OnlyRoots {
 public:
  // Roots that were inactive already are passed over and not recorded, so the destructor does not
  // switch on something the game had hidden itself.
  OnlyRoots(engine::Scene& scene, const std::vector<engine::GameObject*>& keep) {
    for (engine::GameObject* root : scene.Roots()) {
      if (!root->activeSelf()) continue;
      bool kept = false;
      // A kept object may sit deep in a tree, so roots are compared: its whole root stays active,
      // siblings included.
      for (engine::GameObject* k : keep) kept = kept || RootOf(k) == root;
      if (kept) continue;
      root->SetActive(false);
      hidden_.emplace_back(root);
    }
  }
  ~OnlyRoots() {
    for (auto& r : hidden_)
      if (auto* o = r.get()) o->SetActive(true);
  }

 private:
  std::vector<engine::Ref<engine::GameObject>> hidden_;
};

// Takes RGBA pixels, four bytes each, in rows without padding. Each channel, alpha included, is
// averaged on its own and rounded down: samples 10, 20, 30 and 41 sum to 101 and give 25.
std::vector<uint8_t> HalfSize(const std::vector<uint8_t>& rgba, int width, int height) {
  const int w = width / kDrawScale, h = height / kDrawScale;
  std::vector<uint8_t> out(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 4; ++c) {
        int sum = 0;
        // With width 8, x = 2 and y = 1, the block covers source columns 4 and 5 of rows 2 and 3;
        // its first red byte is at (2 * 8 + 4) * 4 = 80.
        for (int dy = 0; dy < kDrawScale; ++dy)
          for (int dx = 0; dx < kDrawScale; ++dx)
            sum += rgba[(static_cast<size_t>(y * kDrawScale + dy) * width + (x * kDrawScale + dx)) * 4 + c];
        out[(static_cast<size_t>(y) * w + x) * 4 + c] = static_cast<uint8_t>(sum / (kDrawScale * kDrawScale));
      }
  return out;
}

}  // namespace

// Stops with 1 at the first level that fails; pictures written before it stay on disk.
int RunLevelPictures(const RunOptions& opt, const std::string& dir) {
  namespace fs = std::filesystem;
  // The game lays out and frames for its usual portrait screen, as the live preview does.
  engine::Screen::Current().width = opt.width;
  engine::Screen::Current().height = opt.height;
  DesktopConsentService consent;
  MainSceneOptions so;
  so.dataDir = opt.dataDir;
  so.assetsDir = opt.assetsDir;
  so.seed = opt.seed;
  so.consentService = &consent;
  MainScene game(so);
  GameState& gs = *game.gameState;
  // Both conditions are needed: the start-up can be finished while a location is still loading,
  // and the loop below starts loads of its own and waits on the same flag.
  if (!RunUntil(game, [&] { return gs.startGameFinished && !gs.loadLocationCoroutineRunning; }, 60 * 60)) {
    std::fprintf(stderr, "zandrift: the start-up did not finish\n");
    return 1;
  }
  std::string error;
  engine::RendererOptions ro;
  ro.spriteDirectory = opt.assetsDir + "/sprites";
  auto off = engine::OffscreenRenderer::Create(UILevelPopup::kPictureWidth * kDrawScale, UILevelPopup::kPictureHeight * kDrawScale,
                                               &error, ro);
  if (!off) {
    std::fprintf(stderr, "zandrift: cannot render: %s\n", error.c_str());
    return 1;
  }
  engine::GameObject* camera =
      MakePreviewCamera(game.scene(), "LevelPictureCamera", "",
                        engine::Vec2(UILevelPopup::kPictureWidth * kDrawScale, UILevelPopup::kPictureHeight * kDrawScale));
  camera->GetComponent<engine::Camera>()->targetTexture.clear();
  // The framing takes the aspect of the game's screen, not that of the picture.
  const float aspect = camera::AspectRatio(opt.width, opt.height);
  Data& data = *game.data;
  GameUI& ui = GameUI::Current();
  int written = 0;
  for (int p = 0; p < data.locations.Length(); ++p) {
    Data::Location* location = data.locations[p];
    if (!location || !location->showOnMap) continue;
    for (const auto& level : location->levels) {
      // The first jump's start object supplies the position and rotation the camera is framed
      // from, so a level without one cannot be filmed.
      if (!level || level->jumps.empty() || !level->jumps[0] || !level->jumps[0]->start) {
        std::fprintf(stderr, "zandrift: level %s has no first jump to film\n", level ? level->uid.c_str() : "?");
        return 1;
      }
      gs.LoadLocation(level->location_id, level->sublocationId, level->uid, true, false);
      // The result of this wait is not used; the checks on the content and its location id below
      // decide whether the load succeeded.
      RunUntil(game, [&] { return !gs.loadLocationCoroutineRunning; }, 600);
      // The condition never holds, so exactly two more frames run on the loaded location before it
      // is filmed.
      RunUntil(game, [] { return false; }, 2);
      engine::GameObject* content = data.currentLocation3DObject.get();
      // The object present could still belong to an earlier level's location, so its id is
      // compared as well.
      if (!content || data.currentLocation3DObject_locationId != level->location_id) {
        std::fprintf(stderr, "zandrift: location %d did not load\n", level->location_id);
        return 1;
      }
      content->SetActive(true);
      engine::GameObject* light = ui.levelLight.get();
      if (light) light->SetActive(true);
      engine::GameObject* start = level->jumps[0]->start;
      const camera::Pose pose = camera::PreviewFraming(start->rotation(), start->position(), start->up(), aspect);
      camera->SetRotation(pose.rotation);
      camera->SetPosition(pose.position);
      camera->SetActive(true);
      {
        // The block ends right after the render, so the hidden roots are active again before the
        // next level's frames run.
        OnlyRoots only(game.scene(), {content, light, camera, location->SublocationObject(level->sublocationId)});
        off->Render(game.scene());
      }
      camera->SetActive(false);
      const std::vector<uint8_t> picture = HalfSize(off->ReadPixels(), off->width(), off->height());
      const fs::path path =
          fs::path(dir) / (UILevelPopup::PreviewSprite(level->location_id, level->sublocationId, level->uid) + ".png");
      std::error_code ec;
      // The sprite name may contain folders, so the file's own parent is created and not just
      // `dir`.
      fs::create_directories(path.parent_path(), ec);
      if (!engine::WritePng(path.string(), UILevelPopup::kPictureWidth, UILevelPopup::kPictureHeight, picture.data(), &error)) {
        std::fprintf(stderr, "zandrift: %s\n", error.c_str());
        return 1;
      }
      ++written;
    }
  }
  game.Quit();
  std::printf("level pictures: %d written under %s\n", written, dir.c_str());
  return written > 0 ? 0 : 1;
}
