#pragma once
// A scene: owns its objects, runs the frame (fixed steps, updates, routines, late updates) and
// holds the systems that step with it (physics, tweens).
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/time/Routine.h"
#include "engine/time/Time.h"

namespace engine {

// Something that steps with the scene. The physics world and the tween runner are systems.
class SceneSystem {
 public:
  virtual ~SceneSystem() = default;
  virtual void FixedStep(float dt) {}  ///< after the FixedUpdates of each fixed step
  virtual void Update() {}             ///< after the routine pass, before the late updates
  virtual void LateFrame() {}          ///< after the late updates
};

class Scene {
 public:
  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // The most recently created scene still alive (the game has one at a time; tests make fresh
  // ones).
  static Scene* Current();

  GameObject* CreateObject(const std::string& name, GameObject* parent = nullptr);
  // Destroys the object, its children and their components: handles read none at once, memory
  // goes at the end of the frame.
  void Destroy(GameObject* obj);

  // One frame of `realDeltaTime` seconds of real time (headless runs pass exactly 1/60).
  void Tick(float realDeltaTime);
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  RoutineRunner& routines() { return routines_; }

  void SendApplicationPause(bool paused);
  void SendApplicationQuit();

  // Lookups over live objects.
  std::vector<GameObject*> Roots() const;
  GameObject* Find(const std::string& name) const;  // active objects only; "A/B" paths allowed
  template <typename T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (auto* c : components_)
      if (!c->IsDestroyed() && (includeInactive || c->IsActiveAndEnabled()))
        if (auto* t = ComponentCast<T>(c)) return t;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (auto* c : components_)
      if (!c->IsDestroyed() && (includeInactive || c->IsActiveAndEnabled()))
        if (auto* t = ComponentCast<T>(c)) out.push_back(t);
    return out;
  }
  size_t ObjectCount() const;
  // The components each per-frame hook runs on (started, live, overriding it), in creation order.
  enum class Hook : uint8_t { FixedUpdate, Update, LateUpdate };
  static constexpr int kHookCount = 3;
  const std::vector<Component*>& HookList(Hook h) const { return hooks_[int(h)].items; }
  // Calls f on each component that joined the scene since `mark` (0, or what the last call
  // returned), destroyed or not, in creation order; returns the mark for the next call. With
  // componentsVersion it lets a system keep its list of some type up to date without a rescan.
  template <typename F>
  uint64_t ForEachJoinedSince(uint64_t mark, F&& f) const {
    auto it = std::lower_bound(components_.begin(), components_.end(), mark,
                               [](const Component* a, uint64_t s) { return a->serial_ < s; });
    for (; it != components_.end(); ++it) f(*it);
    return nextSerial_;
  }
  // Changes whenever a component joins or leaves the scene: lets a system keep its own list of
  // some component type instead of scanning every component each frame.
  uint64_t componentsVersion() const { return componentsVersion_; }
  // Changes whenever an object changes parent or its place among its siblings: lets a cache of
  // something found up or down the tree tell when to look again.
  uint64_t hierarchyVersion() const { return hierarchyVersion_; }

  // Systems, one per type, owned by the scene.
  template <typename T, typename... Args>
  T* AddSystem(Args&&... args) {
    auto s = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = s.get();
    systemsByType_[std::type_index(typeid(T))] = raw;
    systems_.push_back(std::move(s));
    return raw;
  }
  template <typename T>
  T* GetSystem() const {
    auto it = systemsByType_.find(std::type_index(typeid(T)));
    return it == systemsByType_.end() ? nullptr : static_cast<T*>(it->second);
  }

 private:
  friend class GameObject;
  friend class Component;
  void Register(Component* c) {
    c->serial_ = nextSerial_++;
    components_.push_back(c);
    ++componentsVersion_;
  }
  // Puts the component on or takes it off the hook lists after its live, started or destroyed
  // state changed.
  void SyncHooks(Component* c);
  // A list kept in creation order. Walks in progress hold a cursor each, moved when an entry is
  // inserted or removed before it, so a component enabled or disabled during a walk is run or
  // skipped exactly as a walk over every component in creation order would.
  struct HookEntries {
    std::vector<Component*> items;
    std::vector<ptrdiff_t*> cursors;
  };
  static std::vector<Component*>::iterator BySerial(std::vector<Component*>& v, uint64_t serial);
  void InsertHook(int h, Component* c);
  void RemoveHook(int h, Component* c);
  template <typename F>
  void WalkHook(Hook h, F&& f);
  void QueueStart(Component* c);
  void RunStarts();
  void DestroyRecursive(GameObject* obj);
  void DestroyComponentNow(Component* c);
  void FlushDestroyed();
  template <typename F>
  void ForEachLive(F&& f);

  Time time_;
  RoutineRunner routines_{time_};
  std::vector<std::shared_ptr<GameObject>> objects_;
  std::vector<Component*> components_;  // creation order
  uint64_t componentsVersion_ = 0;
  uint64_t hierarchyVersion_ = 0;
  uint64_t nextSerial_ = 0;
  HookEntries hooks_[kHookCount];
  std::vector<Component*> startQueue_;
  bool pendingDestroy_ = false;
  double fixedAccumulator_ = 0.0;
  std::vector<std::unique_ptr<SceneSystem>> systems_;
  std::unordered_map<std::type_index, SceneSystem*> systemsByType_;
  Scene* previousCurrent_ = nullptr;
};

}  // namespace engine
