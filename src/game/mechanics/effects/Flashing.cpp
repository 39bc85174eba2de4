/*
 * Pulses a material's colour, and a light if one is set, until stopped. The material in use and
 * its resting colour are noted in Start and again in SetMaterial; StartFlash runs endless tweens
 * on them and StopFlash kills these and restores the colour. isPlay keeps the pair balanced, so
 * repeated calls to either do nothing.
 */
#include "game/mechanics/effects/Flashing.h"

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/tween/RenderTweens.h"
#include "engine/tween/Tweens.h"

namespace game {

std::vector<eng::DataIssue> Flashing::CheckData() const {
    if (!GetComponent<eng::Renderer>()) return {{"", "add a renderer to the object whose material flashes"}};
    return {};
}

void Flashing::Start() {
    _renderer = GetComponent<eng::Renderer>();
    if (!_renderer) return; // nothing to flash
    _defaultMat = material = _renderer->GetMaterial();
    if (material) mainColor = material->GetColor();
}

void Flashing::SetMaterial(eng::Material* newMaterial) {
    eng::Renderer* r = _renderer.Get();
    if (!r) return;
    // With null the renderer keeps its material, and only the noted material and resting colour
    // are read again.
    if (newMaterial) r->SetMaterial(newMaterial);
    material = r->GetMaterial();
    if (material) mainColor = material->GetColor();
}

void Flashing::SetDefaultMaterial() {
    if (eng::Renderer* r = _renderer.Get(); r && _defaultMat) r->SetMaterial(_defaultMat.Get());
}

void Flashing::SetColor(eng::Material* MatColor) {
    // Only the colour is taken from the material; it serves OneFlash and the flash without a
    // gradient.
    if (MatColor) _color = MatColor->GetColor();
}

void Flashing::StartFlash() {
    if (isPlay) return; // already flashing
    isPlay = true;
    if (eng::Material* m = material.Get()) {
        eng::Tween pulse;
        if (isGradient) {
            // The first key becomes the resting colour, so the pulse begins at the material's own
            // look and comes back to it on each return.
            if (!gradient.colorKeys.empty()) gradient.colorKeys.front().color = mainColor;
            pulse = eng::Tweens::MaterialGradient(m, gradient, FlashSeconds);
        } else {
            pulse = eng::Tweens::MaterialColor(m, _color, FlashSeconds);
        }
        // A loop count of -1 never ends by itself, and Yoyo runs every second pass backwards, so
        // the colour swings instead of jumping back.
        pulse.SetEase(eng::Ease::Linear).SetLoops(-1, eng::LoopType::Yoyo);
    }
    if (eng::Light* light = _light.Get()) {
        light->GetGameObject()->SetActive(true);
        eng::Tweens::LightIntensity(light, _intensityLight, FlashSeconds)
            .SetEase(eng::Ease::Linear)
            .SetLoops(-1, eng::LoopType::Yoyo);
    }
}

void Flashing::OneFlash() {
    // One pass to _color without a loop. isPlay is left as it is, so StartFlash can still begin
    // afterwards.
    if (eng::Material* m = material.Get())
        eng::Tweens::MaterialColor(m, _color, FlashSeconds).SetEase(eng::Ease::Linear);
}

void Flashing::StopFlash() {
    if (!isPlay) return; // not flashing
    isPlay = false;
    if (eng::Material* m = material.Get()) {
        // Killed before the colour is set, or the endless pulse would overwrite it on its next
        // step.
        eng::Tweens::Kill(m);
        m->SetColor(mainColor);
    }
    if (eng::Light* light = _light.Get()) {
        eng::Tweens::Kill(light); // a later flash starts its own pulse
        light->GetGameObject()->SetActive(false);
    }
}

ENG_REFLECT(Flashing, eng::Component) {
    ENG_FIELD(_color);
    ENG_FIELD(isGradient);
    ENG_FIELD(gradient);
    ENG_FIELD(_light);
    ENG_FIELD(_intensityLight);
    ENG_METHOD_AS("SetMaterial", static_cast<void (Flashing::*)(eng::Material*)>(&Flashing::SetMaterial));
    ENG_METHOD(SetDefaultMaterial);
    ENG_METHOD(SetColor);
    ENG_METHOD(StartFlash);
    ENG_METHOD(OneFlash);
    ENG_METHOD(StopFlash);
}

} // namespace game
