/*
 * Runs screen fades one at a time by scaling and turning a single figure. FadeIn and FadeOut each
 * store their callback, raise _isFading and hand StartFigure the member function that ends the
 * fade. Tween completion and tween kill both lead to that end function, which takes the callback
 * out, lowers the flag and then runs the callback. The shared state is the flag plus a serial
 * number that identifies the current fade.
 */
#include "game/framework/Fader.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/WeakCallback.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Prefab.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Canvas.h"

namespace game {

eng::Ref<Fader> Fader::_instance;

Fader* Fader::instance() {
    if (_instance) return _instance.Get();
    auto* prefab = eng::AssetDatabase::Current().LoadResource<eng::Prefab>(ResourceName);
    if (!prefab) return nullptr;
    eng::GameObject* go = eng::Instantiate(prefab);
    if (!go) return nullptr;
    auto* fader = go->GetComponent<Fader>();
    if (!fader) {
        eng::Log::Error("Fader: the resource \"Fader\" has no Fader component on its root; add one");
        // The new object is destroyed so that a failed call leaves no stray copy behind; the next
        // call tries again.
        eng::Destroy(go);
        return nullptr;
    }
    eng::DontDestroyOnLoad(go);
    _instance = fader;
    return fader;
}

void Fader::Awake() {
    overlayCanvas = GetComponent<eng::Canvas>();
    eng::Transform* t = GetTransform();
    transitionLabel = t->GetChildCount() > 0 ? t->GetChild(0) : nullptr;
    if (!overlayCanvas)
        eng::Log::Error("Fader on " + GetGameObject()->GetName() + ": no Canvas; add one to it");
    if (!transitionLabel)
        eng::Log::Error("Fader on " + GetGameObject()->GetName() +
                        ": no transition figure; give it a first child");
}

void Fader::FadeIn(std::function<void()> fadedInCallback) {
    if (_isFading) return;
    _fadedInCallback = std::move(fadedInCallback);
    _isFading = true;
    StartFigure(OpenScale, 0.0f, TurnDegrees, &Fader::FadeInEnd);
    SetCanvasOn(true);
}

void Fader::FadeOut(std::function<void()> fadedOutCallback) {
    if (_isFading) return;
    _fadedOutCallback = std::move(fadedOutCallback);
    _isFading = true;
    StartFigure(0.0f, OpenScale, -TurnDegrees, &Fader::FadeOutEnd);
}

void Fader::StartFigure(float fromScale, float toScale, float turnDegrees, void (Fader::*end)()) {
    const uint64_t serial = ++_fadeSerial;
    auto finish = eng::WeakCallback(this, [serial, end](Fader& self) {
        // OnComplete and OnKill may both arrive for one fade, so the first ends it and later ones
        // must do nothing. If fade 1's callback starts fade 2, a late kill from fade 1 still
        // carries serial 1 while _fadeSerial is 2, and is ignored.
        if (self._isFading && self._fadeSerial == serial) (self.*end)();
    });
    eng::Transform* figure = transitionLabel.Get();
    if (!figure) {
        // Without a figure there is nothing to animate: the fade ends at once.
        finish();
        return;
    }
    figure->SetLocalScale({fromScale, fromScale, fromScale});
    eng::Tweens::Scale(figure, toScale, FadeDuration).SetEase(eng::Ease::OutQuad);
    // Both tweens share duration and ease, so this one alone reports the end.
    eng::Tweens::LocalRotate(figure, {0.0f, 0.0f, turnDegrees}, FadeDuration, eng::RotateMode::LocalAxisAdd)
        .SetEase(eng::Ease::OutQuad)
        .OnComplete(finish)
        .OnKill(finish);
}

void Fader::FadeInEnd() {
    // Callback and flag are cleared before the call, so the callback can itself start a FadeOut.
    auto callback = std::exchange(_fadedInCallback, nullptr);
    _isFading = false;
    if (callback) callback();
}

void Fader::FadeOutEnd() {
    auto callback = std::exchange(_fadedOutCallback, nullptr);
    // The canvas goes off before the callback runs; otherwise a FadeIn started there would have
    // its canvas switched off.
    SetCanvasOn(false);
    _isFading = false;
    if (callback) callback();
}

void Fader::SetCanvasOn(bool on) {
    if (overlayCanvas) overlayCanvas->SetEnabled(on);
}

ENG_REFLECT(Fader, eng::Component) {}

} // namespace game
