/*
 * Drives coroutines from one wait to the next. Each co_await stores a RoutineWait in the
 * coroutine's promise, and Tick resumes the coroutine once Ready finds that wait over. Start takes
 * the coroutine frame out of its Routine and runs it to its first wait, after which the runner's
 * entry owns the frame until it ends or is killed. The shared done flag outlives the frame, so
 * handles and waiting parents can still read it.
 */
#include "engine/time/Routine.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
  try {
    // Rethrowing is the way to reach the message. As the exception goes no further, the coroutine
    // proceeds to final_suspend and counts as done, and a waiting parent carries on.
    std::rethrow_exception(std::current_exception());
  } catch (const std::exception& e) {
    log::Error("routine stopped by an exception: {}", e.what());
  } catch (...) {
    log::Error("routine stopped by an unknown exception");
  }
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = nullptr;
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

bool Routine::await_suspend(Handle parent) {
  auto& p = parent.promise();
  // Copied before Start, which empties handle_ and may destroy the child's frame.
  std::shared_ptr<bool> childDone = handle_.promise().done;
  // Returning false resumes the parent at once; without a runner the child is not run.
  if (!p.runner) return false;
  p.runner->Start(std::move(*this), p.owner);
  if (*childDone) return false;  // the child finished at once: carry on without a frame's delay
  p.wait = RoutineWait{};
  p.wait.kind = RoutineWait::Kind::Child;
  p.wait.childDone = std::move(childDone);
  return true;
}

void WaitForFrame::await_suspend(Routine::Handle h) const {
  auto& p = h.promise();
  p.wait = RoutineWait{};
  p.wait.kind = RoutineWait::Kind::Frame;
  // Ready needs a strictly greater count: a wait set in frame 10 ends in frame 11.
  p.wait.frame = p.runner ? p.runner->time().frameCount : 0;
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
  auto& p = h.promise();
  p.wait = RoutineWait{};
  p.wait.kind = RoutineWait::Kind::GameTime;
  // An absolute deadline: 0.5 s awaited at time 4.0 ends in the first Tick at 4.5 or later.
  p.wait.until = (p.runner ? p.runner->time().time : 0.0) + seconds;
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
  auto& p = h.promise();
  p.wait = RoutineWait{};
  p.wait.kind = RoutineWait::Kind::RealTime;
  p.wait.until = (p.runner ? p.runner->time().unscaledTime : 0.0) + seconds;
}

void WaitUntil::await_suspend(Routine::Handle h) const {
  auto& p = h.promise();
  p.wait = RoutineWait{};
  p.wait.kind = RoutineWait::Kind::Until;
  p.wait.condition = condition;
}

void WaitWhile::await_suspend(Routine::Handle h) const {
  auto& p = h.promise();
  p.wait = RoutineWait{};
  p.wait.kind = RoutineWait::Kind::Until;
  auto c = condition;
  // Negating a copy of the condition lets this wait share the Until kind.
  p.wait.condition = [c] { return !c(); };
}

RoutineRunner::~RoutineRunner() { Clear(); }

RoutineHandle RoutineRunner::Start(Routine routine, Component* owner) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  auto& p = h.promise();
  // Both must be set before the first resume, because the waits read the runner and a child
  // routine inherits the owner.
  p.runner = this;
  p.owner = owner;
  uint64_t id = nextId_++;
  RoutineHandle handle(id, p.done);
  h.resume();
  // A routine that never waits gets no entry, and its handle already reads as not running.
  if (h.done()) {
    h.destroy();
    return handle;
  }
  entries_.push_back(Entry{id, h, Ref<Component>(owner)});
  return handle;
}

// Entries are only marked here, so loops over entries_ keep their positions. The done flag is
// written first because the promise dies with the frame; a dead entry's promise must not be read.
void RoutineRunner::Kill(Entry& e) {
  if (e.dead) return;
  e.dead = true;
  *e.handle.promise().done = true;
  if (e.handle != running_) e.handle.destroy();  // a routine that stops itself is destroyed by Tick
}

void RoutineRunner::Stop(const RoutineHandle& handle) {
  for (auto& e : entries_)
    if (e.id == handle.id() && !e.dead) Kill(e);
}

void RoutineRunner::StopAllOf(const Component* owner) {
  for (auto& e : entries_)
    if (!e.dead && e.handle.promise().owner == owner) Kill(e);
}

bool RoutineRunner::Ready(const RoutineWait& w) const {
  switch (w.kind) {
    case RoutineWait::Kind::None: return true;
    case RoutineWait::Kind::Frame: return time_.frameCount > w.frame;
    case RoutineWait::Kind::GameTime: return time_.time >= w.until;
    case RoutineWait::Kind::RealTime: return time_.unscaledTime >= w.until;
    case RoutineWait::Kind::Until: return w.condition && w.condition();
    case RoutineWait::Kind::Child: return !w.childDone || *w.childDone;
  }
  return true;
}

void RoutineRunner::Tick() {
  // A routine that calls Tick would otherwise start a nested pass and overwrite running_.
  if (ticking_) return;
  ticking_ = true;
  // Routines started during this pass ran up to their first wait already; they are checked too,
  // but a frame wait set in this frame is not over until the next.
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].dead) continue;
    Component* owner = entries_[i].owner.get();
    if (!owner || !owner->gameObject() || !owner->gameObject()->activeInHierarchy()) {
      // An inactive owner ends the routine for good; activating it again does not resume it.
      Kill(entries_[i]);
      continue;
    }
    if (!Ready(entries_[i].handle.promise().wait)) continue;
    Routine::Handle h = entries_[i].handle;
    running_ = h;
    h.resume();  // may start or stop routines: entries_ may grow, so index again below
    running_ = nullptr;
    // Kill left this frame alone while it was running. It is suspended again now and can be
    // destroyed.
    if (entries_[i].dead) h.destroy();
    else if (h.done()) Kill(entries_[i]);
  }
  // Erasing waits until the pass is over, so the indices above stay valid.
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.dead; }),
                 entries_.end());
  ticking_ = false;
}

void RoutineRunner::Clear() {
  for (auto& e : entries_) Kill(e);
  entries_.clear();
}

size_t RoutineRunner::RunningCount() const {
  // Stopped entries linger until the next Tick, so they are left out of the count.
  return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.dead; }));
}

}  // namespace engine
