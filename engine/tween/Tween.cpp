/*
 * Advances a tween's clock and passes eased progress to its apply callback. Advance waits out the
 * delay, runs the begin callbacks once, then applies the position within the current loop. When
 * the loops run out it goes through Kill(true), which applies the end position and runs the
 * completion callback. Once finished_ is set, nothing more is applied.
 */
#include "engine/tween/Tween.h"

#include <cmath>

#include "engine/core/Log.h"

namespace engine {

bool TweenHandle::IsActive() const {
  auto t = tween_.lock();
  return t && t->IsActive();
}

void TweenHandle::Kill(bool complete) {
  if (auto t = tween_.lock()) t->Kill(complete);
}

// The caller gets no ownership: the pointer is good only while the tween is kept alive elsewhere.
Tween* TweenHandle::get() const {
  auto t = tween_.lock();
  return t && t->IsActive() ? t.get() : nullptr;
}

Tween::Tween(float duration, Begin begin, Apply apply)
    : duration_(duration > 0.0f ? duration : 0.0f), begin_(std::move(begin)), apply_(std::move(apply)) {}

Tween& Tween::SetEase(Ease ease) {
  ease_ = ease;
  return *this;
}

Tween& Tween::SetEase(Ease ease, float overshootOrAmplitude, float period) {
  ease_ = ease;
  // One number fills both fields because back curves read only overshoot and elastic ones only
  // amplitude.
  easeParams_.overshoot = overshootOrAmplitude;
  easeParams_.amplitude = overshootOrAmplitude;
  easeParams_.period = period;
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  delay_ = seconds > 0.0f ? seconds : 0.0f;
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  // Any negative count means endless, and 0 plays once.
  loops_ = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
  loopType_ = type;
  return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
  unscaled_ = unscaled;
  return *this;
}

Tween& Tween::SetTarget(const void* id) {
  target_ = id;
  return *this;
}

Tween& Tween::SetLink(Object* obj) {
  hasLink_ = obj != nullptr;
  linkRaw_ = obj;
  link_ = obj ? obj->weak_from_this() : std::weak_ptr<Object>();
  return *this;
}

Tween& Tween::SetOwner(const GameObject* obj) {
  owner_ = obj;
  return *this;
}

Tween& Tween::OnStart(std::function<void()> f) {
  onStart_ = std::move(f);
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> f) {
  onUpdate_ = std::move(f);
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> f) {
  onComplete_ = std::move(f);
  return *this;
}

bool Tween::LinkGone() const {
  if (!hasLink_) return false;
  // Expiry is tested first, since linkRaw_ may be followed only while the object exists.
  return link_.expired() || linkRaw_->IsDestroyed();
}

void Tween::StartIfNeeded() {
  if (started_) return;
  // Set before the callbacks, so a Kill(true) from inside them does not run them again.
  started_ = true;
  if (begin_) begin_();
  if (onStart_) onStart_();
}

void Tween::ApplyAt(float position) {
  if (apply_) apply_(Evaluate(ease_, position, easeParams_));
}

void Tween::Finish(bool runComplete) {
  finished_ = true;
  if (runComplete && onComplete_) {
    // The callback may start new tweens or kill this one's target: keep it alive while it runs.
    auto f = std::move(onComplete_);
    onComplete_ = nullptr;
    f();
  }
}

void Tween::Kill(bool complete) {
  if (finished_) return;
  // A plain kill leaves the value where it is and skips onComplete.
  if (!complete || LinkGone()) {
    finished_ = true;
    return;
  }
  StartIfNeeded();
  float end = 1.0f;
  // An even number of yoyo loops ends where it began: two loops go out and back, so the end is 0.
  if (loopType_ == LoopType::Yoyo && loops_ > 0 && loops_ % 2 == 0) end = 0.0f;
  ApplyAt(end);
  Finish(true);
}

void Tween::Advance(float dt) {
  if (finished_) return;
  if (LinkGone()) {
    finished_ = true;
    return;
  }
  elapsed_ += dt;
  if (elapsed_ < delay_) return;
  StartIfNeeded();
  // The callbacks just run may have killed this tween or destroyed its linked object.
  if (finished_ || LinkGone()) {
    finished_ = true;
    return;
  }
  float played = elapsed_ - delay_;
  // A zero duration cannot be divided by, so it jumps to the end whatever the loop count.
  if (duration_ <= 0.0f) {
    ApplyAt(1.0f);
    Finish(true);
    return;
  }
  // With duration 0.5 and 0.7 played, one loop is done and 0.2 is left, giving position 0.4, or
  // 0.6 on a yoyo's way back.
  double loopsDone = std::floor(static_cast<double>(played) / duration_);
  if (loops_ > 0 && loopsDone >= loops_) {
    Kill(true);
    return;
  }
  float local = played - static_cast<float>(loopsDone) * duration_;
  float position = local / duration_;
  bool backwards = loopType_ == LoopType::Yoyo && (static_cast<long long>(loopsDone) % 2 == 1);
  ApplyAt(backwards ? 1.0f - position : position);
  if (onUpdate_) onUpdate_();
}

}  // namespace engine
