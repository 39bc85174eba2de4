/*
 * Both operations tween this object's own scale over the given number of seconds, to startScale or
 * to zero, and keep no other state.
 */
#include "game/ui/ArrowHelper.h"

#include "engine/tween/TransformTweens.h"

namespace game {

void ArrowHelper::ShowArrow(float duration) { eng::Tweens::Scale(GetTransform(), startScale, duration); }

void ArrowHelper::CloseArrow(float duration) { eng::Tweens::Scale(GetTransform(), 0.0f, duration); }

ENG_REFLECT(ArrowHelper, eng::Component) {
    ENG_FIELD(startScale);
    ENG_METHOD(ShowArrow);
    ENG_METHOD(CloseArrow);
}

} // namespace game
