#pragma once
// Runs the tweens of one scene, after the routine pass of each frame. Scaled tweens advance by
// the frame's game time, unscaled ones by real time. A tween made during the pass (from a
// completion callback) starts advancing the next frame.
#include <memory>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/tween/Tween.h"

namespace engine {

class TweenRunner : public SceneSystem {
 public:
  explicit TweenRunner(Scene& scene) : scene_(scene) {}

  // The scene's runner, added on first use.
  static TweenRunner& Of(Scene& scene);

  // A tween of `duration` seconds; `begin` runs when it starts (after its delay) and `apply`
  // with the eased progress every frame it plays.
  Tween& Create(float duration, Tween::Begin begin, Tween::Apply apply);

  void Update() override;
  // Advances by explicit amounts (Update passes the frame's deltaTime and unscaledDeltaTime).
  void Step(float scaledDt, float unscaledDt);

  // Kill every tween with this target; with `complete` they jump to their end and run their
  // completions. Returns how many were killed.
  int Kill(const void* target, bool complete = false);
  // Kill every tween whose target or owner is this object.
  int KillObject(const GameObject* obj, bool complete = false);
  int KillAll(bool complete = false);
  bool IsTweening(const void* target) const;
  size_t ActiveCount() const;

  Scene& scene() const { return scene_; }

 private:
  Scene& scene_;
  std::vector<std::shared_ptr<Tween>> tweens_;
  std::vector<std::shared_ptr<Tween>> added_;  // made during a pass
  bool stepping_ = false;
};

}  // namespace engine
