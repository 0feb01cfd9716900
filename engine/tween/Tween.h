#pragma once
// One running tween: a duration, an ease, an optional delay and loops, and what it drives.
// Made through TweenRunner or the helpers of Tweens.h; configured fluently:
//
//   engine::tween::Scale(icon, 2.0f, 0.5f).SetDelay(0.5f).SetEase(engine::Ease::OutCubic)
//       .OnComplete([=] { scene.Destroy(icon); });
//
// The start value of a "to" tween is read when the tween starts (after its delay), so tweens
// queued one after another on the same property chain smoothly.
#include <functional>
#include <memory>

#include "engine/scene/Object.h"
#include "engine/tween/Ease.h"

namespace engine {

class GameObject;
class TweenRunner;

enum class LoopType { Restart, Yoyo };

class Tween;

// A weak handle: reads as inactive once the tween finished or was killed.
class TweenHandle {
 public:
  TweenHandle() = default;
  explicit TweenHandle(std::weak_ptr<Tween> t) : tween_(std::move(t)) {}
  bool IsActive() const;
  // Stops the tween; with `complete` it first jumps to its end and runs its completion.
  void Kill(bool complete = false);
  Tween* get() const;

 private:
  std::weak_ptr<Tween> tween_;
};

class Tween : public std::enable_shared_from_this<Tween> {
 public:
  using Begin = std::function<void()>;
  using Apply = std::function<void(float eased)>;

  Tween(float duration, Begin begin, Apply apply);

  Tween& SetEase(Ease ease);
  Tween& SetEase(Ease ease, float overshootOrAmplitude, float period = 0.3f);
  Tween& SetDelay(float seconds);
  // `loops` plays in all (-1: for ever); Yoyo plays every second loop backwards.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  // Unscaled tweens run on real time and go on at time scale 0 (pause dialogs, ad breaks).
  Tween& SetUnscaled(bool unscaled = true);
  // Identity used by TweenRunner::Kill; any pointer (a GameObject, a component, a screen).
  Tween& SetTarget(const void* id);
  // The tween dies silently, without touching anything, once `obj` is destroyed.
  Tween& SetLink(Object* obj);
  // The scene object the tween belongs to, for TweenRunner::KillObject (set by the helpers).
  Tween& SetOwner(const GameObject* obj);
  Tween& OnStart(std::function<void()> f);
  Tween& OnUpdate(std::function<void()> f);
  Tween& OnComplete(std::function<void()> f);

  bool IsActive() const { return !finished_; }
  bool IsStarted() const { return started_; }
  bool unscaled() const { return unscaled_; }
  float duration() const { return duration_; }
  float delay() const { return delay_; }
  float elapsed() const { return elapsed_; }  ///< s since creation, delay included
  const void* target() const { return target_; }
  const GameObject* owner() const { return owner_; }
  Ease ease() const { return ease_; }

  void Kill(bool complete = false);
  TweenHandle Handle() { return TweenHandle(weak_from_this()); }

 private:
  friend class TweenRunner;
  bool LinkGone() const;
  void Advance(float dt);
  void StartIfNeeded();
  void ApplyAt(float position);  // position in [0, 1] of one loop
  void Finish(bool runComplete);

  float duration_;
  float delay_ = 0.0f;
  float elapsed_ = 0.0f;
  Ease ease_ = Ease::OutQuad;
  EaseParams easeParams_;
  int loops_ = 1;
  LoopType loopType_ = LoopType::Restart;
  bool unscaled_ = false;
  bool started_ = false;
  bool finished_ = false;
  const void* target_ = nullptr;
  const GameObject* owner_ = nullptr;
  bool hasLink_ = false;
  std::weak_ptr<Object> link_;
  const Object* linkRaw_ = nullptr;
  Begin begin_;
  Apply apply_;
  std::function<void()> onStart_, onUpdate_, onComplete_;
};

}  // namespace engine
