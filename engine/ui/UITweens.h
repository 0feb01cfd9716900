#pragma once
// Tweens of canvas elements: fades of images, texts and group alphas, anchored moves and fill
// amounts. Each targets its component and is linked to it (killed silently when it goes), and
// belongs to the component's object for TweenRunner::KillObject.
#include "engine/tween/Tweens.h"

namespace engine {
class Graphic;
class CanvasGroup;
class RectTransform;
class Image;
}  // namespace engine

namespace engine::tween {

Tween& Fade(Graphic* graphic, float to, float duration);
Tween& Fade(CanvasGroup* group, float to, float duration);
Tween& ColorTo(Graphic* graphic, const Vec4& to, float duration);
Tween& AnchorPos(RectTransform* rect, const Vec2& to, float duration);
Tween& AnchorPosX(RectTransform* rect, float to, float duration);
Tween& AnchorPosY(RectTransform* rect, float to, float duration);
Tween& FillAmount(Image* image, float to, float duration);

}  // namespace engine::tween
