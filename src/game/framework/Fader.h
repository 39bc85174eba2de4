#pragma once
// Fader: the full-screen overlay that hides scene switches, made from the
// resource "Fader" (a canvas whose first child is the transition figure) and
// kept for the whole run. FadeIn closes the figure over the screen, FadeOut
// opens it again and switches the canvas off; each takes 0.7 s.
//
// A fade asked for while another runs is ignored (its callback never comes).
// A fade whose tweens are killed before they end (SceneLoader kills every
// tween when it activates a scene) is finished at once: its callback runs and
// a fade-out still switches the canvas off, so the overlay never stays on and
// nothing waits for it for ever.

#include <cstdint>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"

namespace eng {
class Canvas;
class Transform;
} // namespace eng

namespace game {

class Fader : public eng::Component {
    ENG_TYPE(Fader)
public:
    static constexpr const char* ResourceName = "Fader";
    static constexpr float FadeDuration = 0.7f;
    static constexpr float OpenScale = 30.0f;
    static constexpr float TurnDegrees = 200.0f;

    // The fader; made from the resource on first use (and again after it was destroyed). nullptr, with
    // an error logged, when the resource is missing or has no Fader.
    static Fader* instance();

    void Awake() override;

    // Covers the screen; the callback runs when the figure has closed.
    void FadeIn(std::function<void()> fadedInCallback);
    // Uncovers the screen; the callback runs when the figure has opened, then the canvas goes off.
    void FadeOut(std::function<void()> fadedOutCallback);
    // A fade is running.
    bool isFading() const { return _isFading; }

    // Taken from the object when it is created.
    eng::Ref<eng::Canvas> overlayCanvas;
    eng::Ref<eng::Transform> transitionLabel;

private:
    void StartFigure(float fromScale, float toScale, float turnDegrees, void (Fader::*end)());
    void FadeInEnd();
    void FadeOutEnd();
    void SetCanvasOn(bool on);

    static eng::Ref<Fader> _instance;
    std::function<void()> _fadedInCallback;
    std::function<void()> _fadedOutCallback;
    bool _isFading = false;
    uint64_t _fadeSerial = 0; // tells the running fade from an older one whose tween goes away late
};

} // namespace game
