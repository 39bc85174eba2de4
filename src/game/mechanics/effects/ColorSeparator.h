#pragma once
// ColorSeparator: moves the boundary "_Y" of its renderer's two-colour
// material (see EffectShaders) to targetY, with a power-up sound at the
// object; OnComplete fires when the boundary arrives and the sound stops.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "engine/event/EventList.h"

namespace eng {
class Renderer;
}

namespace game {

class ColorSeparator : public eng::Component {
    ENG_TYPE(ColorSeparator)
public:
    // Designer data
    float targetY = 0.0f;
    eng::EventList<> OnComplete;

    // Lifecycle
    void Start() override;
    std::vector<eng::DataIssue> CheckData() const override;

    // Operations
    // Moves the boundary to targetY in `duration` seconds, linear.
    void SetMaterialProperties(float duration);

private:
    void Arrived();

    eng::Ref<eng::Renderer> render;
};

} // namespace game
