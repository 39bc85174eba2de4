#pragma once
// Flashing: makes a renderer's own material pulse, back and forth once a
// second without end, towards a colour or through a gradient, with an
// optional light pulsing with it; stopping puts the colour back. It can also
// flash once and swap the material it works on.

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/tween/Gradient.h"

namespace eng {
class Renderer;
}

namespace game {

class Flashing : public eng::Component {
    ENG_TYPE(Flashing)
public:
    // Designer data
    eng::Color _color = eng::Color::White();
    bool isGradient = false;
    eng::Gradient gradient;
    eng::Ref<eng::Light> _light; // none: no light
    float _intensityLight = 0.0f;

    // Lifecycle
    void Start() override;
    std::vector<eng::DataIssue> CheckData() const override;

    // Properties
    bool IsPlaying() const { return isPlay; }
    eng::Material* FlashMaterial() const { return material.Get(); }

    // Operations
    // Puts `newMaterial` on the renderer (none: keeps the one there) and flashes the renderer's material.
    void SetMaterial(eng::Material* newMaterial);
    void SetMaterial() { SetMaterial(nullptr); }
    // Puts the material of the start back on the renderer.
    void SetDefaultMaterial();
    // Flashes towards the main colour of `MatColor`.
    void SetColor(eng::Material* MatColor);
    void StartFlash();
    // To the flash colour in 1 s, once.
    void OneFlash();
    void StopFlash();

private:
    static constexpr float FlashSeconds = 1.0f;

    eng::Ref<eng::Renderer> _renderer;
    eng::Ref<eng::Material> material;
    eng::Ref<eng::Material> _defaultMat;
    eng::Color mainColor = eng::Color::White();
    bool isPlay = false;
};

} // namespace game
