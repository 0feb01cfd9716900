/*
 * Holds two easing formulas and the pop-in that dialogs use. EaseIn does not call the formulas: it
 * hands the motion to the tween engine's own OutBack.
 */
#include "screens/UIEasing.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

namespace uiease {

float BackEaseOut(float t, float b, float c, float d, float power) {
  // u runs from -1 to 0, so the result starts at b and ends at b + c. With power 1 it passes the
  // end by about a tenth of c. d must not be zero.
  float u = t / d - 1.0f;
  float s = 1.70158f * power;
  return c * (u * u * ((s + 1.0f) * u + s) + 1.0f) + b;
}

float BounceEaseOut(float t, float b, float c, float d) {
  float u = t / d;
  // Four parabolas that meet at the full value; between them the curve dips to 0.75, 0.9375 and
  // 0.984375 of c.
  if (u < 1.0f / 2.75f) return c * (7.5625f * u * u) + b;
  if (u < 2.0f / 2.75f) {
    u -= 1.5f / 2.75f;
    return c * (7.5625f * u * u + 0.75f) + b;
  }
  if (u < 2.5f / 2.75f) {
    u -= 2.25f / 2.75f;
    return c * (7.5625f * u * u + 0.9375f) + b;
  }
  u -= 2.625f / 2.75f;
  return c * (7.5625f * u * u + 0.984375f) + b;
}

void EaseIn(engine::GameObject& _obj, float _duration, float _delay) {
  // The present x scale becomes the goal for all three axes, so it must be read before the
  // zeroing. A caller that may interrupt a running pop-in has to restore the full scale first, as
  // UIDialogue::Show does.
  const float scale = _obj.localScale().x;
  engine::tween::Kill(&_obj);
  _obj.SetLocalScale(engine::Vec3(0));
  _obj.SetActive(true);
  engine::tween::Scale(&_obj, scale, _duration)
      .SetEase(engine::Ease::OutBack)
      .SetDelay(_delay)
      .SetUnscaled(true);
}

}  // namespace uiease
