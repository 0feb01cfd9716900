/*
 * Runs the life of scene objects and their components, from creation through the frame loop to
 * deferred freeing. Tick starts queued components, runs the fixed steps, then updates, routines,
 * systems and late updates, and ends in FlushDestroyed. Destruction has two stages: callbacks run
 * and flags are set at once, while the scene keeps the memory until the flush, so a walk in
 * progress can still read its raw pointers. SyncHooks matches the hook lists to a component's
 * live, started and destroyed flags, so it has to follow a change of them.
 */
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Log.h"

namespace engine {

namespace {
Scene* g_current = nullptr;
// At a fixedDeltaTime of 0.02 this allows at most 0.4 s of simulation per frame. Tick drops the
// time left over, so one slow frame does not load the next with its backlog.
constexpr int kMaxFixedStepsPerFrame = 20;
}  // namespace

Scene::Scene() : previousCurrent_(g_current) { g_current = this; }

Scene::~Scene() {
  // Tear down as a quit does: every object is destroyed, so singletons let go of themselves.
  for (auto* root : Roots()) DestroyRecursive(root);
  routines_.Clear();
  FlushDestroyed();
  objects_.clear();
  // Systems outlive the objects, so OnDestroy and component destructors can still reach them
  // through GetSystem.
  systems_.clear();
  if (g_current == this) g_current = previousCurrent_;
}

Scene* Scene::Current() { return g_current; }

GameObject* Scene::CreateObject(const std::string& name, GameObject* parent) {
  auto obj = std::make_shared<GameObject>(*this, name);
  GameObject* raw = obj.get();
  objects_.push_back(std::move(obj));
  if (parent) {
    raw->parent_ = parent;
    parent->children_.push_back(raw);
    raw->activeInHierarchy_ = parent->activeInHierarchy_;
  }
  return raw;
}

void Scene::Destroy(GameObject* obj) {
  if (!obj || obj->destroyed_) return;
  DestroyRecursive(obj);
  if (obj->parent_) {
    obj->parent_->RemoveChild(obj);
    obj->parent_ = nullptr;
    obj->MarkWorldStale();
  }
}

// Children go before the object's own components and the object is flagged last, so a handle to
// the owner still resolves during OnDestroy. Both lists are copied because callbacks may change
// them; the component copy also shares ownership for the length of the calls.
void Scene::DestroyRecursive(GameObject* obj) {
  if (obj->destroyed_) return;
  std::vector<GameObject*> kids = obj->children_;
  for (auto* ch : kids) DestroyRecursive(ch);
  for (auto& c : std::vector<std::shared_ptr<Component>>(obj->components_)) DestroyComponentNow(c.get());
  obj->destroyed_ = true;
  obj->activeInHierarchy_ = false;
  pendingDestroy_ = true;
}

// live_ drops first, so the component is off the hook lists before OnDisable runs. One that never
// awoke gets no OnDestroy. The second SyncHooks matters if a callback made the component live
// again: destroyed_ now rules it out.
void Scene::DestroyComponentNow(Component* c) {
  if (c->destroyed_) return;
  routines_.StopAllOf(c);
  if (c->live_) {
    c->live_ = false;
    SyncHooks(c);
    c->OnDisable();
  }
  if (c->awoken_) c->OnDestroy();
  c->destroyed_ = true;
  SyncHooks(c);
  pendingDestroy_ = true;
}

void Scene::QueueStart(Component* c) {
  if (c->startQueued_ || c->started_) return;
  c->startQueued_ = true;
  startQueue_.push_back(c);
}

void Scene::RunStarts() {
  // Start may add components that queue their own Start: they run in this same pass.
  for (size_t i = 0; i < startQueue_.size(); ++i) {
    Component* c = startQueue_[i];
    c->startQueued_ = false;
    if (c->destroyed_ || c->started_) continue;
    if (!c->IsActiveAndEnabled()) continue;  // queued again when it becomes live
    c->started_ = true;
    SyncHooks(c);
    c->Start();
  }
  startQueue_.clear();
}

// Bit h stands for list h in both masks: with lacksHooks_ at 5 (binary 101), a running component
// is wanted only on list 1, Update.
void Scene::SyncHooks(Component* c) {
  const bool runs = c->live_ && c->started_ && !c->destroyed_;
  for (int h = 0; h < kHookCount; ++h) {
    const uint8_t bit = uint8_t(1u << h);
    const bool want = runs && !(c->lacksHooks_ & bit);
    if (want == bool(c->inHooks_ & bit)) continue;
    if (want) InsertHook(h, c);
    else RemoveHook(h, c);
  }
}

std::vector<Component*>::iterator Scene::BySerial(std::vector<Component*>& v, uint64_t serial) {
  return std::lower_bound(v.begin(), v.end(), serial,
                          [](const Component* a, uint64_t s) { return a->serial_ < s; });
}

void Scene::InsertHook(int h, Component* c) {
  HookEntries& list = hooks_[h];
  auto it = BySerial(list.items, c->serial_);
  const ptrdiff_t at = it - list.items.begin();
  list.items.insert(it, c);
  c->inHooks_ |= uint8_t(1u << h);
  // Say a walk over serials 3, 7, 9 is at index 1, running 7. Inserting 5 pushes 7 to index 2 and
  // the cursor follows, so 7 is not run twice; inserting 8 at index 2 leaves the cursor alone, and
  // 8 is still reached.
  for (ptrdiff_t* cursor : list.cursors)
    if (at <= *cursor) ++*cursor;
}

void Scene::RemoveHook(int h, Component* c) {
  HookEntries& list = hooks_[h];
  auto it = BySerial(list.items, c->serial_);
  assert(it != list.items.end() && *it == c && "a component marked on a hook list is on it");
  const ptrdiff_t at = it - list.items.begin();
  list.items.erase(it);
  c->inHooks_ &= uint8_t(~(1u << h));
  // Removing the entry being run steps the cursor back, and the walk's ++i then lands on its
  // successor. At index 0 that gives -1, which is why cursors are signed.
  for (ptrdiff_t* cursor : list.cursors)
    if (at <= *cursor) --*cursor;
}

template <typename F>
void Scene::WalkHook(Hook hook, F&& f) {
  // Components created during the walk are not started yet, so not on the list.
  const int h = int(hook);
  HookEntries& list = hooks_[h];
  const uint8_t bit = uint8_t(1u << h);
  ptrdiff_t i = 0;
  list.cursors.push_back(&i);
  for (; i < ptrdiff_t(list.items.size()); ++i) {
    Component* c = list.items[size_t(i)];
    f(c);
    // The base version ran: the component does not override this hook.
    if ((c->lacksHooks_ & bit) && (c->inHooks_ & bit)) RemoveHook(h, c);
  }
  assert(list.cursors.back() == &i);
  list.cursors.pop_back();
}

template <typename F>
void Scene::ForEachLive(F&& f) {
  // Components created during the pass wait for the next frame (after their Start).
  size_t n = components_.size();
  for (size_t i = 0; i < n && i < components_.size(); ++i) {
    Component* c = components_[i];
    if (c->destroyed_ || !c->live_ || !c->started_) continue;
    f(c);
  }
}

void Scene::Tick(float realDeltaTime) {
  if (realDeltaTime < 0) realDeltaTime = 0;
  time_.frameCount++;
  time_.unscaledDeltaTime = realDeltaTime;
  time_.unscaledTime += realDeltaTime;
  // The cap applies before the scale: with maximumDeltaTime 0.1 and timeScale 0.5, a 0.25 s frame
  // advances time by 0.05 but unscaledTime by the full 0.25.
  float scaled = std::min(realDeltaTime, time_.maximumDeltaTime) * time_.timeScale;
  time_.deltaTime = scaled;
  time_.time += scaled;

  RunStarts();
  fixedAccumulator_ += scaled;
  int steps = 0;
  // Rounding can leave the sum a hair below a full step. This tolerance runs the step anyway, and
  // the tiny negative remainder is set to 0 after the loop.
  const double eps = 1e-7;
  while (fixedAccumulator_ + eps >= time_.fixedDeltaTime && time_.fixedDeltaTime > 0) {
    fixedAccumulator_ -= time_.fixedDeltaTime;
    if (++steps > kMaxFixedStepsPerFrame) {
      fixedAccumulator_ = 0;
      break;
    }
    time_.inFixedStep = true;
    time_.fixedTime += time_.fixedDeltaTime;
    time_.deltaTime = time_.fixedDeltaTime;
    WalkHook(Hook::FixedUpdate, [](Component* c) { c->FixedUpdate(); });
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->FixedStep(time_.fixedDeltaTime);
    time_.inFixedStep = false;
    time_.deltaTime = scaled;
    RunStarts();
  }
  if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;

  RunStarts();
  WalkHook(Hook::Update, [](Component* c) { c->Update(); });
  routines_.Tick();
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->Update();  // a system may add another
  WalkHook(Hook::LateUpdate, [](Component* c) { c->LateUpdate(); });
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->LateFrame();
  FlushDestroyed();
}

void Scene::SendApplicationPause(bool paused) {
  ForEachLive([paused](Component* c) { c->OnApplicationPause(paused); });
}

void Scene::SendApplicationQuit() {
  ForEachLive([](Component* c) { c->OnApplicationQuit(); });
}

// The raw-pointer lists are pruned first: their predicates read destroyed_ through pointers that
// may dangle once the owning lists let go. Hook lists need no pass, as DestroyComponentNow already
// took the component off.
void Scene::FlushDestroyed() {
  if (!pendingDestroy_) return;
  pendingDestroy_ = false;
  components_.erase(std::remove_if(components_.begin(), components_.end(),
                                   [](Component* c) { return c->destroyed_; }),
                    components_.end());
  ++componentsVersion_;
  startQueue_.erase(std::remove_if(startQueue_.begin(), startQueue_.end(),
                                   [](Component* c) { return c->destroyed_; }),
                    startQueue_.end());
  for (auto& o : objects_) {
    auto& comps = o->components_;
    comps.erase(std::remove_if(comps.begin(), comps.end(),
                               [](const std::shared_ptr<Component>& c) { return c->destroyed_; }),
                comps.end());
  }
  objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                [](const std::shared_ptr<GameObject>& o) { return o->destroyed_; }),
                 objects_.end());
}

std::vector<GameObject*> Scene::Roots() const {
  std::vector<GameObject*> out;
  for (auto& o : objects_)
    if (!o->destroyed_ && !o->parent_) out.push_back(o.get());
  return out;
}

// A path must begin at a root: for "A/B/C" an active root named A is asked for "B/C", and a miss
// moves on to the next root of that name. A plain name matches at any depth, earliest created
// first.
GameObject* Scene::Find(const std::string& name) const {
  size_t slash = name.find('/');
  std::string head = name.substr(0, slash);
  for (auto& o : objects_) {
    if (o->destroyed_ || !o->activeInHierarchy_) continue;
    if (slash == std::string::npos) {
      if (o->name_ == name) return o.get();
    } else if (!o->parent_ && o->name_ == head) {
      GameObject* f = o->Find(name.substr(slash + 1));
      if (f && f->activeInHierarchy_) return f;
    }
  }
  return nullptr;
}

size_t Scene::ObjectCount() const {
  return static_cast<size_t>(std::count_if(objects_.begin(), objects_.end(),
                                           [](const std::shared_ptr<GameObject>& o) { return !o->destroyed_; }));
}

}  // namespace engine
