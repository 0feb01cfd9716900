/*
 * Turns changes of a component's enabled flag into OnEnable and OnDisable calls, and hands its
 * timed routines to the scene with the component as their owner.
 */
#include "engine/scene/Component.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

Scene& Component::scene() const { return owner_->scene(); }
const Time& Component::time() const { return owner_->scene().time(); }

bool Component::IsActiveAndEnabled() const {
  return enabled_ && owner_ && !destroyed_ && owner_->activeInHierarchy();
}

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // Before Awake, or while the object is inactive, only the flag changes; GameObject reads it on
  // activation and calls OnEnable then.
  if (!owner_ || destroyed_ || !owner_->activeInHierarchy() || !awoken_) return;
  if (on && !live_) {
    // Set before the hook, so a SetEnabled call inside OnEnable finds the component live already.
    live_ = true;
    scene().SyncHooks(this);
    OnEnable();
    if (!started_) scene().QueueStart(this);
  } else if (!on && live_) {
    live_ = false;
    scene().SyncHooks(this);
    OnDisable();
  }
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!owner_ || destroyed_ || !owner_->activeInHierarchy()) return {};
  return scene().routines().Start(std::move(routine), this);
}

void Component::StopRoutine(RoutineHandle& handle) {
  if (owner_) scene().routines().Stop(handle);
}

void Component::StopAllRoutines() {
  if (owner_) scene().routines().StopAllOf(this);
}

}  // namespace engine
