/*
 * Builds every tween from two closures handed to the scene's TweenRunner: one reads the start
 * value when the tween begins, the other turns eased progress into a value and passes it to a
 * setter. The closures are separate function objects, so a start value read late lives in a
 * shared_ptr that both hold. Tweens of scene objects look their object up again on each call and
 * are tagged with it as target, owner and link; plain value tweens carry no tag, apart from those
 * of Fade. The returned reference is for configuring the tween at once; to refer to it later, keep
 * its Handle().
 */
#include "engine/tween/Tweens.h"

#include <memory>

#include "engine/scene/GameObject.h"
#include "engine/tween/Punch.h"

namespace engine::tween {

namespace {

template <typename T>
T LerpUnclamped(const T& a, const T& b, float e) {
  // With an overshooting ease e passes 1 and the result passes b: from 0 to 10 at e = 1.1 gives
  // 11. Clamping e here would flatten the back and elastic curves.
  return a + (b - a) * e;
}

// A "to" tween on a property of a scene object, linked and targeted to the object.
template <typename T, typename Get, typename SetF>
Tween& ObjectTo(GameObject* obj, Get get, SetF set, const T& to, float duration) {
  // Filled by the first closure and read by the second; capturing a plain T by value would give
  // each its own copy and the start would never reach the setter.
  auto from = std::make_shared<T>();
  Ref<GameObject> ref(obj);
  // The object is dereferenced here to find its scene, so it must not be null, unlike in Kill
  // below.
  auto& t = TweenRunner::Of(obj->scene())
                .Create(
                    duration,
                    [ref, from, get] {
                      if (auto* o = ref.get()) *from = get(*o);
                    },
                    [ref, from, to, set](float e) {
                      if (auto* o = ref.get()) set(*o, LerpUnclamped(*from, to, e));
                    });
  // The owner is set beside the target so that KillObject still finds the tween after a caller
  // gives it another target.
  return t.SetTarget(obj).SetOwner(obj).SetLink(obj);
}

// Moves each target angle to the equivalent one nearest the start, so a plain lerp takes the short
// way. From 350 to 10 the difference is 20, so the target becomes 370 and the angle does not run
// back through 340 degrees. Results may lie outside 0 to 360.
Vec3 ShortestEulerTarget(const Vec3& from, const Vec3& to) {
  return Vec3(from.x + DeltaAngle(from.x, to.x), from.y + DeltaAngle(from.y, to.y),
              from.z + DeltaAngle(from.z, to.z));
}

template <typename T, typename Get, typename SetF>
Tween& Punch(GameObject* obj, Get get, SetF set, const T& punch, float duration, int vibrato, float elasticity) {
  auto from = std::make_shared<T>();
  Ref<GameObject> ref(obj);
  auto& t = TweenRunner::Of(obj->scene())
                .Create(
                    duration,
                    [ref, from, get] {
                      if (auto* o = ref.get()) *from = get(*o);
                    },
                    [ref, from, punch, set, duration, vibrato, elasticity](float e) {
                      // The offset is added to the stored start, not to the current value, so
                      // offsets do not pile up from frame to frame.
                      if (auto* o = ref.get()) set(*o, *from + punch * PunchCurve(e, duration, vibrato, elasticity));
                    });
  // PunchCurve shapes the motion itself and expects plain time progress; the default OutQuad would
  // bunch the swings towards the beginning.
  return t.SetTarget(obj).SetOwner(obj).SetLink(obj).SetEase(Ease::Linear);
}

// Both ends are known up front, so there is nothing to read at the start and no begin closure.
// They are captured by value, so the caller's references need not outlive the call. Whatever the
// setter refers to must live as long as the tween, unless the caller adds a link.
template <typename T>
Tween& ValueTween(Scene& scene, const T& from, const T& to, float duration, std::function<void(const T&)> set) {
  return TweenRunner::Of(scene).Create(duration, nullptr, [from, to, set = std::move(set)](float e) {
    // Calling an empty std::function throws, so without a setter the tween just runs out its time.
    if (set) set(LerpUnclamped(from, to, e));
  });
}

// Like ValueTween, but the start is read when the tween begins. The setter type is a template
// parameter because the float overload takes its value by value and the vector ones by const
// reference.
template <typename T, typename SetT>
Tween& GetterTo(Scene& scene, std::function<T()> get, SetT set, const T& to, float duration) {
  auto from = std::make_shared<T>();
  // An empty getter makes the tween start from T(), which is 0 for a float.
  return TweenRunner::Of(scene).Create(
      duration, [from, get = std::move(get)] { *from = get ? get() : T(); },
      [from, to, set = std::move(set)](float e) {
        if (set) set(LerpUnclamped(*from, to, e));
      });
}

}  // namespace

Tween& Move(GameObject* obj, const Vec3& to, float duration) {
  return ObjectTo<Vec3>(
      obj, [](GameObject& o) { return o.position(); }, [](GameObject& o, const Vec3& v) { o.SetPosition(v); }, to,
      duration);
}

Tween& LocalMove(GameObject* obj, const Vec3& to, float duration) {
  return ObjectTo<Vec3>(
      obj, [](GameObject& o) { return o.localPosition(); }, [](GameObject& o, const Vec3& v) { o.SetLocalPosition(v); },
      to, duration);
}

// Y and z are read afresh at every step, so a LocalMoveY or other code can move those axes at the
// same time.
Tween& LocalMoveX(GameObject* obj, float to, float duration) {
  return ObjectTo<float>(
      obj, [](GameObject& o) { return o.localPosition().x; }, [](GameObject& o, float v) { o.SetLocalPosition({v, o.localPosition().y, o.localPosition().z}); },
      to, duration);
}

Tween& LocalMoveY(GameObject* obj, float to, float duration) {
  return ObjectTo<float>(
      obj, [](GameObject& o) { return o.localPosition().y; }, [](GameObject& o, float v) { o.SetLocalPosition({o.localPosition().x, v, o.localPosition().z}); },
      to, duration);
}

Tween& Scale(GameObject* obj, const Vec3& to, float duration) {
  return ObjectTo<Vec3>(
      obj, [](GameObject& o) { return o.localScale(); }, [](GameObject& o, const Vec3& v) { o.SetLocalScale(v); }, to,
      duration);
}

Tween& Scale(GameObject* obj, float uniform, float duration) { return Scale(obj, Vec3(uniform), duration); }

// A rotation tween read and written through `get`/`set` (local or world), each Euler angle taking
// the shorter way round from where the object stands when the tween starts.
template <typename Get, typename Set>
Tween& RotateBy(GameObject* obj, const Vec3& eulerTo, float duration, Get get, Set set) {
  // The adjusted target depends on the start angles, so it too is known only once the tween begins
  // and is shared between the closures.
  auto from = std::make_shared<Vec3>();
  auto target = std::make_shared<Vec3>();
  Ref<GameObject> ref(obj);
  auto& t = TweenRunner::Of(obj->scene())
                .Create(
                    duration,
                    [ref, from, target, eulerTo, get] {
                      if (auto* o = ref.get()) {
                        *from = ToEulerDegrees(get(*o));
                        *target = ShortestEulerTarget(*from, eulerTo);
                      }
                    },
                    [ref, from, target, set](float e) {
                      // The angles are interpolated and then turned into a quaternion, so this is
                      // not a slerp: when several angles change, the path need not be the shortest
                      // arc.
                      if (auto* o = ref.get()) set(*o, EulerDegrees(LerpUnclamped(*from, *target, e)));
                    });
  return t.SetTarget(obj).SetOwner(obj).SetLink(obj);
}

Tween& LocalRotate(GameObject* obj, const Vec3& eulerTo, float duration) {
  return RotateBy(
      obj, eulerTo, duration, [](GameObject& o) { return o.localRotation(); },
      [](GameObject& o, const Quat& q) { o.SetLocalRotation(q); });
}

Tween& Rotate(GameObject* obj, const Vec3& eulerTo, float duration) {
  return RotateBy(
      obj, eulerTo, duration, [](GameObject& o) { return o.rotation(); },
      [](GameObject& o, const Quat& q) { o.SetRotation(q); });
}

Tween& PunchPosition(GameObject* obj, const Vec3& punch, float duration, int vibrato, float elasticity) {
  return Punch<Vec3>(
      obj, [](GameObject& o) { return o.localPosition(); }, [](GameObject& o, const Vec3& v) { o.SetLocalPosition(v); },
      punch, duration, vibrato, elasticity);
}

Tween& PunchScale(GameObject* obj, const Vec3& punch, float duration, int vibrato, float elasticity) {
  return Punch<Vec3>(
      obj, [](GameObject& o) { return o.localScale(); }, [](GameObject& o, const Vec3& v) { o.SetLocalScale(v); }, punch,
      duration, vibrato, elasticity);
}

// Does not use Punch because rotations combine by multiplication, not addition. The kick stands on
// the right of the start rotation, so it turns about the object's own axes. Where the curve is 0
// the kick is the identity and the start remains.
Tween& PunchRotation(GameObject* obj, const Vec3& punchDegrees, float duration, int vibrato, float elasticity) {
  // The start is kept as a rotation so the punch ends exactly where it began.
  auto from = std::make_shared<Quat>();
  Ref<GameObject> ref(obj);
  auto& t = TweenRunner::Of(obj->scene())
                .Create(
                    duration,
                    [ref, from] {
                      if (auto* o = ref.get()) *from = o->localRotation();
                    },
                    [ref, from, punchDegrees, duration, vibrato, elasticity](float e) {
                      if (auto* o = ref.get())
                        o->SetLocalRotation(*from *
                                            EulerDegrees(punchDegrees * PunchCurve(e, duration, vibrato, elasticity)));
                    });
  return t.SetTarget(obj).SetOwner(obj).SetLink(obj).SetEase(Ease::Linear);
}

Tween& Float(Scene& scene, float from, float to, float duration, std::function<void(float)> set) {
  return TweenRunner::Of(scene).Create(duration, nullptr, [from, to, set = std::move(set)](float e) {
    if (set) set(from + (to - from) * e);
  });
}

Tween& Vector2(Scene& scene, const Vec2& from, const Vec2& to, float duration, std::function<void(const Vec2&)> set) {
  return ValueTween<Vec2>(scene, from, to, duration, std::move(set));
}

Tween& Vector3(Scene& scene, const Vec3& from, const Vec3& to, float duration, std::function<void(const Vec3&)> set) {
  return ValueTween<Vec3>(scene, from, to, duration, std::move(set));
}

// The four channels are interpolated independently and not clamped, so an overshooting ease can
// hand the setter values beyond either end.
Tween& Color(Scene& scene, const Vec4& from, const Vec4& to, float duration, std::function<void(const Vec4&)> set) {
  return ValueTween<Vec4>(scene, from, to, duration, std::move(set));
}

Tween& To(Scene& scene, std::function<float()> get, std::function<void(float)> set, float to, float duration) {
  return GetterTo<float>(scene, std::move(get), std::move(set), to, duration);
}

Tween& To(Scene& scene, std::function<Vec2()> get, std::function<void(const Vec2&)> set, const Vec2& to,
          float duration) {
  return GetterTo<Vec2>(scene, std::move(get), std::move(set), to, duration);
}

Tween& To(Scene& scene, std::function<Vec3()> get, std::function<void(const Vec3&)> set, const Vec3& to,
          float duration) {
  return GetterTo<Vec3>(scene, std::move(get), std::move(set), to, duration);
}

Tween& To(Scene& scene, std::function<Vec4()> get, std::function<void(const Vec4&)> set, const Vec4& to,
          float duration) {
  return GetterTo<Vec4>(scene, std::move(get), std::move(set), to, duration);
}

// No owner is set, so KillObject finds this tween only when `target` is the object itself.
Tween& Fade(Scene& scene, const void* target, Object* link, std::function<float()> get, std::function<void(float)> set,
            float to, float duration) {
  auto& t = GetterTo<float>(scene, std::move(get), std::move(set), to, duration).SetTarget(target);
  // Without a link the tween plays until it ends or is killed, so what `get` and `set` refer to
  // must last that long.
  if (link) t.SetLink(link);
  return t;
}

// The wait is the tween's duration, not its start delay. It runs on game time, so it stands still
// at time scale 0 unless SetUnscaled is called.
Tween& Delay(Scene& scene, float seconds, std::function<void()> done) {
  return TweenRunner::Of(scene).Create(seconds, nullptr, nullptr).SetEase(Ease::Linear).OnComplete(std::move(done));
}

int Kill(GameObject* obj, bool complete) {
  if (!obj) return 0;
  // GetSystem is used instead of Of, which would add a runner to a scene that has none just to
  // find nothing to kill.
  auto* r = obj->scene().GetSystem<TweenRunner>();
  return r ? r->KillObject(obj, complete) : 0;
}

}  // namespace engine::tween
