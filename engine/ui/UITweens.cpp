/*
 * Builds tweens that each drive one property of a canvas component. The public functions differ
 * only in the getter and setter they hand to On, which wraps both around a Ref, starts the tween
 * in the component's scene and ties it to the component and its object. The component must not be
 * null, because its scene is read at once.
 */
#include "engine/ui/UITweens.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine::tween {

namespace {
// A "to" tween on a component's property: reads the start when it begins, writes while the
// component lives.
template <typename C, typename T, typename Get, typename SetF>
Tween& On(C* c, Get get, SetF set, const T& to, float duration) {
  // The closures keep a Ref instead of the raw pointer because the tween may outlast the
  // component. After that the getter gives a default value and the setter does nothing.
  Ref<C> ref(c);
  std::function<T()> g = [ref, get]() -> T { return ref ? get(*ref.get()) : T(); };
  std::function<void(const T&)> s = [ref, set](const T& v) {
    if (auto* p = ref.get()) set(*p, v);
  };
  Tween* t = nullptr;
  if constexpr (std::is_same_v<T, float>)
    t = &To(c->scene(), g, [s](float v) { s(v); }, to, duration);
  else
    t = &To(c->scene(), g, s, to, duration);
  return t->SetTarget(c).SetLink(c).SetOwner(c->gameObject());
}
}  // namespace

Tween& Fade(Graphic* graphic, float to, float duration) {
  return On<Graphic, float>(
      graphic, [](Graphic& g) { return g.color.a; }, [](Graphic& g, float v) { g.color.a = v; }, to, duration);
}

Tween& Fade(CanvasGroup* group, float to, float duration) {
  return On<CanvasGroup, float>(
      group, [](CanvasGroup& g) { return g.alpha; }, [](CanvasGroup& g, float v) { g.alpha = v; }, to, duration);
}

// Drives all four channels, so running it beside Fade on the same graphic leaves both writing
// alpha, and the later write in a frame wins.
Tween& ColorTo(Graphic* graphic, const Vec4& to, float duration) {
  return On<Graphic, Vec4>(
      graphic, [](Graphic& g) { return g.color; }, [](Graphic& g, const Vec4& v) { g.color = v; }, to, duration);
}

Tween& AnchorPos(RectTransform* rect, const Vec2& to, float duration) {
  return On<RectTransform, Vec2>(
      rect, [](RectTransform& r) { return r.anchoredPosition(); },
      [](RectTransform& r, const Vec2& v) { r.SetAnchoredPosition(v); }, to, duration);
}

Tween& AnchorPosX(RectTransform* rect, float to, float duration) {
  return On<RectTransform, float>(
      rect, [](RectTransform& r) { return r.anchoredPosition().x; },
      [](RectTransform& r, float v) { r.SetAnchoredX(v); }, to, duration);
}

Tween& AnchorPosY(RectTransform* rect, float to, float duration) {
  return On<RectTransform, float>(
      rect, [](RectTransform& r) { return r.anchoredPosition().y; },
      [](RectTransform& r, float v) { r.SetAnchoredY(v); }, to, duration);
}

// Reads the field but writes through SetFillAmount, unlike the colour and alpha tweens, which
// assign their fields directly.
Tween& FillAmount(Image* image, float to, float duration) {
  return On<Image, float>(
      image, [](Image& i) { return i.fillAmount; }, [](Image& i, float v) { i.SetFillAmount(v); }, to, duration);
}

}  // namespace engine::tween
