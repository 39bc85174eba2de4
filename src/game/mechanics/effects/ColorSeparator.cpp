/*
 * Plays a sound and tweens one float of the renderer's material; Arrived ends both the wait and
 * the sound, whether the tween ran or there was no material to move.
 */
#include "game/mechanics/effects/ColorSeparator.h"

#include "engine/audio/AudioManager.h"
#include "engine/core/WeakCallback.h"
#include "engine/render/Renderer.h"
#include "engine/tween/RenderTweens.h"

namespace game {

std::vector<eng::DataIssue> ColorSeparator::CheckData() const {
    if (!GetComponent<eng::Renderer>()) return {{"", "add a renderer with a \"_Y\" material to the object"}};
    return {};
}

void ColorSeparator::Start() { render = GetComponent<eng::Renderer>(); }

void ColorSeparator::SetMaterialProperties(float duration) {
    eng::AudioManager::Current().PlaySoundAt(eng::Sound<"Effect", "powerdUp">, GetTransform());
    eng::Renderer* r = render.Get();
    eng::Material* m = r ? r->GetMaterial() : nullptr;
    if (!m) {
        // Completes at once so that whatever waits on OnComplete still goes on.
        Arrived(); // nothing to move
        return;
    }
    // Runs from the current "_Y" at constant speed: from 0 to 2 in 4 s is 0.5 units per second.
    eng::Tweens::MaterialFloat(m, "_Y", targetY, duration)
        .SetEase(eng::Ease::Linear)
        .OnComplete(eng::WeakCallback(this, &ColorSeparator::Arrived));
}

void ColorSeparator::Arrived() {
    OnComplete.Invoke();
    // Stops every sound of this object, not just the one started above, including one that an
    // OnComplete listener has just started at it.
    eng::AudioManager::Current().StopAllSoundsOfTransform(GetTransform());
}

ENG_REFLECT(ColorSeparator, eng::Component) {
    ENG_FIELD(targetY);
    ENG_FIELD(OnComplete);
    ENG_METHOD(SetMaterialProperties);
}

} // namespace game
