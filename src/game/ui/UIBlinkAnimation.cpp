/*
 * Repeats a one-way slide by chaining: each completed tween calls Loop again, which jumps the
 * rectangle back to the position saved in Start and begins the next run.
 */
#include "game/ui/UIBlinkAnimation.h"

#include "engine/core/WeakCallback.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/RectTransform.h"

namespace game {

void UIBlinkAnimation::Start() {
    rect = GetComponent<eng::RectTransform>();
    if (!rect) return;
    startPos = rect->GetAnchoredPosition();
    Loop();
}

void UIBlinkAnimation::Loop() {
    if (!rect) return;
    // The jump comes before the delay, so the rectangle rests at its start position while the
    // delay runs.
    rect->SetAnchoredPosition(startPos);
    // A zero duration would loop within the frame for ever.
    eng::Tweens::AnchorTo(rect.Get(), targetPos, duration > 0.0f ? duration : 0.01f)
        .SetDelay(delay)
        .SetEase(ease)
        .OnComplete(eng::WeakCallback(this, &UIBlinkAnimation::Loop));
}

ENG_REFLECT(UIBlinkAnimation, eng::Component) {
    ENG_FIELD(targetPos);
    ENG_FIELD(duration);
    ENG_FIELD(delay);
    ENG_FIELD(ease);
}

} // namespace game
