/*
 * Opens an SDL window with an OpenGL 3.3 core context, translates its events for the engine and
 * runs the main loop. Open builds the window step by step and gives null with a reason if a step
 * fails. PollEvents applies size requests from Screen, passes each event to HandleEvent, which
 * feeds Input, the text handler and the pause state, and then writes the real size back to Screen.
 * RunWindowLoop repeats polling, updating, drawing and swapping until a close request or until the
 * update callback returns false.
 */
#include "engine/render/Window.h"

#include <SDL2/SDL.h>

#include <array>
#include <string>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/GlDevice.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UIEventSystem.h"

namespace engine {

// Owns the SDL handles. Either may still be null when Open gives up halfway, and the destructor
// copes with that.
struct Window::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  // Which pointer each finger holds; -1 free.
  std::array<SDL_FingerID, Input::kMaxPointers> fingers{};
  // This flag alone decides whether a slot is taken; the id left in `fingers` after a release has
  // no meaning.
  std::array<bool, Input::kMaxPointers> fingerUsed{};
  // The mouse uses pointer 0, so a held button keeps new fingers off that slot.
  bool mouseDown = false;
  int appliedWidth = 0, appliedHeight = 0;

  ~Impl() {
    // The context goes before its window and both before the video subsystem they depend on.
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  int SlotOf(SDL_FingerID id) const {
    for (int i = 0; i < Input::kMaxPointers; ++i)
      if (fingerUsed[i] && fingers[i] == id) return i;
    return -1;
  }
  // Gives the finger the lowest free pointer, or -1 when all are taken. While the mouse button is
  // held the search starts at 1, so the first finger becomes pointer 1.
  int TakeSlot(SDL_FingerID id) {
    for (int i = mouseDown ? 1 : 0; i < Input::kMaxPointers; ++i)
      if (!fingerUsed[i]) {
        fingerUsed[i] = true;
        fingers[i] = id;
        return i;
      }
    return -1;
  }
};

namespace {
// Returns false and leaves `out` unset for keys the engine does not use, so the result must be
// checked before reading it. The Android back button and Escape give the same key.
bool MapKey(SDL_Keycode k, Key& out) {
  switch (k) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: out = Key::Back; return true;
    case SDLK_F11: out = Key::F11; return true;
    case SDLK_SPACE: out = Key::Space; return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: out = Key::Enter; return true;
    case SDLK_LEFT: out = Key::Left; return true;
    case SDLK_RIGHT: out = Key::Right; return true;
    case SDLK_UP: out = Key::Up; return true;
    case SDLK_DOWN: out = Key::Down; return true;
    default: return false;
  }
}
}  // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string* error) {
  auto fail = [&](const std::string& why) -> std::unique_ptr<Window> {
    if (error) *error = why;
    return nullptr;
  };
  // A failure here returns before Impl exists, so its destructor does not quit a subsystem that
  // never started.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(std::string("no display: ") + SDL_GetError());
  std::unique_ptr<Window> w(new Window());
  w->impl_ = std::make_unique<Impl>();  // from here on it closes the video subsystem again
  // SDL falls back to drawing off-screen when there is no display: fine for screenshots, but a
  // window nobody can see is no window.
  const char* driver = SDL_GetCurrentVideoDriver();
  // Returning destroys `w`, and with it whatever has been created so far; the later failures clean
  // up the same way.
  if (!options.hidden && driver && std::string(driver) == "offscreen") return fail("no display");
  // SDL reads these attributes when it creates the window and context, so they have to be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  Uint32 flags = SDL_WINDOW_OPENGL;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
  if (options.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // Shared by the attempt with multisampling and the one without; it sees the attributes in force
  // at the time of the call.
  auto create = [&] {
    return SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                            options.height, flags);
  };
  if (options.msaaSamples > 1) {
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, options.msaaSamples);
    w->impl_->window = create();
    // Multisampling is a wish: if no such window can be had, the attributes are reset and the
    // window is created plain below. Only a failure of that second attempt is an error.
    if (!w->impl_->window) {
      log::Warn("window: no {}x multisampling ({}); without", options.msaaSamples, SDL_GetError());
      SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
      SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
    }
  } else {
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
  }
  if (!w->impl_->window) w->impl_->window = create();
  if (!w->impl_->window) return fail(std::string("window: ") + SDL_GetError());
  w->impl_->context = SDL_GL_CreateContext(w->impl_->window);
  if (!w->impl_->context) return fail(std::string("OpenGL 3.3 core context: ") + SDL_GetError());
  SDL_GL_MakeCurrent(w->impl_->window, w->impl_->context);
  // The swap interval belongs to the current context, hence after SDL_GL_MakeCurrent.
  SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
  log::Debug("window: SDL video driver {}", SDL_GetCurrentVideoDriver());
  w->fullScreen_ = options.fullScreen;
  // A hidden window leaves the global Screen untouched.
  if (!options.hidden) {
    Screen& s = Screen::Current();
    s.width = w->width();
    s.height = w->height();
    s.fullScreen = w->fullScreen_;
    SDL_DisplayMode mode;
    // SDL gives a refresh rate of 0 when it is unknown; the value in Screen then stays.
    if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(w->impl_->window), &mode) == 0 && mode.refresh_rate > 0)
      s.refreshRate = mode.refresh_rate;
    // The request standing at this moment counts as applied, so the first PollEvents does not
    // resize the window that was just opened.
    w->impl_->appliedWidth = s.requestedWidth;
    w->impl_->appliedHeight = s.requestedHeight;
  }
  return w;
}

Window::~Window() = default;

void Window::MakeCurrent() { SDL_GL_MakeCurrent(impl_->window, impl_->context); }
void Window::SwapBuffers() { SDL_GL_SwapWindow(impl_->window); }

// Reads target 0, the one RunWindowLoop draws to. The context is made current first, since GL
// reads from whichever is current on the thread.
void Window::ReadPixels(std::vector<uint8_t>& out) {
  MakeCurrent();
  gpu::ReadPixels(0, width(), height(), out);
}

bool Window::WritePng(const std::string& path, std::string* error) {
  std::vector<uint8_t> px;
  ReadPixels(px);
  return engine::WritePng(path, width(), height(), px.data(), error);
}

// The size of the drawable in pixels, as the renderer needs it. It can differ from the window size
// in which SDL reports the mouse.
int Window::width() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(impl_->window, &w, &h);
  return w;
}

int Window::height() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(impl_->window, &w, &h);
  return h;
}

// The member and Screen change only after SDL has agreed, so on failure both still describe the
// old mode.
void Window::SetFullScreen(bool on) {
  if (SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    log::Error("full screen: {}", SDL_GetError());
    return;
  }
  fullScreen_ = on;
  Screen::Current().fullScreen = on;
}

void Window::HandleEvent(const SDL_Event& e, Input& input) {
  Impl& m = *impl_;
  switch (e.type) {
    case SDL_QUIT: closeRequested_ = true; break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Touches come as finger events; SDL's mouse copies of them are skipped.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      if (e.type == SDL_MOUSEBUTTONDOWN) {
        m.mouseDown = true;
        input.OnPointerDown(static_cast<float>(e.button.x), static_cast<float>(e.button.y), 0);
      } else {
        m.mouseDown = false;
        input.OnPointerUp(static_cast<float>(e.button.x), static_cast<float>(e.button.y), 0);
      }
      break;
    case SDL_MOUSEMOTION:
      // Moves are passed on with the button up as well as down.
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      input.OnPointerMove(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), 0);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Finger positions come as fractions of the window and are scaled to the units of the mouse:
      // 0.25 in a window 1280 wide is x = 320.
      int winW = 1, winH = 1;
      SDL_GetWindowSize(m.window, &winW, &winH);
      float x = e.tfinger.x * static_cast<float>(winW), y = e.tfinger.y * static_cast<float>(winH);
      int slot = m.SlotOf(e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN) {
        // A finger that finds no free slot is ignored, and so are its moves and its release, since
        // SlotOf then gives -1.
        if (slot < 0) slot = m.TakeSlot(e.tfinger.fingerId);
        if (slot >= 0) input.OnPointerDown(x, y, slot);
      } else if (slot >= 0) {
        if (e.type == SDL_FINGERMOTION) {
          input.OnPointerMove(x, y, slot);
        } else {
          input.OnPointerUp(x, y, slot);
          // The slot is freed only after the release has been reported under its number.
          m.fingerUsed[slot] = false;
        }
      }
      break;
    }
    case SDL_TEXTINPUT:
      if (textHandler_) textHandler_(TextEntry{TextEntry::Text, e.text.text});
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Text editing comes before the repeat test below, so a held backspace keeps deleting while
      // Input sees a single press. Enter reaches both the text handler and Input.
      if (textHandler_ && e.type == SDL_KEYDOWN) {
        // Held keys repeat in text.
        if (e.key.keysym.sym == SDLK_BACKSPACE) textHandler_(TextEntry{TextEntry::Backspace, {}});
        if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER)
          textHandler_(TextEntry{TextEntry::Enter, {}});
      }
      if (e.key.repeat) break;
      Key k;
      if (!MapKey(e.key.keysym.sym, k)) break;
      input.OnKey(k, e.type == SDL_KEYDOWN);
      // Input receives F11 as well. Repeats were filtered out above, so holding the key switches
      // the mode once.
      if (k == Key::F11 && e.type == SDL_KEYDOWN) SetFullScreen(!fullScreen_);
      break;
    }
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // Releases that happen while another window has the focus may not be delivered, so all
          // pointers and keys are let go here. A finger still on the screen has lost its slot and
          // counts again only after a new touch.
          input.ReleaseAll();
          m.mouseDown = false;
          m.fingerUsed.fill(false);
          // Losing focus, being minimised and being in the background are separate causes, each
          // set and cleared by its own events.
          pause_.Set(ApplicationPauseState::Cause::FocusLost, true);
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: pause_.Set(ApplicationPauseState::Cause::FocusLost, false); break;
        case SDL_WINDOWEVENT_MINIMIZED: pause_.Set(ApplicationPauseState::Cause::Minimised, true); break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: pause_.Set(ApplicationPauseState::Cause::Minimised, false); break;
        case SDL_WINDOWEVENT_CLOSE: closeRequested_ = true; break;
        default: break;
      }
      break;
    // The events before and after the change set the same value, so receiving both does no harm.
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND: pause_.Set(ApplicationPauseState::Cause::Background, true); break;
    case SDL_APP_WILLENTERFOREGROUND:
    case SDL_APP_DIDENTERFOREGROUND: pause_.Set(ApplicationPauseState::Cause::Background, false); break;
    case SDL_APP_TERMINATING: closeRequested_ = true; break;
    default: break;
  }
}

bool Window::PollEvents(Input& input) {
  Impl& m = *impl_;
  Screen& screen = Screen::Current();
  // The request is compared with the last one applied, not with the real size, so a window resized
  // by the user is not forced back each frame. Requests with a zero or negative side are ignored.
  if ((screen.requestedWidth != m.appliedWidth || screen.requestedHeight != m.appliedHeight) &&
      screen.requestedWidth > 0 && screen.requestedHeight > 0) {
    m.appliedWidth = screen.requestedWidth;
    m.appliedHeight = screen.requestedHeight;
    // The mode is switched first, because the size is set only if the window is then not full
    // screen.
    if (screen.fullScreen != fullScreen_) SetFullScreen(screen.fullScreen);
    if (!fullScreen_) SDL_SetWindowSize(m.window, m.appliedWidth, m.appliedHeight);
  }
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(e, input);
  // Read after the events, so a resize handled just now already counts for this frame.
  screen.width = width();
  screen.height = height();
  return !closeRequested_;
}

// Returns the number of frames drawn. Without an `update` callback the loop ticks the scene
// itself; with one, the callback has to do it if the scene is to advance.
int RunWindowLoop(Window& window, Renderer& renderer, Scene& scene, Input& input,
                  const std::function<bool(float)>& update) {
  int frames = 0;
  // A handler set by the caller is kept. The one installed here holds a reference to the scene and
  // stays on the window after the loop ends, so the scene must outlive any later polling with it.
  if (!window.hasTextHandler())
    window.SetTextHandler([&scene](const TextEntry& t) {
      // The event system is looked up for each entry, so a scene that has none yet, or gets one
      // later, is handled.
      UIEventSystem* events = scene.GetSystem<UIEventSystem>();
      if (!events) return;
      if (t.kind == TextEntry::Text) events->TypeText(t.text);
      else if (t.kind == TextEntry::Backspace) events->TypeBackspace();
      else events->TypeEnter();
    });
  Uint64 last = SDL_GetPerformanceCounter();
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  while (true) {
    // Input starts its frame before the new events are fed in, so they belong to the frame about
    // to run.
    input.BeginFrame();
    if (!window.PollEvents(input)) break;
    Uint64 now = SDL_GetPerformanceCounter();
    float dt = static_cast<float>(static_cast<double>(now - last) / freq);
    last = now;
    // After a stall of 2 s the game advances by only 0.1 s. The rest is dropped, not caught up,
    // since `last` has already moved to `now`.
    if (dt > 0.1f) dt = 0.1f;
    if (update) {
      // Stopping here leaves the current frame undrawn and uncounted.
      if (!update(dt)) break;
    } else {
      scene.Tick(dt);
    }
    renderer.RenderFrame(scene, window.width(), window.height(), 0);
    window.SwapBuffers();
    ++frames;
    // Without vsync keep to the frame rate the game asked for.
    int target = Screen::Current().targetFrameRate;
    if (SDL_GL_GetSwapInterval() == 0 && target > 0) {
      // The time spent covers update, drawing and swap. For 60 frames per second and 5 ms spent
      // the wait is 16.67 - 5 = 11.67 ms, cut to a delay of 11 whole milliseconds; a frame that
      // took too long waits not at all.
      double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / freq;
      double wait = 1.0 / target - spent;
      if (wait > 0) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
    }
  }
  return frames;
}

}  // namespace engine
