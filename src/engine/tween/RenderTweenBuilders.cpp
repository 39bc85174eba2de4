// TweenAnimation kinds for rendered things: Color and Fade of a renderer's
// own material (or a light's colour), Float as a light's intensity or a
// camera's field of view.

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/tween/RenderTweens.h"
#include "engine/tween/TweenAnimation.h"

namespace eng {
namespace {

bool RegisterRenderBuilders() {
    TweenAnimation::AddBuilder(TweenKind::Color, [](GameObject* target, const TweenDescriptor& d) {
        if (auto* r = target->GetComponent<Renderer>(); r && r->GetMaterial())
            return Tweens::MaterialColor(r->GetMaterial(), d.endColor, d.duration);
        if (auto* light = target->GetComponent<Light>())
            return Tweens::LightColor(light, d.endColor, d.duration);
        return Tween();
    });
    TweenAnimation::AddBuilder(TweenKind::Fade, [](GameObject* target, const TweenDescriptor& d) {
        if (auto* r = target->GetComponent<Renderer>(); r && r->GetMaterial())
            return Tweens::MaterialFade(r->GetMaterial(), d.endFloat, d.duration);
        return Tween();
    });
    TweenAnimation::AddBuilder(TweenKind::Float, [](GameObject* target, const TweenDescriptor& d) {
        if (auto* light = target->GetComponent<Light>())
            return Tweens::LightIntensity(light, d.endFloat, d.duration);
        if (auto* camera = target->GetComponent<Camera>())
            return Tweens::FieldOfView(camera, d.endFloat, d.duration);
        return Tween();
    });
    return true;
}

const bool registered = RegisterRenderBuilders();

} // namespace
} // namespace eng
