#pragma once
// Tweens of scene objects and plain values. Object tweens target and are linked to their object:
// TweenRunner::Kill(obj) or KillObject(obj) stops them, and destroying the object ends them
// without touching it. Rotations are Euler degrees; each angle takes the shorter way round.
#include <functional>

#include "engine/core/Math.h"
#include "engine/tween/TweenRunner.h"

namespace engine {
class GameObject;
}

namespace engine::tween {

Tween& Move(GameObject* obj, const Vec3& to, float duration);       ///< world position
Tween& LocalMove(GameObject* obj, const Vec3& to, float duration);  ///< local position
Tween& LocalMoveX(GameObject* obj, float to, float duration);
Tween& LocalMoveY(GameObject* obj, float to, float duration);
Tween& Scale(GameObject* obj, const Vec3& to, float duration);  ///< local scale
Tween& Scale(GameObject* obj, float uniform, float duration);
Tween& LocalRotate(GameObject* obj, const Vec3& eulerTo, float duration);
Tween& Rotate(GameObject* obj, const Vec3& eulerTo, float duration);  ///< world rotation

// Punches: an offset that kicks out by `punch` and springs back to the start (see PunchCurve).
Tween& PunchPosition(GameObject* obj, const Vec3& punch, float duration, int vibrato = 10,
                     float elasticity = 1.0f);
Tween& PunchScale(GameObject* obj, const Vec3& punch, float duration, int vibrato = 10, float elasticity = 1.0f);
Tween& PunchRotation(GameObject* obj, const Vec3& punchDegrees, float duration, int vibrato = 10,
                     float elasticity = 1.0f);

// Value tweens from a fixed start; the setter gets the value each frame.
Tween& Float(Scene& scene, float from, float to, float duration, std::function<void(float)> set);
Tween& Vector2(Scene& scene, const Vec2& from, const Vec2& to, float duration, std::function<void(const Vec2&)> set);
Tween& Vector3(Scene& scene, const Vec3& from, const Vec3& to, float duration, std::function<void(const Vec3&)> set);
Tween& Color(Scene& scene, const Vec4& from, const Vec4& to, float duration, std::function<void(const Vec4&)> set);

// "To" tweens over any property: the start is read with `get` when the tween starts.
Tween& To(Scene& scene, std::function<float()> get, std::function<void(float)> set, float to, float duration);
Tween& To(Scene& scene, std::function<Vec2()> get, std::function<void(const Vec2&)> set, const Vec2& to,
          float duration);
Tween& To(Scene& scene, std::function<Vec3()> get, std::function<void(const Vec3&)> set, const Vec3& to,
          float duration);
Tween& To(Scene& scene, std::function<Vec4()> get, std::function<void(const Vec4&)> set, const Vec4& to,
          float duration);

// An alpha fade of anything with an alpha (UI images, texts and groups have helpers in
// engine/ui/UITweens.h): targeted at `target`, linked to `link` when given.
Tween& Fade(Scene& scene, const void* target, Object* link, std::function<float()> get, std::function<void(float)> set,
            float to, float duration);

// Runs `done` after `seconds` (a tween that drives nothing).
Tween& Delay(Scene& scene, float seconds, std::function<void()> done);

int Kill(GameObject* obj, bool complete = false);  ///< KillObject on the object's scene runner

}  // namespace engine::tween
