#pragma once
// Easing curves: map a tween's linear progress t in [0, 1] to the eased
// progress. Every curve gives 0 at t = 0 and 1 at t = 1; back and elastic
// overshoot in between. Tweens default to OutQuad, sequences to Linear.

namespace eng {

enum class Ease {
    Linear = 0,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The ease a tween gets when none is set.
inline constexpr Ease DefaultEase = Ease::OutQuad;

// Eased progress of t (clamped to [0, 1]).
float EaseValue(Ease ease, float t);

} // namespace eng
