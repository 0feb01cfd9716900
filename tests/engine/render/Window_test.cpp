/*
 * Drives a real but hidden SDL window by pushing made-up events onto SDL's queue, polling them
 * into an Input and checking the pointer, key and text state that results. Separate tests cover
 * opening without a display, saving the drawn frame as a PNG and running the frame loop. Where no
 * window can be opened, the tests that need one skip instead of failing.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <filesystem>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/platform/Screen.h"
#include "engine/render/Window.h"

namespace {

using namespace engine;

// Opens a hidden window for each test and polls once, so that start-up events are not mistaken for
// the test's own. The static helpers only queue events; nothing reaches the input until Poll runs.
class WindowInput : public ::testing::Test {
 protected:
  void SetUp() override {
    WindowOptions o;
    o.hidden = true;
    o.vsync = false;
    std::string error;
    window = Window::Open(o, &error);
    if (!window) GTEST_SKIP() << "no display: " << error;
    Poll();  // whatever the window system sent on opening
  }
  // One call stands for one frame. BeginFrame has to come first, so that pressed and released
  // states describe only the events of this poll.
  void Poll() {
    input.BeginFrame();
    window->PollEvents(input);
  }
  // SDL_PushEvent copies the event, so a local one is enough. The last argument names the mouse
  // device; SDL_TOUCH_MOUSEID marks mouse events that SDL makes up from touches.
  static void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
  }
  // SDL gives finger positions as fractions of the window from 0 to 1, not in pixels.
  static void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    SDL_PushEvent(&e);
  }
  static void KeyEvent(Uint32 type, SDL_Keycode k) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = k;
    SDL_PushEvent(&e);
  }
  std::unique_ptr<Window> window;
  Input input;
};

TEST_F(WindowInput, MouseIsPointerZeroAndTouchCopiesAreSkipped) {
  Mouse(SDL_MOUSEBUTTONDOWN, 100, 200);
  // This press comes later in the queue, so if it were not skipped the pointer would end at (5, 5)
  // instead of (100, 200).
  Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_TOUCH_MOUSEID);
  Poll();
  EXPECT_TRUE(input.PointerPressed(0));
  EXPECT_EQ(input.PointerPosition(0), Vec2(100, 200));
  Mouse(SDL_MOUSEBUTTONUP, 120, 210);
  Poll();
  EXPECT_TRUE(input.PointerReleased(0));
  EXPECT_EQ(input.PointerPosition(0), Vec2(120, 210));
}

TEST_F(WindowInput, FingersTakePointersInWindowPixels) {
  const float w = static_cast<float>(window->width()), h = static_cast<float>(window->height());
  Finger(SDL_FINGERDOWN, 42, 0.5f, 0.25f);
  Finger(SDL_FINGERDOWN, 43, 0.1f, 0.1f);
  Poll();
  EXPECT_TRUE(input.PointerHeld(0)) << "the first finger is pointer 0";
  EXPECT_TRUE(input.PointerHeld(1));
  EXPECT_EQ(input.TouchCount(), 2);
  // The fraction is scaled by the window size, with one pixel allowed for rounding.
  EXPECT_NEAR(input.PointerPosition(0).x, w * 0.5f, 1.0f);
  EXPECT_NEAR(input.PointerPosition(0).y, h * 0.25f, 1.0f);
  // Lifting finger 42 frees pointer 0 only. Finger 43 keeps pointer 1 and does not move down to
  // fill the gap.
  Finger(SDL_FINGERUP, 42, 0.5f, 0.25f);
  Poll();
  EXPECT_TRUE(input.PointerReleased(0));
  EXPECT_TRUE(input.PointerHeld(1));
  // Pointer 0 is free again for the next finger.
  Finger(SDL_FINGERDOWN, 44, 0.2f, 0.2f);
  Poll();
  EXPECT_TRUE(input.PointerPressed(0));
}

TEST_F(WindowInput, EscapeIsBackAndLosingFocusReleasesAll) {
  KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE);
  Mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
  Poll();
  EXPECT_TRUE(input.KeyDown(Key::Back));
  // No key-up or button-up event is queued, so the releases checked below can come only from the
  // loss of focus.
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  SDL_PushEvent(&e);
  Poll();
  EXPECT_TRUE(input.PointerReleased(0));
  EXPECT_TRUE(input.KeyUp(Key::Back));
  EXPECT_EQ(Screen::Current().width, window->width());
}

TEST_F(WindowInput, TypingGoesToTheTextHandler) {
  std::vector<std::string> got;
  window->SetTextHandler([&](const TextEntry& t) {
    // Records entries in order of arrival; a kind that is neither Text nor Backspace is logged as
    // enter.
    got.push_back(t.kind == TextEntry::Text ? t.text : t.kind == TextEntry::Backspace ? "<bs>" : "<enter>");
  });
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  // The string holds a two-byte UTF-8 character, which must reach the handler with both bytes
  // intact. The copy is bounded by the event's fixed-size buffer.
  SDL_strlcpy(e.text.text, "h\xC3\xA9", sizeof e.text.text);
  SDL_PushEvent(&e);
  KeyEvent(SDL_KEYDOWN, SDLK_BACKSPACE);
  KeyEvent(SDL_KEYDOWN, SDLK_RETURN);
  Poll();
  EXPECT_EQ(got, (std::vector<std::string>{"h\xC3\xA9", "<bs>", "<enter>"}));
  // Return serves both paths: the text handler got its entry and the key state is set as well.
  EXPECT_TRUE(input.KeyDown(Key::Enter));
}

TEST_F(WindowInput, QuitEndsTheLoop) {
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
  // Done by hand instead of through Poll, which discards the result of PollEvents that is needed
  // here.
  input.BeginFrame();
  EXPECT_FALSE(window->PollEvents(input));
  EXPECT_TRUE(window->closeRequested());
}

}  // namespace

namespace {

// Without a display SDL draws off-screen: good for screenshots, refused for the game's window.
TEST(WindowOpen, NoVisibleWindowWithoutADisplay) {
  const char* old = SDL_getenv("SDL_VIDEODRIVER");
  // Copied at once, because the pointer from SDL_getenv may not stay valid after the variable is
  // changed.
  std::string saved = old ? old : "";
  SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
  std::string error;
  auto visible = engine::Window::Open({}, &error);
  engine::WindowOptions hidden;
  hidden.hidden = true;
  std::string hiddenError;
  auto offscreen = engine::Window::Open(hidden, &hiddenError);
  // The driver setting is put back before the checks, so the skip below cannot leave later tests
  // running on the offscreen driver.
  if (saved.empty()) SDL_setenv("SDL_VIDEODRIVER", "", 1);
  else SDL_setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
  EXPECT_EQ(visible, nullptr);
  EXPECT_NE(error.find("no display"), std::string::npos) << error;
  if (!offscreen) GTEST_SKIP() << "no off-screen OpenGL here: " << hiddenError;
}

}  // namespace

namespace {

TEST(WindowShot, WritesTheFrameDrawnInTheWindow) {
  engine::WindowOptions o;
  o.hidden = true;
  o.width = 64;
  o.height = 48;
  std::string error;
  auto window = engine::Window::Open(o, &error);
  if (!window) GTEST_SKIP() << "no display: " << error;
  auto renderer = engine::Renderer::Create({}, &error);
  ASSERT_NE(renderer, nullptr) << error;
  engine::Scene scene;
  auto* cam = scene.CreateObject("Cam")->AddComponent<engine::Camera>();
  cam->clearFlags = engine::CameraClear::SolidColor;
  cam->backgroundColor = {1, 0.5f, 0, 1};
  renderer->RenderFrame(scene, window->width(), window->height());
  auto path = std::filesystem::path(ZD_BINARY_DIR) / "window_shot.png";
  ASSERT_TRUE(window->WritePng(path.string(), &error)) << error;
  engine::ImageRgba img;
  ASSERT_TRUE(engine::LoadImageFile(path.string(), img));
  ASSERT_EQ(img.width, window->width());
  EXPECT_EQ(img.pixels[0], 255);
  // 0.5 * 255 is 127.5, so rounding up or down are both accepted.
  EXPECT_NEAR(img.pixels[1], 128, 1);
  EXPECT_EQ(img.pixels[2], 0);
}

}  // namespace

namespace {

TEST(WindowLoop, RunsFramesUntilTheUpdateSaysStop) {
  engine::WindowOptions o;
  o.hidden = true;
  o.vsync = false;
  std::string error;
  auto window = engine::Window::Open(o, &error);
  if (!window) GTEST_SKIP() << "no display: " << error;
  auto renderer = engine::Renderer::Create({}, &error);
  ASSERT_NE(renderer, nullptr) << error;
  engine::Scene scene;
  engine::Input input;
  int updates = 0;
  // The update returns true twice and false on its third call. That last call ends the loop
  // without counting as a frame, hence 3 updates but 2 frames. The step passed in must stay
  // between 0 and 0.1 seconds.
  int frames = engine::RunWindowLoop(*window, *renderer, scene, input, [&](float dt) {
    EXPECT_GE(dt, 0.0f);
    EXPECT_LE(dt, 0.1f);
    scene.Tick(dt);
    return ++updates < 3;
  });
  EXPECT_EQ(updates, 3);
  EXPECT_EQ(frames, 2);
  EXPECT_TRUE(window->hasTextHandler()) << "typing goes to the scene's text fields";
}

}  // namespace
