#pragma once
// Fog: a fog that clears. StartReduceFogIntensity fades its material's
// "_Intensity" down at the given rate per second (a second start while it
// fades is ignored); once clear it raises OnComplete and switches its
// object off. Disabling it stops the fade, which can be started again.

#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "engine/routine/Routine.h"
#include "game/mechanics/actions/ActionObject.h"

namespace eng {
class Material;
}

namespace game {

class Fog : public ActionObject {
    ENG_TYPE(Fog)
public:
    static constexpr const char* IntensityProperty = "_Intensity";

    // Lifecycle
    // Takes the renderer's own material and reads its intensity.
    void Start() override;
    void OnDisable() override;

    // Operations
    // Starts the fade at `intensity` per second, unless one runs.
    void StartReduceFogIntensity(float intensity);

    float Intensity() const { return _intensity; }
    bool IsFading() const { return _fading; }

private:
    eng::Routine Fade(float rate);

    eng::Material* _fogMaterial = nullptr; // the renderer's own copy, kept while the renderer lives
    float _intensity = 0.0f;
    bool _fading = false;
};

} // namespace game
