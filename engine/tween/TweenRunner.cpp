/*
 * Keeps a scene's tweens in two lists: one that Step walks, and one that collects tweens created
 * while the walk runs. Step merges the second into the first at its end, so a new tween starts on
 * the next pass. Killing marks a tween inactive, and the erase at the end of Step drops it from
 * memory.
 */
#include "engine/tween/TweenRunner.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"

namespace engine {

TweenRunner& TweenRunner::Of(Scene& scene) {
  if (auto* r = scene.GetSystem<TweenRunner>()) return *r;
  return *scene.AddSystem<TweenRunner>(scene);
}

Tween& TweenRunner::Create(float duration, Tween::Begin begin, Tween::Apply apply) {
  auto t = std::make_shared<Tween>(duration, std::move(begin), std::move(apply));
  // Taken before the pointer is moved away. The reference is good while a list still holds the
  // tween, so longer-lived code should keep a TweenHandle.
  Tween& ref = *t;
  (stepping_ ? added_ : tweens_).push_back(std::move(t));
  return ref;
}

void TweenRunner::Update() { Step(scene_.time().deltaTime, scene_.time().unscaledDeltaTime); }

void TweenRunner::Step(float scaledDt, float unscaledDt) {
  stepping_ = true;
  // Index loop: callbacks may kill tweens (marking them) but never remove from this list.
  for (size_t i = 0; i < tweens_.size(); ++i) {
    std::shared_ptr<Tween> t = tweens_[i];
    if (!t->IsActive()) continue;
    try {
      t->Advance(t->unscaled() ? unscaledDt : scaledDt);
    } catch (const std::exception& e) {
      log::Error("tween callback failed: {}", e.what());
      // A tween whose callback threw ends here without its completion, and the loop goes on with
      // the others.
      t->finished_ = true;
    }
  }
  stepping_ = false;
  tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return !t->IsActive(); }),
                tweens_.end());
  for (auto& t : added_)
    if (t->IsActive()) tweens_.push_back(std::move(t));
  added_.clear();
}

namespace {
template <typename Pred>
int KillWhere(std::vector<std::shared_ptr<Tween>>& a, std::vector<std::shared_ptr<Tween>>& b, bool complete,
              Pred pred) {
  // Copy first: completions may create or kill tweens.
  std::vector<std::shared_ptr<Tween>> hit;
  for (auto* list : {&a, &b})
    for (auto& t : *list)
      if (t->IsActive() && pred(*t)) hit.push_back(t);
  // Tweens that a completion creates are outside this snapshot, so this call neither kills nor
  // counts them.
  for (auto& t : hit) t->Kill(complete);
  return static_cast<int>(hit.size());
}
}  // namespace

int TweenRunner::Kill(const void* target, bool complete) {
  // Without this, null would match the tweens that have no target.
  if (!target) return 0;
  return KillWhere(tweens_, added_, complete, [&](const Tween& t) { return t.target() == target; });
}

int TweenRunner::KillObject(const GameObject* obj, bool complete) {
  if (!obj) return 0;
  return KillWhere(tweens_, added_, complete,
                   [&](const Tween& t) { return t.target() == obj || t.owner() == obj; });
}

int TweenRunner::KillAll(bool complete) {
  return KillWhere(tweens_, added_, complete, [](const Tween&) { return true; });
}

bool TweenRunner::IsTweening(const void* target) const {
  for (auto* list : {&tweens_, &added_})
    for (auto& t : *list)
      if (t->IsActive() && t->target() == target) return true;
  return false;
}

size_t TweenRunner::ActiveCount() const {
  size_t n = 0;
  for (auto* list : {&tweens_, &added_})
    for (auto& t : *list)
      if (t->IsActive()) ++n;
  return n;
}

}  // namespace engine
