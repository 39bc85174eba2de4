/*
 * Exposes the light's settings to reflection and keeps the light registered with its world's
 * RenderModule between enable and disable; in a world without that module, both do nothing.
 */
#include "engine/render/Light.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderModule.h"

namespace eng {

ENG_REFLECT(Light, Component) {
    ENG_FIELD(type);
    ENG_FIELD(color);
    ENG_FIELD(intensity);
    ENG_FIELD(range);
    ENG_METHOD(SetIntensity);
}

void Light::OnEnable() {
    if (auto* m = GetGameObject()->GetWorld()->GetModule<RenderModule>()) m->Add(this);
}

void Light::OnDisable() {
    if (auto* m = GetGameObject()->GetWorld()->GetModule<RenderModule>()) m->Remove(this);
}

} // namespace eng
