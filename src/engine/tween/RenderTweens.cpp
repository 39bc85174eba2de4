/*
 * Builds tweens from pairs of small lambdas that read and write one value of a material, light or
 * camera. The object goes in as the last argument too, which makes it the tween's target. At
 * static initialization the same shortcuts are registered as TweenAnimation builders, which pick a
 * component of the described object and pass on the end value and duration.
 */
#include "engine/tween/RenderTweens.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/Tweens.h"

namespace eng::Tweens {

Tween MaterialColor(Material* m, const Color& to, float duration) {
    return MaterialColor(m, "_Color", to, duration);
}

Tween MaterialColor(Material* m, const std::string& property, const Color& to, float duration) {
    // The lambdas hold their own copy of the property name, because they run long after the
    // caller's string may be gone.
    return To([m, property] { return m->GetColor(property); },
              [m, property](Color c) { m->SetColor(property, c); }, to, duration, m);
}

Tween MaterialFade(Material* m, float alpha, float duration) {
    return To([m] { return m->GetColor().a; },
              [m](float a) {
                  // Reads the colour afresh at each step and replaces alpha alone, so red, green
                  // and blue changed by something else meanwhile are kept.
                  Color c = m->GetColor();
                  c.a = a;
                  m->SetColor(c);
              },
              alpha, duration, m);
}

Tween MaterialFloat(Material* m, const std::string& property, float to, float duration) {
    return To([m, property] { return m->GetFloat(property); },
              [m, property](float v) { m->SetFloat(property, v); }, to, duration, m);
}

Tween MaterialGradient(Material* m, const Gradient& gradient, float duration) {
    // There is no getter: the colours come from the gradient, not from the colour the material has
    // at the start.
    return ToGradient([m](Color c) { m->SetColor(c); }, gradient, duration, m);
}

Tween LightIntensity(Light* light, float to, float duration) {
    return To([light] { return light->intensity; }, [light](float v) { light->intensity = v; }, to, duration,
              light);
}

Tween LightColor(Light* light, const Color& to, float duration) {
    return To([light] { return light->color; }, [light](Color c) { light->color = c; }, to, duration, light);
}

Tween FieldOfView(Camera* camera, float to, float duration) {
    return To([camera] { return camera->fieldOfView; }, [camera](float v) { camera->fieldOfView = v; }, to,
              duration, camera);
}

} // namespace eng::Tweens

namespace eng {
namespace {

// Described tweens (TweenAnimation) of renderers' materials, lights and cameras.
const bool renderBuildersRegistered = [] {
    TweenAnimation::AddBuilder(TweenKind::Color, [](GameObject* go, const TweenDescriptor& d) -> Tween {
        // A renderer takes precedence; the light is looked up when the object has no renderer.
        if (auto* r = go->GetComponent<Renderer>())
            return Tweens::MaterialColor(r->GetMaterial(), d.endColor, d.duration);
        if (auto* l = go->GetComponent<Light>()) return Tweens::LightColor(l, d.endColor, d.duration);
        // With no fitting component the builder hands back an empty Tween.
        return {};
    });
    TweenAnimation::AddBuilder(TweenKind::Fade, [](GameObject* go, const TweenDescriptor& d) -> Tween {
        if (auto* r = go->GetComponent<Renderer>())
            return Tweens::MaterialFade(r->GetMaterial(), d.endFloat, d.duration);
        return {};
    });
    TweenAnimation::AddBuilder(TweenKind::Float, [](GameObject* go, const TweenDescriptor& d) -> Tween {
        if (auto* l = go->GetComponent<Light>()) return Tweens::LightIntensity(l, d.endFloat, d.duration);
        if (auto* c = go->GetComponent<Camera>()) return Tweens::FieldOfView(c, d.endFloat, d.duration);
        return {};
    });
    // The returned value merely initializes the constant, which is what makes the registrations
    // run before they are asked for.
    return true;
}();

} // namespace
} // namespace eng
