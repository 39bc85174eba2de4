/*
 * Drives the pulse with one endless coroutine, which launches a scale tween and then waits out its
 * length before launching the next.
 */
#include "game/ui/UIButtonAnimation.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/routine/Waits.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

namespace game {

// The x scale is read once here, so cycles do not drift: a start of 1.5 swings between 1.2 and
// 1.5.
void UIButtonAnimation::Start() { StartCoroutine(Loop(GetTransform()->GetLocalScale().x)); }

eng::Routine UIButtonAnimation::Loop(float scale) {
    for (;;) {
        eng::Tweens::Scale(GetTransform(), 0.8f * scale, 0.25f);
        co_await eng::WaitForSeconds(0.25f + 0.2f);
        eng::Tweens::Scale(GetTransform(), scale, 0.25f).SetEase(eng::Ease::OutBounce);
        // At least a frame's rest, so a zero delay cannot spin.
        co_await eng::WaitForSeconds(0.25f + std::max(delay, 0.0f));
    }
}

ENG_REFLECT(UIButtonAnimation, eng::Component) { ENG_FIELD(delay); }

} // namespace game
