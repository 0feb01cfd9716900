#pragma once
// Timed routines as C++20 coroutines. A member returning engine::Routine, written with co_await,
// started through its component (Component::StartRoutine) so that it stops with it:
//
//   engine::Routine Blink() {
//     co_await engine::WaitForSeconds(0.6f);      // game time
//     co_await engine::WaitForSecondsRealtime(1);  // unscaled time
//     co_await engine::WaitForFrame();             // the next frame
//     co_await engine::WaitUntil([&] { return ready; });
//     co_await Other();                            // runs another routine to its end
//   }
//
// A routine runs at once up to its first wait; afterwards it resumes in the routine pass of a
// frame, after the updates.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Object.h"

namespace engine {

struct Time;
class Component;
class RoutineRunner;

struct RoutineWait {
  enum class Kind { None, Frame, GameTime, RealTime, Until, Child };
  Kind kind = Kind::None;
  uint64_t frame = 0;
  double until = 0.0;
  std::function<bool()> condition;
  std::shared_ptr<bool> childDone;
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    std::shared_ptr<bool> done = std::make_shared<bool>(false);
    RoutineRunner* runner = nullptr;
    Component* owner = nullptr;

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept {
      *done = true;
      return {};
    }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  Handle Release() {
    Handle h = handle_;
    handle_ = nullptr;
    return h;
  }

  // Awaiting a routine runs it (with the awaiting routine's owner) and resumes when it ends.
  bool await_ready() const noexcept { return false; }
  bool await_suspend(Handle parent);
  void await_resume() const noexcept {}

 private:
  Handle handle_ = nullptr;
};

// Identifies a started routine; reads as not running once it ended or was stopped.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  RoutineHandle(uint64_t id, std::shared_ptr<bool> done) : id_(id), done_(std::move(done)) {}
  bool Running() const { return done_ && !*done_; }
  uint64_t id() const { return id_; }

 private:
  uint64_t id_ = 0;
  std::shared_ptr<bool> done_;
};

struct WaitForFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct WaitForSeconds {
  explicit WaitForSeconds(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
  explicit WaitForSecondsRealtime(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct WaitUntil {
  explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
  std::function<bool()> condition;
  bool await_ready() const { return condition(); }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct WaitWhile {
  explicit WaitWhile(std::function<bool()> c) : condition(std::move(c)) {}
  std::function<bool()> condition;
  bool await_ready() const { return !condition(); }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Runs the routines of one scene.
class RoutineRunner {
 public:
  explicit RoutineRunner(const Time& time) : time_(time) {}
  ~RoutineRunner();
  RoutineRunner(const RoutineRunner&) = delete;
  RoutineRunner& operator=(const RoutineRunner&) = delete;

  RoutineHandle Start(Routine routine, Component* owner);
  void Stop(const RoutineHandle& handle);
  void StopAllOf(const Component* owner);
  // Resumes every routine whose wait is over, and drops those whose owner is gone or inactive.
  void Tick();
  void Clear();

  const Time& time() const { return time_; }
  size_t RunningCount() const;

 private:
  struct Entry {
    uint64_t id;
    Routine::Handle handle;
    Ref<Component> owner;
    bool dead = false;
  };
  bool Ready(const RoutineWait& w) const;
  void Kill(Entry& e);

  const Time& time_;
  std::vector<Entry> entries_;
  Routine::Handle running_ = nullptr;  // the routine being resumed; it is destroyed after it yields
  uint64_t nextId_ = 1;
  bool ticking_ = false;
};

}  // namespace engine
