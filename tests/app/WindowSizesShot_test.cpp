// The world map, the level pop-up, a play (the HUD), the pause dialog and the game-over screen at
// window sizes from narrow portrait to wide landscape, reached by taps as a player reaches them.
// Every button a player could press lies wholly inside the window. Written as
// screenshots/window-<W>x<H>-<screen>.png for a look.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "screens/UIGame.h"
#include "screens/UILevel.h"
#include "ShotFixture.h"

namespace {

using namespace shots;

struct WindowSize {
  int width, height;
};
std::string Name(const WindowSize& s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }

class WindowSizeShot : public ShotTest, public ::testing::WithParamInterface<WindowSize> {
 protected:
  void SetUp() override {
    Open(GetParam().width, GetParam().height);
    if (IsSkipped()) return;
    StartOnTheMap(dir.path());
  }

  static bool OnLevelButton(const engine::GameObject* o) {
    for (; o; o = o->parent())
      if (o->GetComponent<UILevel>()) return true;
    return false;
  }

  // Writes the frame as window-<size>-<name>.png and checks each active, visible button of the
  // interface: inside the window. The map's level buttons scroll up and down with the map, so of
  // them only the ones in view are held to it, and each must fit across the window.
  void ExpectButtonsInWindow(const std::string& name) {
    SCOPED_TRACE(name + " at " + Name(GetParam()));
    Capture("window-" + Name(GetParam()) + "-" + name);
    const int w = GetParam().width, h = GetParam().height;
    int checked = 0;
    std::function<void(engine::GameObject*)> walk = [&](engine::GameObject* o) {
      if (!o->activeInHierarchy()) return;
      auto* button = o->GetComponent<engine::Button>();
      if (button && button->enabled() && engine::GroupStateOf(o).alpha > 0.01f) {
        const PixelRect r = ScreenRectOf(o);
        const bool scrolled = OnLevelButton(o);
        if (!scrolled || (r.y0 >= 0 && r.y1 <= h)) {
          ++checked;
          EXPECT_TRUE(r.x0 >= -1 && r.x1 <= w + 1 && r.y0 >= -1 && r.y1 <= h + 1)
              << "the button " << o->name() << " at " << ToString(r) << " leaves the window";
        } else {
          EXPECT_TRUE(r.x0 >= -1 && r.x1 <= w + 1)
              << "the level button " << o->name() << " at " << ToString(r) << " does not fit across the window";
        }
      }
      for (auto* c : o->children()) walk(c);
    };
    walk(uiRoot());
    EXPECT_GT(checked, 0) << "no button in view";
  }

  // A tap (press and release a frame later) on the middle of `element` as laid out on screen.
  void Tap(const engine::GameObject* element) {
    ASSERT_NE(element, nullptr);
    const PixelRect r = ScreenRectOf(element);
    const float x = (r.x0 + r.x1) * 0.5f, y = (r.y0 + r.y1) * 0.5f;
    Step([&](engine::Input& in) { in.OnPointerDown(x, y); });
    Step([&](engine::Input& in) { in.OnPointerUp(x, y); });
  }

  zdtest::TempDir dir{"window-size-shot"};
};

TEST_P(WindowSizeShot, EveryScreenKeepsItsButtonsInTheWindow) {
  zdtest::RunFrames(*game, 60);  // the map has scrolled to the current level
  ExpectButtonsInWindow("world-map");

  // The first level's button (the open one) opens its pop-up; its close button shuts it.
  UILevel* first = nullptr;
  for (UILevel* l : ui()->UIMainMenu->GetComponentsInChildren<UILevel>(false))
    if (l->locationId == game->data->locations[0]->id && l->levelNumber == 1) first = l;
  ASSERT_NE(first, nullptr);
  Tap(first->gameObject());
  engine::GameObject* popup = ui()->UILevelPopup.get();
  ASSERT_TRUE(StepUntil([&] { return popup->activeInHierarchy(); }, 60)) << "the tap opened no level pop-up";
  for (int i = 0; i < 60; ++i) Step();  // popped in
  ExpectButtonsInWindow("level-popup");
  Tap(popup->FindInDescendants("ButtonClose"));
  ASSERT_TRUE(StepUntil([&] { return !popup->activeInHierarchy(); }, 60)) << "the tap did not close the pop-up";

  // The second level (the first teaches with pauses of its own) in play.
  LoadLevel(1);
  if (HasFatalFailure()) return;
  for (int i = 0; i < 40; ++i) Step();
  ExpectButtonsInWindow("play");

  // The pause button opens the pause dialog; its resume button closes it again.
  UIGame* hud = ui()->UIGame->GetComponent<UIGame>();
  Tap(hud->buttonPause);
  ASSERT_TRUE(StepUntil([&] { return hud->UIPause->activeInHierarchy(); }, 30)) << "the tap did not pause";
  for (int i = 0; i < 30; ++i) Step();
  ExpectButtonsInWindow("pause");
  Tap(hud->UIPause->FindInDescendants("Resume"));
  ASSERT_TRUE(StepUntil([&] { return !hud->UIPause->activeInHierarchy(); }, 60)) << "the tap did not resume";

  PlayByTouchToGameOver();
  if (HasFatalFailure()) return;
  ExpectButtonsInWindow("game-over");
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowSizeShot,
                         ::testing::Values(WindowSize{1000, 700}, WindowSize{720, 960}, WindowSize{540, 960},
                                           WindowSize{1920, 1080}, WindowSize{400, 900}),
                         [](const ::testing::TestParamInfo<WindowSize>& size) { return Name(size.param); });

}  // namespace
