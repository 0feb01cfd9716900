#pragma once
// A behaviour attached to a scene object. Override only the hooks you use.
//
// Lifecycle: Awake once when the object is first active in the hierarchy (or at once when added
// to an active object); OnEnable/OnDisable as the component becomes active-and-enabled or stops
// being so; Start once, before the first FixedUpdate/Update after it became active and enabled;
// then FixedUpdate per fixed step, Update per frame, LateUpdate after every Update and routine;
// OnDestroy when the component or its object is destroyed.
#include <cstdint>
#include <string>

#include "engine/scene/Object.h"
#include "engine/time/Routine.h"

namespace engine {

class GameObject;
class Scene;
class Collider;
struct Collision;
class FieldReader;
struct Time;

class Component : public Object {
 public:
  ~Component() override = default;

  GameObject* gameObject() const { return owner_; }
  Scene& scene() const;
  const Time& time() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  bool IsActiveAndEnabled() const;

  // Timed routines owned by this component: they stop when its object is deactivated or
  // destroyed, or the component is destroyed.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle& handle);
  void StopAllRoutines();

  // Layout values from a scene or template file, read before Awake.
  virtual void ReadFields(const FieldReader& fields) {}

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The scene calls these only on components that override them: the base versions note that
  // they ran, and the scene drops the component from that hook's list.
  virtual void FixedUpdate() { lacksHooks_ |= 1u << 0; }
  virtual void Update() { lacksHooks_ |= 1u << 1; }
  virtual void LateUpdate() { lacksHooks_ |= 1u << 2; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool paused) {}
  virtual void OnApplicationQuit() {}
  virtual void OnTriggerEnter(Collider& other) {}
  virtual void OnTriggerExit(Collider& other) {}
  virtual void OnCollisionEnter(const Collision& collision) {}

 private:
  friend class GameObject;
  friend class Scene;
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool live_ = false;  // OnEnable was called and OnDisable not yet
  uint8_t lacksHooks_ = 0;  // per-frame hooks found not overridden (bit = Scene::Hook)
  uint8_t inHooks_ = 0;     // per-frame hook lists this component is on (bit = Scene::Hook)
  uint64_t serial_ = 0;     // creation order in its scene: the order of every hook list
};

}  // namespace engine
