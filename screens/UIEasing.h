#pragma once
// The easing curves and the pop-in of interface animations.
namespace engine {
class GameObject;
}

namespace uiease {

// Robert Penner's curves: time t of duration d, from b by c.
float BackEaseOut(float t, float b, float c, float d, float power);
float BounceEaseOut(float t, float b, float c, float d);

// Grows an object from nothing to its scale with an overshoot, after a delay, in unscaled time
// (dialogs also open in the pause dialog, at time scale 0); activates it.
void EaseIn(engine::GameObject& _obj, float _duration, float _delay);

}  // namespace uiease
