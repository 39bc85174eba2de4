#pragma once
// Making and controlling tweens. Generic tweens drive any value through a
// getter and a setter; shortcuts for engine classes (TransformTweens.h and
// the other *Tweens.h headers) build on them. Control by target or id acts
// on the tweens outside sequences and returns how many it touched.
//
//   Tweens::To([this] { return _alpha; }, [this](float a) { SetAlpha(a); }, 0.0f, 0.5f).SetTarget(this);

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/tween/Gradient.h"
#include "engine/tween/Tween.h"

namespace eng {
class Object;
}

namespace eng::Tweens {

// Generic getter/setter tweens (target: optional owner, killed with it and found by it)
Tween To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration,
         Object* target = nullptr);
Tween To(std::function<int()> getter, std::function<void(int)> setter, int end, float duration,
         Object* target = nullptr);
Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end, float duration,
         Object* target = nullptr);
Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end, float duration,
         Object* target = nullptr);
Tween To(std::function<Vector4()> getter, std::function<void(Vector4)> setter, Vector4 end, float duration,
         Object* target = nullptr);
Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration,
         Object* target = nullptr);
// Rotations go the shortest way (spherical interpolation); relative ends multiply onto the start.
Tween To(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter, Quaternion end,
         float duration, Object* target = nullptr);
// The colour runs through a gradient (relative has no meaning here).
Tween ToGradient(std::function<void(Color)> setter, const Gradient& gradient, float duration,
                 Object* target = nullptr);

// Virtual tweens: a value handed to a callback on every step
Tween Float(float from, float to, float duration, std::function<void(float)> onValue);
Tween Int(int from, int to, float duration, std::function<void(int)> onValue);
// Calls fn once after `delay` seconds (game time, or unscaled when asked).
Tween DelayedCall(float delay, std::function<void()> fn, bool ignoreTimeScale = false);
// Tweens another tween's own time scale.
Tween TimeScale(const Tween& tween, float end, float duration);

// Control by target, by id, or all
int Kill(const Object* target, bool complete = false);
int Kill(std::string_view id, bool complete = false);
int KillAll(bool complete = false);
int Complete(const Object* target);
int Complete(std::string_view id);
int CompleteAll();
int Pause(const Object* target);
int Pause(std::string_view id);
int PauseAll();
int Play(const Object* target);
int Play(std::string_view id);
int PlayAll();
int Restart(const Object* target, bool includeDelay = true);
int Restart(std::string_view id, bool includeDelay = true);
int RestartAll(bool includeDelay = true);
int PlayForward(const Object* target);
int PlayForward(std::string_view id);
int PlayBackwards(const Object* target);
int PlayBackwards(std::string_view id);

// Queries
// True while a tween of the target is alive (and, unless alsoPaused, playing).
bool IsTweening(const Object* target, bool alsoPaused = false);
// The live tweens of a target, in creation order.
std::vector<Tween> TweensOf(const Object* target);
// Live tweens outside sequences / those of them playing, in the current world.
int ActiveCount();
int PlayingCount();

} // namespace eng::Tweens
