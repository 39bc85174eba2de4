// TweenAnimation kinds for the interface: Color of a graphic (image, text),
// Fade of a canvas group (else of a graphic), Float as an image's fill, and
// AnchorPosition of a rect transform.

#include "engine/core/GameObject.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace eng {
namespace {

bool RegisterUiBuilders() {
    TweenAnimation::AddBuilder(TweenKind::Color, [](GameObject* target, const TweenDescriptor& d) {
        if (auto* g = target->GetComponent<Graphic>()) return Tweens::ColorTo(g, d.endColor, d.duration);
        return Tween();
    });
    TweenAnimation::AddBuilder(TweenKind::Fade, [](GameObject* target, const TweenDescriptor& d) {
        if (auto* group = target->GetComponent<CanvasGroup>())
            return Tweens::FadeTo(group, d.endFloat, d.duration);
        if (auto* g = target->GetComponent<Graphic>()) return Tweens::FadeTo(g, d.endFloat, d.duration);
        return Tween();
    });
    TweenAnimation::AddBuilder(TweenKind::Float, [](GameObject* target, const TweenDescriptor& d) {
        if (auto* image = target->GetComponent<Image>()) return Tweens::FillTo(image, d.endFloat, d.duration);
        return Tween();
    });
    TweenAnimation::AddBuilder(TweenKind::AnchorPosition, [](GameObject* target, const TweenDescriptor& d) {
        if (auto* rect = target->GetComponent<RectTransform>())
            return Tweens::AnchorTo(rect, Vector2{d.endValue.x, d.endValue.y}, d.duration);
        return Tween();
    });
    return true;
}

const bool registered = RegisterUiBuilders();

} // namespace
} // namespace eng
