#pragma once
// The game's window (SDL2) with its OpenGL 3.3 core context: portrait 540 x 960 by default,
// resizable, F11 toggles full screen, vsync. It feeds the mouse, touches and keys to
// engine::Input (pointer 0 is the mouse or the first finger; window pixels, y down; Escape is
// Key::Back) and keeps engine::Screen::Current() at the window's size. Focus lost, minimised and
// the background events of mobile platforms pause the application (ApplicationPauseState); the
// quit event, the window's close and the platform's termination close it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/ApplicationPause.h"

union SDL_Event;

namespace engine {

class Input;
class Renderer;
class Scene;

// Typing, for the focused text field: a piece of UTF-8 text, a backspace or an enter.
struct TextEntry {
  enum Kind : uint8_t { Text, Backspace, Enter } kind = Text;
  std::string text;
};

struct WindowOptions {
  std::string title = "Zandrift";
  int width = 540;  ///< px
  int height = 960;
  bool resizable = true;
  bool fullScreen = false;
  bool vsync = true;
  bool hidden = false;  ///< for off-screen work: a context without a visible window
  int msaaSamples = 0;  ///< multisampling of the window (4 smooths edges on a real GPU)
};

class Window {
 public:
  // Opens the window and makes its context current; none, with `error` set, when there is no
  // display or no OpenGL 3.3 core context.
  static std::unique_ptr<Window> Open(const WindowOptions& options = {}, std::string* error = nullptr);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Reads the waiting events into `input` (call input.BeginFrame() first) and applies a size
  // the game asked for through Screen::SetResolution. False once the window is to close.
  bool PollEvents(Input& input);
  // What PollEvents does with one event (tests hand the window events of their own).
  void HandleEvent(const SDL_Event& event, Input& input);
  void SwapBuffers();
  void MakeCurrent();
  // Writes what was drawn this frame (call after Renderer::RenderFrame, before SwapBuffers) as
  // a PNG; false with the reason in `error`.
  bool WritePng(const std::string& path, std::string* error = nullptr);
  // The same as RGBA8, rows from the top (replay frames).
  void ReadPixels(std::vector<uint8_t>& out);

  // Where typing goes (none: nowhere). RunWindowLoop sends it to the scene's UIEventSystem.
  void SetTextHandler(std::function<void(const TextEntry&)> handler) { textHandler_ = std::move(handler); }
  bool hasTextHandler() const { return static_cast<bool>(textHandler_); }

  // Who hears the application pause and resume (none: nobody).
  void SetPauseListener(ApplicationPauseListener* listener) { pause_.Use(listener); }
  bool applicationPaused() const { return pause_.paused(); }

  void SetFullScreen(bool on);
  bool fullScreen() const { return fullScreen_; }
  int width() const;   ///< drawable pixels
  int height() const;
  bool closeRequested() const { return closeRequested_; }
  void RequestClose() { closeRequested_ = true; }

 private:
  Window() = default;
  struct Impl;
  std::unique_ptr<Impl> impl_;
  bool fullScreen_ = false;
  bool closeRequested_ = false;
  ApplicationPauseState pause_;
  std::function<void(const TextEntry&)> textHandler_;
};

// The window loop: each frame input.BeginFrame(), the window's events, update(real seconds since
// the last frame, at most 0.1), then `scene` drawn and the buffers swapped. The default update
// is scene.Tick(dt). Without a text handler of its own the window's typing goes to the scene's
// UIEventSystem (its focused input field). Runs until the window closes or update returns false; returns the frames
// run.
int RunWindowLoop(Window& window, Renderer& renderer, Scene& scene, Input& input,
                  const std::function<bool(float)>& update = {});

}  // namespace engine
