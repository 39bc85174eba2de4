/*
 * Lowers a copy of the material's intensity in a coroutine and writes it back each frame. The
 * _fading flag admits one fade at a time and tells OnDisable whether there is a routine to stop.
 */
#include "game/mechanics/props/Fog.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/routine/Waits.h"

namespace game {

void Fog::Start() {
    if (auto* renderer = GetComponent<eng::Renderer>()) _fogMaterial = renderer->GetMaterial();
    if (_fogMaterial) _intensity = _fogMaterial->GetFloat(IntensityProperty);
}

void Fog::OnDisable() {
    if (!_fading) return;
    // A stopped routine never reaches its own reset, and a flag left set would refuse every later
    // start.
    _fading = false;
    StopAllCoroutines();
}

void Fog::StartReduceFogIntensity(float intensity) {
    if (_fading) return;
    _fading = true;
    StartCoroutine(Fade(intensity));
}

// The rate must be above 0 for the loop to end: from 1 at 0.5 per second it takes about 2 s. At 0
// or below it completes without waiting.
eng::Routine Fog::Fade(float rate) {
    // The last value written may be below 0.
    while (_intensity > 0.0f) {
        _intensity -= rate * eng::Time::deltaTime();
        if (_fogMaterial) _fogMaterial->SetFloat(IntensityProperty, _intensity);
        co_await eng::NextFrame{};
    }
    // Cleared before the object is switched off, so OnDisable does not try to stop the routine
    // that is calling it.
    _fading = false;
    OnComplete.Invoke();
    GetGameObject()->SetActive(false);
}

ENG_REFLECT(Fog, ActionObject) { ENG_METHOD(StartReduceFogIntensity); }

} // namespace game
